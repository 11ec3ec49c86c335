/*
 * Remembers one target for the parent bullet: begin() picks the layers, the first matching entry
 * is stored, and getCloseTarget() hands it out or reopens the search.
 */
#include "battle/BulletRader.h"

#include "engine/physics/CircleCollider.h"

using engine::Layer;

void BulletRader::awake() { mp_Collider = gameObject()->getComponent<engine::CircleCollider>(); }

void BulletRader::begin() {
    nChecker = engine::maskOf(Layer::ENEMY);
    if (engine::GameObject* bullet = gameObject()->parent()) {
        if (bullet->layer() == Layer::PLAYER_BULLET) nChecker |= engine::maskOf(Layer::OTHERPLAYER);
        if (bullet->layer() == Layer::OTHERPLAYER_BULLET) nChecker |= engine::maskOf(Layer::PLAYER);
    }
    mp_Target.reset();
    if (mp_Collider) mp_Collider->setEnabled(true);
}

void BulletRader::onTriggerEnter(engine::Collider& other) {
    if (mp_Target.alive() || !(nChecker & engine::maskOf(other.gameObject()->layer()))) return;
    mp_Target = other.gameObject();
    // One target is enough, so the circle rests until it is lost.
    if (mp_Collider) mp_Collider->setEnabled(false);
}

engine::GameObject* BulletRader::getCloseTarget() {
    if (mp_Target.activeAlive()) return mp_Target.get();
    mp_Target.reset();
    // Switching the circle on again reports targets already inside as new entries.
    if (mp_Collider) mp_Collider->setEnabled(true);
    return nullptr;
}
