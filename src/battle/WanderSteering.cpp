/*
 * Each update makes sure there is a target, drawing a fresh one from the enemy field on arrival,
 * and passes it to the scene. Nothing here sets mbln_Active again after a held pointer clears it.
 */
#include "battle/WanderSteering.h"

#include "battle/EnemyManager.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/window/Input.h"

void WanderSteering::update() {
    if (!mbln_Active) return;
    if (engine::Input::pointerHeld()) {
        mbln_Active = false;
        return;
    }
    SceneGame* scene = SceneGame::getInstance();
    engine::GameObject* base = scene ? scene->getPlayerUnit() : nullptr;
    EnemyManager* field = EnemyManager::getInstance();
    if (!base || !field || scene->mbln_Pause || engine::Time::timeScale() <= 0) return;

    // The flag starts out true, so the first target is drawn before a distance is measured.
    if (!mbln_MoveComplete && distance(base->position(), mp_MoveTarget) < kArriveDistance) mbln_MoveComplete = true;
    if (mbln_MoveComplete) {
        mp_MoveTarget = field->getMakePosition();
        mbln_MoveComplete = false;
    }
    scene->PlayerControl_Move(mp_MoveTarget);
    if (Unit* unit = scene->getPlayer()) unit->setEngineOn();
}
