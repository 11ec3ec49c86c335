/*
 * Moves the magnet area onto the player's base each frame, fits the ring to the collider's radius,
 * and pushes pickups that overlap the area towards the base. Without a scene or a base it stays
 * where it is and pulls nothing.
 */
#include "battle/ItemMagnetic.h"

#include "battle/Item.h"
#include "battle/SceneGame.h"
#include "engine/GameObject.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

void ItemMagnetic::update() {
    const SceneGame* scene = SceneGame::getInstance();
    if (const engine::GameObject* base = scene ? scene->getPlayerUnit() : nullptr)
        gameObject()->setPosition(base->position());
    // Its ring shows the reach the base's abilities gave it.
    if (const auto* circle = gameObject()->getComponent<engine::CircleCollider>())
        if (engine::GameObject* ring = gameObject()->find("Ring"))
            if (auto* sprite = ring->getComponent<engine::SpriteRenderer>())
                sprite->setSize({circle->radius() * 2, circle->radius() * 2});
}

void ItemMagnetic::onTriggerStay(engine::Collider& other) {
    engine::GameObject* pickup = other.gameObject();
    if (!pickup->getComponent<Item>()) return;
    const SceneGame* scene = SceneGame::getInstance();
    const engine::GameObject* base = scene ? scene->getPlayerUnit() : nullptr;
    auto* body = pickup->getComponent<engine::Rigidbody>();
    if (!base || !body) return;
    const engine::Vec2 towards = base->position() - pickup->position();
    // The push has the same strength at any distance: an offset of (3, 4) becomes (0.6, 0.8) times
    // kPull. A pickup exactly on the base has no direction to normalise, so it gets none.
    if (towards.length() > 0) body->addForce(towards.normalized() * kPull, engine::ForceMode::Impulse);
}
