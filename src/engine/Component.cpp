/*
 * Decides when a component's awake, onEnable and onDisable hooks run. setEnabled ends in
 * refreshState, as does the owner's walk over its components; it compares the wanted state with
 * mbln_Live and delivers a hook only where they differ, so a repeated call delivers nothing.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Guarded.h"
#include "engine/World.h"

namespace engine {

World& Component::world() const { return mp_GameObject->world(); }

void Component::setEnabled(bool value) {
    if (mbln_Enabled == value) return;
    mbln_Enabled = value;
    refreshState();
}

bool Component::isActiveAndEnabled() const { return mbln_Enabled && mp_GameObject->activeInHierarchy(); }

bool Component::isDestroying() const { return mbln_DestroyRequested || mp_GameObject->isDestroying(); }

void Component::refreshState() {
    if (mbln_BuildPending) return;
    GameObject* owner = mp_GameObject;
    if (!mbln_Awoken && !mbln_Dead && owner->mbln_ActiveInHierarchy) {
        // Set before the hook runs: a setEnabled inside awake() comes back into this method and
        // must not wake it twice.
        mbln_Awoken = true;
        guarded("awake", owner, [this] { awake(); });
    }
    // awake() may have switched anything off again, so look afresh.
    bool want = mbln_Awoken && mbln_Enabled && !mbln_Dead && owner->mbln_ActiveInHierarchy;
    if (want && !mbln_Live) {
        mbln_Live = true;
        owner->world().refreshCalls(*this);
        guarded("onEnable", owner, [this] { onEnable(); });
        if (!mbln_Started) owner->world().queueStart(this);
    } else if (!want && mbln_Live) {
        mbln_Live = false;
        owner->world().refreshCalls(*this);
        guarded("onDisable", owner, [this] { onDisable(); });
    }
}

}  // namespace engine
