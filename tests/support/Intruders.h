#pragma once
#include "battle/UnitManager.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

// The intruding base on the field nearest to `player`, the one a player would fly at; none when the field
// holds none.
inline const engine::GameObject* nearestIntruder(const engine::GameObject* player) {
    const engine::GameObject* prey = nullptr;
    for (const engine::GameObject* o : UnitManager::getInstance()->mList_Units->children())
        if (o->layer() == engine::Layer::OTHERPLAYER && o->activeSelf() &&
            (!prey || engine::distance(o->position(), player->position()) < engine::distance(prey->position(), player->position())))
            prey = o;
    return prey;
}
