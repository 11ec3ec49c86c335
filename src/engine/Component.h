#pragma once
#include <cstdint>

#include "engine/Handle.h"

namespace engine {

class GameObject;
class World;
class Collider;
class CommandMap;

// Behaviour attached to a GameObject. Lifecycle, driven by the World:
//  - awake() once, when the component first sits on an object that is active in the hierarchy (at once
//    when added to such an object; for objects built by a template or a scene, after the whole build);
//  - onEnable()/onDisable() each time "enabled and object active in hierarchy" turns on/off, including
//    through a parent's setActive and through destruction;
//  - start() once, in the frame's start phase before the first update, the first time the component is
//    enabled on an active object; components added during a frame start in the next start phase;
//  - update()/lateUpdate() once per frame, fixedUpdate() once per fixed step, only after start();
//  - onDestroy() once at the end of the frame in which it (or its object) was destroyed, if it had woken;
//  - onPark()/onRenew() instead, for an object a pool keeps (World::parkOnDestroy): when the end of the
//    frame parks it where its destruction would have come, and when World::renew brings it back as new.
class Component : public HandleTarget {
public:
    Component() = default;
    virtual ~Component() = default;

    // Kinds the UI's draw list looks for on every object it walks, and the kind that hears of layer changes;
    // an object tells which it may hold, so a walk needs no cast for the others.
    enum Role : uint8_t { ROLE_WIDGET = 1, ROLE_PANEL = 2, ROLE_LAYERED = 4 };
    uint8_t roles() const { return mn_Roles; }

    GameObject* gameObject() const { return mp_GameObject; }
    World& world() const;
    Handle<Component> handle() { return Handle<Component>::of(this); }

    bool enabled() const { return mbln_Enabled; }
    void setEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Destroy was asked for it or its object; it still exists until the end of the frame.
    bool isDestroying() const;
    // Whether its type overrides that hook (a GameObject::Hook); the base's hooks do nothing.
    bool overrides(uint8_t hook) const { return (mn_Hooks & hook) != 0; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // After its object was switched off by parking: what a destroyed component would take with it.
    virtual void onPark() {}
    // Before its object comes back on: the state a newly made component would start in.
    virtual void onRenew() {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationQuit() {}
    // Its object was moved to another layer (only for components of the role ROLE_LAYERED).
    virtual void onLayerChanged() {}

    // Delivered by the physics layer after each fixed step, never inside the solver.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(Collider& other) {}

    // Handlers reachable by name (see Commands.h); nullptr when the type has none.
    virtual const CommandMap* commands() const { return nullptr; }

protected:
    explicit Component(uint8_t roles) : mn_Roles(roles) {}

private:
    friend class GameObject;
    friend class World;
    friend class CallList;

    // Brings awake/onEnable/onDisable in line with the current state of the object.
    void refreshState();

    GameObject* mp_GameObject = nullptr;
    uint8_t mn_Hooks = 0;            // which hooks the type overrides (GameObject::Hook)
    uint8_t mn_Roles = 0;
    bool mbln_Enabled = true;
    bool mbln_Awoken = false;
    bool mbln_Live = false;           // onEnable delivered and no onDisable since
    bool mbln_Started = false;
    bool mbln_StartQueued = false;
    bool mbln_BuildPending = false;   // added inside a template or scene build not yet finished
    bool mbln_DestroyRequested = false;
    bool mbln_Dead = false;           // torn down; freed before the frame ends
    uint32_t mn_CallNumber[3] = {};   // its numbers in the world's update, lateUpdate and fixedUpdate lists (0: none)
};

}  // namespace engine
