#include "engine/Handle.h"

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
struct Slot {
    HandleTarget* target = nullptr;
    uint32_t generation = 1;
};

// Everything runs on the main thread, so the table needs no lock.
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t live = 0;
};

// Never freed: objects of a world that lives in static storage may be freed after any other static.
SlotTable& table() {
    static SlotTable* t = new SlotTable;
    return *t;
}
}  // namespace

HandleTarget::HandleTarget() {
    SlotTable& t = table();
    if (t.free.empty()) {
        t.slots.push_back({});
        mn_HandleIndex = uint32_t(t.slots.size() - 1);
    } else {
        mn_HandleIndex = t.free.back();
        t.free.pop_back();
    }
    Slot& s = t.slots[mn_HandleIndex];
    s.target = this;
    mn_HandleGeneration = s.generation;
    ++t.live;
}

HandleTarget::~HandleTarget() {
    SlotTable& t = table();
    Slot& s = t.slots[mn_HandleIndex];
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(mn_HandleIndex);
    --t.live;
}

namespace detail {
HandleTarget* lookupHandle(uint32_t index, uint32_t generation) {
    const SlotTable& t = table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.target : nullptr;
}

bool activeInHierarchyOf(const GameObject* object) { return object->activeInHierarchy() && !object->isDestroying(); }
bool activeInHierarchyOf(const Component* component) {
    return !component->isDestroying() && activeInHierarchyOf(component->gameObject());
}
size_t liveHandleSlots() { return table().live; }
}  // namespace detail

}  // namespace engine
