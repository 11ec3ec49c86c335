#pragma once
#include <string>

#include "BaseFixture.h"
#include "battle/Bullet.h"
#include "battle/BulletPrefabs.h"
#include "battle/CannonPrefabs.h"
#include "battle/EffectPrefabs.h"
#include "battle/Enemy.h"
#include "battle/EnemyPrefabs.h"
#include "battle/NumberPrefabs.h"
#include "battle/UnitManager.h"
#include "engine/Templates.h"
#include "progression/CannonInfo.h"

// A battle world with the unit registry and every battle template, cannon rows made to measure,
// enemies set up from rows made to measure, and shots fired the way a base's item shots are.
class EnemyFixture : public BaseFixture {
protected:
    EnemyFixture() {
        BulletPrefabs::add();
        CannonPrefabs::add();
        EffectPrefabs::add();
        EnemyPrefabs::add();
        NumberPrefabs::add();
        units = world.create("UnitManager")->addComponent<UnitManager>();
    }

    static CannonInfo row(int attack = 10, int attackTime = 450, int bulletIndex = 0) {
        CannonInfo info;
        info.mn_AttackTime = attackTime;
        info.mn_AttackValue = attack;
        info.mn_BulletNameIndex = bulletIndex;
        info.mn_BulletLife = 10000;
        info.mn_BulletAttackRepeat = 0;
        info.mn_BulletSpeed = 0;
        return info;
    }

    static EnemyInfo enemyRow(int index, int hp, int exp = 0, uint64_t gold = 0) {
        EnemyInfo info;
        info.mn_Index = index;
        info.mn_HpDefault = hp;
        info.mn_HpAdd1 = 100;  // flat: level 0 keeps the default
        info.mn_GoldDefault = gold;
        info.mn_GoldAdd1 = 100;
        info.mn_Exp = exp;
        info.mf_MoveSpeed = 0;
        return info;
    }

    // A live enemy of the row at pos, out of its arrival state.
    Enemy* makeEnemy(const EnemyInfo& info, engine::Vec2 pos, ENEMYSIZE size = ENEMYSIZE_SMALL) {
        engine::GameObject* obj = engine::instantiate("Enemy_0", pos);
        Enemy* enemy = obj->getComponent<Enemy>();
        enemy->setEnemy(&info, 0);
        enemy->m_EnemySize = size;
        enemy->setState(ENEMYSTATE_WAIT, 100);
        return enemy;
    }

    // A bullet of the row fired by owner from pos towards the angle, like a scheduled item shot.
    Bullet* fire(Unit* owner, const CannonInfo& info, engine::Vec2 pos, float angle = 0) {
        engine::GameObject* obj = units->getBullet(UnitManager::bulletIndex(info));
        Bullet* bullet = obj->getComponent<Bullet>();
        obj->setPosition(pos);
        obj->setRotation(angle);
        obj->setLayer(engine::Layer::PLAYER_BULLET);
        bullet->mpt_CannonInfo = &info;
        bullet->mpt_OwnerUnit = owner;
        bullet->StartImmidiately();
        return bullet;
    }

    UnitManager* units = nullptr;
};
