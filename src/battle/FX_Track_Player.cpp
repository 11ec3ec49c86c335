/*
 * Copies the target's position every update; once the target is gone, the object stays where it
 * was.
 */
#include "battle/FX_Track_Player.h"

#include "engine/World.h"

void FX_Track_Player::awake() {
    if (!target.alive()) target = world().findWithTag("Player");
}

void FX_Track_Player::update() {
    if (engine::GameObject* t = target.get()) gameObject()->setPosition(t->position());
}
