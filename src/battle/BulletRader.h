#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Layer.h"

namespace engine {
class CircleCollider;
}

// The search circle of a homing bullet, a child of the bullet. It keeps the first target of a
// watched layer that enters, not the nearest, and searches again once that target is gone.
class BulletRader : public engine::Component {
public:
    engine::LayerMask nChecker = 0;
    engine::CircleCollider* mp_Collider = nullptr;
    engine::Handle<engine::GameObject> mp_Target;

    // Called at every launch: a pooled bullet may be fired by another side than last time, so the
    // watched layers follow the bullet's layer now, and the old target is forgotten.
    void begin();
    // The remembered target while it is active; otherwise none, and the search starts again.
    engine::GameObject* getCloseTarget();

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
};
