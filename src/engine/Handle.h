#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

// Base of everything a Handle can point at. Each target owns one slot of a process-wide table for
// exactly its C++ lifetime; freeing the target bumps the slot's generation, so every handle still
// naming the old generation reads as gone instead of dangling.
class HandleTarget {
public:
    HandleTarget(const HandleTarget&) = delete;
    HandleTarget& operator=(const HandleTarget&) = delete;

    uint32_t handleIndex() const { return mn_HandleIndex; }
    uint32_t handleGeneration() const { return mn_HandleGeneration; }

protected:
    HandleTarget();
    ~HandleTarget();

private:
    uint32_t mn_HandleIndex;
    uint32_t mn_HandleGeneration;
};

namespace detail {
HandleTarget* lookupHandle(uint32_t index, uint32_t generation);
bool activeInHierarchyOf(const GameObject* object);
bool activeInHierarchyOf(const Component* component);
size_t liveHandleSlots();
}  // namespace detail

// Weak reference to a GameObject or a Component (of type T). Never dangles: get() answers nullptr once
// the target has been freed (destroyed objects are freed at the end of the frame they were destroyed in).
template <class T>
class Handle {
    static_assert(std::is_base_of_v<GameObject, T> || std::is_base_of_v<Component, T>,
                  "Handle points at a GameObject or a Component");

public:
    Handle() = default;
    Handle(T* target) { *this = of(target); }  // NOLINT: a raw pointer turns into a handle freely
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : mn_Index(other.index()), mn_Generation(other.generation()) {}

    static Handle of(T* target) {
        Handle h;
        if (target) {
            const HandleTarget* base = target;
            h.mn_Index = base->handleIndex();
            h.mn_Generation = base->handleGeneration();
        }
        return h;
    }

    T* get() const {
        if (mn_Generation == 0) return nullptr;
        HandleTarget* base = detail::lookupHandle(mn_Index, mn_Generation);
        return base ? static_cast<T*>(base) : nullptr;
    }
    bool alive() const { return get() != nullptr; }
    // Alive, its object active in the hierarchy and no destroy asked for (an object destroyed this frame
    // still exists until the frame ends, but is out of play at once): the usual "is it still in play".
    bool activeAlive() const {
        T* p = get();
        return p && detail::activeInHierarchyOf(p);
    }
    void reset() { mn_Index = mn_Generation = 0; }

    T* operator->() const { return get(); }
    explicit operator bool() const { return alive(); }
    bool operator==(const Handle& o) const { return mn_Index == o.mn_Index && mn_Generation == o.mn_Generation; }

    uint32_t index() const { return mn_Index; }
    uint32_t generation() const { return mn_Generation; }

private:
    uint32_t mn_Index = 0;
    uint32_t mn_Generation = 0;  // 0 never names a live target
};

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    size_t operator()(const engine::Handle<T>& h) const noexcept {
        return std::hash<uint64_t>{}(uint64_t(h.index()) << 32 | h.generation());
    }
};
