/*
 * Fires one waiting shot: it takes a bullet for the cannon row from UnitManager, places it, tells
 * it its row, owner and extra attack, and starts it.
 */
#include "battle/Unit_Attack.h"

#include "battle/Bullet.h"
#include "battle/SceneGame.h"
#include "battle/ScreenCheck.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "engine/physics/Rigidbody.h"
#include "progression/CannonInfo.h"
#include "util/SoundManager.h"

void Unit_Attack::attack(Unit& owner) const {
    UnitManager* units = UnitManager::getInstance();
    if (!units || !mp_CannonInfo) return;
    engine::GameObject* obj = units->getBullet(UnitManager::bulletIndex(*mp_CannonInfo));
    Bullet* bullet = obj ? obj->getComponent<Bullet>() : nullptr;
    if (!bullet) return;
    SceneGame* scene = SceneGame::getInstance();
    obj->setParent(scene ? scene->mtrans_Bullets : nullptr);
    obj->setPosition(mvec_Position);
    obj->setLocalScale({1, 1});
    bullet->mpt_CannonInfo = mp_CannonInfo;
    bullet->mpt_OwnerUnit = &owner;
    bullet->mn_AddAttackPower = msv_AddDamage.get();
    obj->setRotation(owner.gameObject()->rotation());
    // The owner's side decides the layer, and a block is hurt only by the layers in its mask.
    obj->setLayer(owner.isPlayer() ? engine::Layer::PLAYER_BULLET : engine::Layer::OTHERPLAYER_BULLET);
    // Clears motion the body may still have, which would otherwise add to the new shot.
    if (bullet->mp_Rigidbody) {
        bullet->mp_Rigidbody->setVelocity({});
        bullet->mp_Rigidbody->setAngularVelocity(0);
    }
    // Comes last, so that the bullet starts with its row, owner, pose and layer in place.
    bullet->StartImmidiately();
    if (ScreenCheck::isOnScreen(mvec_Position) && !mp_CannonInfo->mstr_SFXFire.empty())
        if (SoundManager* sound = SoundManager::getInstance()) sound->PlayEffect(mp_CannonInfo->mstr_SFXFire);
}
