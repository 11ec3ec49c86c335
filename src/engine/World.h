#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/CallList.h"
#include "engine/GameObject.h"

namespace engine {

using InvokeId = uint64_t;
using RoutineId = uint64_t;

// Owns every object of the running game and runs its frame. The process has one current world;
// a test makes its own and makes it current with a Scope.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; a process-wide one is made on first use when no Scope is open.
    static World& current();
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* mp_Previous;
    };

    // Inside a build (template or scene), awake/onEnable of the new components wait until the whole
    // tree exists and its fields are set, then run in the order the components were added.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& m_World;
    };

    GameObject* create(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame, children included. Null or already destroyed: nothing.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Tears down every object not kept with dontDestroyOnLoad: at once outside a frame, at the end of
    // the frame inside one.
    void destroyAllExceptKept();

    // Pooling through destruction: a destroy of this object parks it instead, at the end of the frame
    // where its destruction would have come (switched off, then onPark), so the physics sees the same
    // bodies leave in the same order as if it had been torn down. Not while the world or its scene is
    // torn down: then it goes as any object.
    void parkOnDestroy(GameObject* object);
    // A parked object back in play as a newly made one would come: at position and rotation, last
    // among the world's objects, its parent's children and each frame's calls; its components told
    // (onRenew), then switched on, and started again before their next update.
    void renew(GameObject* object, Vec2 position, float rotation);
    // Objects parked (with their descendants): held, but out of play.
    size_t parkedObjectCount() const { return mn_ParkedObjects; }

    // Active objects only. A name without "/" matches any object; "a/b" walks from a root object.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // The object's root survives scene changes.
    void dontDestroyOnLoad(GameObject* object);
    // Root objects in creation order.
    void roots(std::vector<GameObject*>& out) const;
    size_t objectCount() const { return mlst_Objects.size(); }
    // SHA-256 (hex) of every active object's name, tag, layer and world placement, bit for bit, in no
    // particular order: two runs that end in this same value ended with the same objects in play.
    std::string stateHash() const;
    // Calls fn on every live component (application notices).
    void forEachComponent(const std::function<void(Component&)>& fn);

    // One frame: advance time, fixed steps (fixedUpdate then each fixed-step hook), start, update,
    // due delayed calls, routines, lateUpdate, deferred destruction, scene change.
    void tick();
    bool isTicking() const { return mbln_Ticking; }
    // At most this many fixed steps run per frame; the rest of a long frame is dropped so a slow frame
    // cannot snowball into ever more steps.
    static constexpr int kMaxFixedStepsPerFrame = 8;
    int addFixedStepHook(std::function<void(float step)> hook);
    void removeFixedStepHook(int id);

    // One instance per world of a service type (a physics world, an audio backend...), made on first use
    // with T(World&) and destroyed by the world after its objects have been torn down, newest first.
    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    // Delayed calls and routines (used through Commands.h).
    // `component`, when given, must also still exist when the call comes due or the step is polled.
    InvokeId addInvoke(GameObject* owner, std::string_view name, std::function<void()> fn, float delay,
                       Component* component = nullptr);
    void cancelInvokes(GameObject* owner, std::string_view name, bool allNames);
    bool cancelInvoke(InvokeId id);
    bool isInvoking(const GameObject* owner, std::string_view name, bool anyName) const;
    RoutineId addRoutine(GameObject* owner, std::function<bool()> step, Component* component = nullptr);
    void stopRoutines(GameObject* owner);
    bool stopRoutine(RoutineId id);
    bool isRoutineRunning(RoutineId id) const;

private:
    friend class GameObject;
    friend class Component;

    struct Invoke;
    struct Routine;

    void registerComponent(Component* c);
    void queueStart(Component* c);
    void flushBuild();
    void runFixedSteps();
    void runStarts();
    void runInvokes();
    void runRoutines();
    void runDestruction();
    void markDestroyed(GameObject* object, std::vector<GameObject*>& doomed);
    void park(GameObject* object);
    void collectSubtree(GameObject* object);
    void compactLists();

    std::vector<std::unique_ptr<GameObject>> mlst_Objects;
    // A component started, went live or stopped being live: the call lists learn whether it is due.
    void refreshCalls(const Component& c);

    CallList m_Update{0}, m_LateUpdate{1}, m_FixedUpdate{2};
    std::vector<Component*> mlst_StartQueue;
    std::vector<GameObject*> mlst_DestroyObjects;
    std::vector<Component*> mlst_DestroyComponents;
    struct Parking {
        GameObject* object;
        size_t at;  // its place among the doomed objects, then among the killed components
    };
    struct DestructionLists {
        std::vector<GameObject*> objects, doomed;
        std::vector<Component*> components, doomedComponents, killed;
        std::vector<Parking> parking;
    };
    DestructionLists m_DestructionLists;
    bool mbln_Destroying = false;
    std::vector<Component*> mlst_BuildPending;
    int mn_BuildDepth = 0;
    bool mbln_Flushing = false;
    bool mbln_Ticking = false;
    size_t mn_ParkedObjects = 0;
    std::vector<GameObject*> mlst_Subtree;  // scratch of park and renew
    std::vector<std::unique_ptr<GameObject>> mlst_Moving;
    bool mbln_ListGaps = false;  // renewed components left empty places in the frame's call lists

    std::vector<std::pair<int, std::function<void(float)>>> mlst_FixedHooks;
    int mn_NextHookId = 1;
    double mf_FixedAccumulator = 0;

    struct Service {
        std::type_index type;
        std::shared_ptr<void> instance;  // shared_ptr<void> remembers how to delete the real type
    };
    std::vector<Service> mlst_Services;

    std::vector<std::unique_ptr<Invoke>> mlst_Invokes;
    std::vector<std::unique_ptr<Invoke>> mlst_SpareInvokes;  // done ones, taken again by later calls
    std::vector<Invoke*> mlst_DueScratch;
    std::vector<std::unique_ptr<Routine>> mlst_Routines;
    bool mbln_RoutinesDirty = false;
};

template <class T>
T& World::service() {
    if (T* found = findService<T>()) return *found;
    auto made = std::make_shared<T>(*this);
    T& ref = *made;
    mlst_Services.push_back({std::type_index(typeid(T)), std::move(made)});
    return ref;
}

template <class T>
T* World::findService() const {
    for (const Service& s : mlst_Services)
        if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.instance.get());
    return nullptr;
}

// Shorthands for the calls game code makes most.
inline void destroy(GameObject* object) {
    if (object) object->world().destroy(object);
}
inline void destroy(Component* component) {
    if (component) component->world().destroy(component);
}
inline void dontDestroyOnLoad(GameObject* object) {
    if (object) object->world().dontDestroyOnLoad(object);
}

}  // namespace engine
