/*
 * Runs one enemy from its table row through roaming, pursuit and damage to its return to the pool.
 * setEnemy() loads a life, and update() then drives states that end when their timer runs out.
 * Bullet hits and poison ticks meet in addDamage(), which holds a survivor still for a moment or
 * hands the dead to setDestroy() for the rewards. Death only raises mbln_Destroy; lateUpdate()
 * does the parking, so the object stays usable for the rest of the frame. Objects are reused, so
 * whatever a life leaves behind has to be cleared in setEnemy().
 */
#include "battle/Enemy.h"

#include <cmath>
#include <cstdio>

#include "battle/Bullet.h"
#include "battle/Cannon.h"
#include "battle/Damage.h"
#include "battle/EdgeMarker.h"
#include "battle/EnemyManager.h"
#include "battle/ItemManager.h"
#include "battle/Gauge.h"
#include "battle/SceneGame.h"
#include "battle/ScreenCheck.h"
#include "battle/TavMath.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "core/Saturating.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "progression/CannonInfo.h"
#include "progression/SkinGroup.h"
#include "battle/BattleHud.h"
#include "util/SoundManager.h"

using engine::GameObject;
using engine::Layer;
using engine::Vec2;

namespace {
// Seconds from the poisoning hit to the first tick, and from one tick to the next.
constexpr float kPoisonTick = 0.5f;
// Seconds a surviving enemy stops pushing itself after damage. Each hit starts the time again, so
// hits closer together than this keep it from moving on its own.
constexpr float kHitHold = 0.4f;
}  // namespace

// In the arrival state addDamage() and addSpecialEffect() return at once, so the enemy cannot be
// hurt until update() has run the half second down.
void Enemy::awake() {
    mp_RigidBody = gameObject()->getComponent<engine::Rigidbody>();
    m_State = ENEMYSTATE_IN;
    mf_StateTimer = 0.5f;
}

// Rows 2000 to 2999 count as bosses, both ends included; without a row the answer is false. This
// decides the edge marker only: the boss rewards and the immunity to instant death go by
// m_EnemySize.
bool Enemy::isBoss() const { return mp_EnemyInfo && mp_EnemyInfo->mn_Index >= 2000 && mp_EnemyInfo->mn_Index <= 2999; }

// Call it before setEnemy(), which fills the bar found here with the new health. Null takes the
// gauge away.
void Enemy::setGauge(GameObject* objGauge) {
    mobj_Gauge = objGauge;
    GameObject* bar = objGauge ? objGauge->find("gauge") : nullptr;
    mp_Gauge = bar ? bar->getComponent<Gauge>() : nullptr;
}

// Starts a new life on a new or reused object. The flags and the poison are cleared even for a
// null row, which otherwise leaves health, gold and scale as they were.
void Enemy::setEnemy(const EnemyInfo* info, int nRatingScore) {
    mp_EnemyInfo = info;
    mbln_Destroy = false;
    mf_HoldingTime = 0;
    mf_PoisonTimeTotal = 0;
    mf_PoisonTime = 0;
    mpt_PoisonAttack = nullptr;
    mpt_PoisonUnit.reset();
    mpt_PoisonCannon.reset();
    if (!info) return;
    msv_HP.set(info->getHP(nRatingScore));
    msv_Gold.set(info->getGold(nRatingScore));
    if (mp_Gauge) {
        mp_Gauge->setMax(float(msv_HP.get()));
        mp_Gauge->setValue(float(msv_HP.get()));
        mp_Gauge->refresh();
    }
    gameObject()->setLocalScale({info->mf_Scale, info->mf_Scale});

    // A reused object may still hold the marker of its last life, and the new row may not be a
    // boss.
    removeBossIndicate();
    BattleHud* ui = BattleHud::get();
    if (isBoss() && ui && !ui->mPrefab_BossPositionItem.empty()) {
        if (GameObject* marker = engine::instantiate(ui->mPrefab_BossPositionItem, {}, 0, ui->mp_UIOtherPlayerPosition)) {
            marker->setLocalScale({1, 1});
            mp_Indicate = marker;
            GameObject* label = marker->find("Label");
            mp_IndicateLabel = label ? label->getComponent<engine::UILabel>() : nullptr;
            mp_IndicateArrow = marker->find("Container");
        }
    }
}

void Enemy::update() {
    const float dt = engine::Time::deltaTime();
    // Comes before the stun check, so poison keeps ticking on a stunned enemy. A deadly tick only
    // raises mbln_Destroy: the rest of update() still runs in this frame, and updateBossIndicate()
    // then finds no marker.
    updatePoison(dt);

    // A stun freezes everything else: state timer, movement and the boss marker.
    if (mf_HoldingTime > 0) {
        mf_HoldingTime -= dt;
        return;
    }

    mf_StateTimer -= dt;
    const float timeScale = engine::Time::timeScale();
    switch (m_State) {
    case ENEMYSTATE_IN:
    case ENEMYSTATE_WAIT:
        if (mf_StateTimer < 0) setState(ENEMYSTATE_MOVE, engine::Random::range(2.0f, 10.0f));
        break;
    case ENEMYSTATE_MOVE:
        // The push is one impulse per update and not scaled by dt, so the time scale weights it:
        // at 0.5 each frame gives half the push, and a paused battle gives none.
        if (timeScale > 0 && mp_RigidBody) mp_RigidBody->addForce(mvec_MoveDirection * timeScale, engine::ForceMode::Impulse);
        if (mf_StateTimer < 0) setState(ENEMYSTATE_WAIT, engine::Random::range(2.0f, 3.0f));
        break;
    case ENEMYSTATE_HOLD:
        // Leads to MOVE with a random heading, so a hit breaks off a pursuit until Rader_Find() is
        // called again.
        if (mf_StateTimer < 0) setState(ENEMYSTATE_MOVE, engine::Random::range(1.0f, 5.0f));
        break;
    case ENEMYSTATE_PURSUIT:
        if (timeScale > 0 && mp_RigidBody) mp_RigidBody->addForce(mvec_MoveDirection * timeScale, engine::ForceMode::Impulse);
        // The heading stays fixed between two aims, so a moving target is followed in steps of
        // half a second. A target that is dead or switched off ends the pursuit.
        if (mf_StateTimer < 0) {
            if (GameObject* target = mpt_PursuitTarget.activeAlive() ? mpt_PursuitTarget.get() : nullptr) {
                setMovePosition(target);
                setState(ENEMYSTATE_PURSUIT, 0.5f);
            } else {
                setState(ENEMYSTATE_WAIT, engine::Random::range(2.0f, 5.0f));
            }
        }
        break;
    }
    updateBossIndicate();
}

// The tick needs a remainder below zero, and the overrun is dropped. With 2 s of poison and frames
// of 0.125 s, every fifth frame ticks, so three ticks land: at 0.625, 1.25 and 1.875 s.
void Enemy::updatePoison(float dt) {
    if (mf_PoisonTimeTotal <= 0) return;
    mf_PoisonTimeTotal -= dt;
    mf_PoisonTime -= dt;
    if (mf_PoisonTime >= 0) return;
    // With the poisoner gone the time still runs down, but no damage is dealt, since the attack is
    // worked out from that base's abilities.
    Unit* unit = mpt_PoisonUnit.activeAlive() ? mpt_PoisonUnit.get() : nullptr;
    if (unit && mpt_PoisonAttack) {
        // The cannon may be gone since its hit; the base's abilities then count without it.
        Cannon* cannon = mpt_PoisonCannon.get();
        bool critical = unit->getAbilityCritical(cannon);
        float attack = unit->getAbilityAttack(cannon, float(mpt_PoisonAttack->mn_AttackValue), critical);
        Vec2 position = gameObject()->position();
        // Goes the same way as a bullet hit, so each tick that leaves the enemy alive also puts it
        // on hold for 0.4 s.
        addDamage(-saturatingCast<int64_t>(std::max(attack, 0.0f)), position, critical, false, unit);
        if (ScreenCheck::isOnScreen(position)) playEffect(mpt_PoisonAttack->mstr_SFXAttacked);
    }
    mf_PoisonTime = kPoisonTick;
}

// MOVE draws a new random heading by itself. For PURSUIT the caller must also call
// setMovePosition() with the target, or the old heading stays.
void Enemy::setState(ENEMYSTATE state, float fTime) {
    m_State = state;
    mf_StateTimer = fTime;
    if (state == ENEMYSTATE_MOVE) setMovePosition(nullptr);
}

// Null picks a random whole-degree heading; an object gives the heading towards it and becomes the
// pursuit target. The slowdown comes from the local player's artefact, whoever is being chased: 20
// leaves 1 - 20/100 = 0.8 of the row's speed. It is read here only, so a change counts from the
// next heading on.
void Enemy::setMovePosition(GameObject* obj) {
    Vec2 direction;
    if (!obj) {
        direction = Vec2{0, 1}.rotated(float(engine::Random::range(0, 360)));
    } else {
        direction = obj->position() - gameObject()->position();
        mpt_PursuitTarget = obj;
    }
    float slow = 0;
    if (SceneGame* scene = SceneGame::getInstance())
        if (Unit* player = scene->getPlayer()) slow = float(player->getAtrefactAbility_MonsterMoveDown());
    const float speed = mp_EnemyInfo ? mp_EnemyInfo->mf_MoveSpeed : 0;
    mvec_MoveDirection = direction.normalized() * speed * (1 - slow / 100);
}

// While a pursuit runs, further finds are ignored, so the enemy stays with its first target.
void Enemy::Rader_Find(GameObject* obj) {
    if (m_State == ENEMYSTATE_PURSUIT || !obj) return;
    setState(ENEMYSTATE_PURSUIT, 0.5f);
    setMovePosition(obj);
}

void Enemy::Rader_Exit(GameObject*) {
    if (m_State != ENEMYSTATE_PURSUIT) return;
    setState(ENEMYSTATE_WAIT, 0.5f);
    mpt_PursuitTarget.reset();
}

void Enemy::onCollisionEnter(engine::Collider& other) {
    if (other.gameObject()->layer() != Layer::WALL || !mp_EnemyInfo) return;
    // Raising the flag directly passes by setDestroy(): the enemy vanishes without gold,
    // experience, drops or explosion, yet lateUpdate() still parks it and counts it for
    // regeneration.
    if (mp_EnemyInfo->mbln_WallMeetDisappear)
        mbln_Destroy = true;
    else if (m_State == ENEMYSTATE_MOVE)
        mvec_MoveDirection = -mvec_MoveDirection;
}

void Enemy::onTriggerEnter(engine::Collider& other) {
    GameObject* obj = other.gameObject();
    if (obj->layer() != Layer::PLAYER_BULLET && obj->layer() != Layer::OTHERPLAYER_BULLET) return;
    Bullet* bullet = obj->getComponent<Bullet>();
    // A bullet spent on another target in the same step, or a dead enemy, takes no part.
    if (!bullet || !bullet->isActiveAndEnabled() || !bullet->mpt_CannonInfo || mbln_Destroy) return;
    hitByBullet(other, *bullet);
}

void Enemy::hitByBullet(engine::Collider& other, Bullet& bullet) {
    const engine::Collider* body = gameObject()->getComponent<engine::Collider>();
    const Vec2 bulletPosition = other.gameObject()->position();
    // The point of the body's box nearest to the bullet; the damage number appears there, and it
    // decides whether the hit counts as on screen.
    const Vec2 point = body ? body->bounds().closestPoint(bulletPosition) : gameObject()->position();
    Unit* owner = bullet.mpt_OwnerUnit.activeAlive() ? bullet.mpt_OwnerUnit.get() : nullptr;
    // Without a living owner there are no abilities to reckon with: the hit does nothing, and the
    // bullet is not told of it either.
    if (!owner) return;
    const CannonInfo& info = *bullet.mpt_CannonInfo;
    Cannon* cannon = bullet.mpt_Cannon.get();

    const bool critical = owner->getAbilityCritical(cannon);
    bool death = false;
    float damage;
    // Instant death deals exactly the health that is left, and large enemies are exempt from it.
    if (owner->getAbilityDeath() && m_EnemySize != ENEMYSIZE_LARGE) {
        damage = float(msv_HP.get());
        death = true;
    } else {
        // The option attack may come from an intruder's layout string: the sum is taken wide.
        const float attack = float(int64_t(bullet.mn_AddAttackPower) + info.mn_AttackValue);
        damage = owner->getAbilityAttack(cannon, attack, critical);
        // Despite its name the field is a fraction, and the bonus is cut to a whole number: damage
        // 130 at 0.25 adds trunc(32.5) = 32, giving 162.
        damage = damage + std::trunc(damage * bullet.mf_AddPowerPercent);
    }
    // Damage travels as a negative number. The floor of 0 keeps a negative attack from turning
    // into a positive amount.
    addDamage(-saturatingCast<int64_t>(std::max(damage, 0.0f)), point, critical, death, owner);
    if (ScreenCheck::isOnScreen(point)) playEffect(info.mstr_SFXAttacked);
    // Also runs when the hit was deadly; setEnemy() clears what it leaves behind. AfterAttack()
    // has to follow, since the bullet's fields are still read here.
    addSpecialEffect(bullet);
    bullet.AfterAttack();
}

// Negative amounts hurt; zero or more changes no health and shows a 0. The sender may be null, in
// which case a death pays nobody.
void Enemy::addDamage(int64_t damage, Vec2 position, bool blnCritical, bool blnDeath, Unit* sender) {
    if (m_State == ENEMYSTATE_IN) return;
    const uint64_t amount = damage < 0 ? uint64_t(-damage) : 0;
    if (damage < 0) {
        const uint64_t hp = msv_HP.get();
        // Health is unsigned, so the subtraction is guarded: 50 damage on 30 health gives 0
        // instead of wrapping round to a huge value.
        msv_HP.set(hp > amount ? hp - amount : 0);
        if (msv_HP.get() > 0) {
            if (mp_Gauge) mp_Gauge->setValue(float(msv_HP.get()));
            setState(ENEMYSTATE_HOLD, kHitHold);
        } else {
            // Read before setDestroy() raises the flag, so a second deadly hit in the same frame
            // does not play the explosion again.
            const bool first = !mbln_Destroy;
            setDestroy(sender);
            if (first) setDestroyEffect(false);
        }
    }
    // The damage is already booked; off screen only the number is left out, and none is taken from
    // the pools.
    if (!ScreenCheck::isOnScreen(position)) return;
    SceneGame* scene = SceneGame::getInstance();
    if (!scene) return;
    GameObject* number = blnDeath ? scene->getDeathObject() : blnCritical ? scene->getCriticalObject() : scene->getDamageObject();
    if (!number) return;
    number->setParent(scene->mtrans_Damages);
    number->setPosition(position);
    if (Damage* text = number->getComponent<Damage>()) {
        text->set(amount);
        text->StartImmidiately();
    }
}

void Enemy::addSpecialEffect(const Bullet& bullet) {
    if (m_State == ENEMYSTATE_IN || !bullet.mpt_CannonInfo) return;
    const CannonInfo& info = *bullet.mpt_CannonInfo;
    switch (info.m_BulletSpecial) {
    case BULLET_SPECIAL_POISON:
        // A new poison replaces the running one, and the times do not add up. The row's repeat
        // value serves here as the duration in milliseconds: 3000 gives 3 s. The row is kept by
        // pointer, so it must outlive the poison.
        mpt_PoisonAttack = &info;
        mf_PoisonTimeTotal = float(info.mn_BulletAttackRepeat) / 1000.0f;
        mf_PoisonTime = kPoisonTick;
        mpt_PoisonUnit = bullet.mpt_OwnerUnit;
        mpt_PoisonCannon = bullet.mpt_Cannon;
        break;
    case BULLET_SPECIAL_ELECTRO: {
        if (mp_RigidBody) {
            // Stops the body at once; without this it would drift on through the stun, because
            // update() only withholds new pushes.
            mp_RigidBody->setVelocity({});
            mp_RigidBody->setAngularVelocity(0);
        }
        float h = float(info.mn_BulletAttackRepeat) / 1000.0f;
        // The bonus is cut to whole seconds: 3 s at 0.5 adds trunc(1.5) = 1 and holds for 4 s,
        // while 1 s at 0.5 stays at 1 s.
        mf_HoldingTime = h + std::trunc(h * bullet.mf_AddHoldTimePercent);
        break;
    }
    case BULLET_SPECIAL_NONE:
        break;
    }
}

// The guard makes a death pay once, however many deadly hits arrive in the frame. Gold, experience
// and drops go to the player's base alone; the overhit gauge rises for whichever base made the
// kill.
void Enemy::setDestroy(Unit* sender) {
    if (mbln_Destroy) return;
    if (sender && sender->gameObject()->layer() == Layer::PLAYER) payRewards(*sender);
    if (mobj_Gauge) mobj_Gauge->setActive(false);
    removeBossIndicate();
    if (sender) sender->addOverhitGauge();
    mbln_Destroy = true;
}

// Needs a row: mp_EnemyInfo is read without a check.
void Enemy::payRewards(Unit& sender) {
    GameData& data = GameData::getInstance();
    if (EnemyManager* manager = EnemyManager::getInstance()) ++manager->mn_KillCount;
    const Vec2 position = gameObject()->position();
    SceneGame* scene = SceneGame::getInstance();
    BattleHud* ui = BattleHud::get();

    // The order matters: the ability acts on the enemy's own gold, then the base amount is added,
    // then the skin's percentage rounded up, then the doubling. With 100 after the ability, a base
    // of 10 and a skin of 15: 110 + ceil(16.5) = 127, doubled 254.
    uint64_t gold = sender.getAbilityGold(msv_Gold.get()) + mp_EnemyInfo->mn_GoldBase;
    if (int skin = sender.getSkinAbility(SKINABILITYTYPE_GOLD_UP); skin > 0)
        gold = gold + uint64_t(std::ceil(float(gold) * (float(skin) * 0.01f)));
    if (data.getForceGold2XMode() > 0) gold *= 2;
    if (scene)
        scene->addGold(gold, position);
    else
        data.addGold(gold);

    // Taken before the experience is added, because the number of boxes is the difference between
    // the two levels.
    const int levelBefore = data.getLevel();
    data.addExp(sender.getAbilityExp(uint64_t(mp_EnemyInfo->mn_Exp)));
    if (ui) ui->refresh_Exp();
    // Every level gained earns its box, also when one kill crosses several thresholds.
    if (const int levels = data.getLevel() - levelBefore; levels > 0) {
        data.addLevelUpReward(levels);
        if (ui) {
            ui->cmd_RefreshCounter_IngameLevelUp();
            ui->cmd_RefreshCounter_Evaluation();
        }
        UnitManager* units = UnitManager::getInstance();
        if (units && scene && scene->getPlayerUnit())
            units->makeEffect(units->mPrefab_LevelUpEffect, scene->getPlayerUnit()->position());
        playEffect("VOICE_LEVELUP");
        if (scene) scene->cmd_Tutorial_Show(TUTORIALTYPE_LEVELUP);
    }

    // A drop by chance, the row's percentage raised by the killer's artefact; a boss always drops
    // its gem and 5 to 9 more.
    ItemManager& items = ItemManager::getInstance();
    const float p = float(mp_EnemyInfo->mn_ItemPercent);
    // Percentages are compared in hundredths: a row of 5 with an artefact of 20 gives 6, or 600
    // against a draw up to 10000, so about 6 drops in 100 kills.
    if ((p + p * float(sender.getArtefactAbility_ItemPercent()) / 100) * 100 > float(engine::Random::range(0, 10000))) {
        if (scene) scene->cmd_Tutorial_Show(TUTORIALTYPE_ITEM);
        items.generate(position, -1, 0);
    }
    if (m_EnemySize == ENEMYSIZE_LARGE) {
        data.addBossLevel(1);
        // Saved at once, so the new boss level does not depend on a later save.
        data.save();
        items.generate(position, ItemManager::kGem, 0);
        for (int i = engine::Random::range(5, 10); i > 0; --i) items.generate(position, -1, 0);
    }
}

// The flag silences the sound only; the explosion still appears, at the enemy's own scale. Off
// screen there is neither.
void Enemy::setDestroyEffect(bool blnNoEffect) {
    const Vec2 position = gameObject()->position();
    if (!ScreenCheck::isOnScreen(position)) return;
    if (!blnNoEffect) playEffect("DEAD");
    if (UnitManager* units = UnitManager::getInstance())
        if (GameObject* effect = units->makeEffect(units->mPrefab_ExplosionEffect, position))
            effect->setLocalScale(gameObject()->localScale());
}

// The arrow and label are plain pointers to children of the marker, so they are dropped together
// with it.
void Enemy::removeBossIndicate() {
    if (GameObject* marker = mp_Indicate.get()) world().destroy(marker);
    mp_Indicate.reset();
    mp_IndicateArrow = nullptr;
    mp_IndicateLabel = nullptr;
}

void Enemy::updateBossIndicate() {
    GameObject* marker = mp_Indicate.get();
    if (!marker) return;
    // While the boss is on screen place() hides the marker and returns nothing, and the label
    // keeps its last text.
    const std::optional<float> metres = EdgeMarker::place(world(), *marker, mp_IndicateArrow, gameObject()->position());
    if (metres && mp_IndicateLabel) {
        char text[48];
        std::snprintf(text, sizeof text, "보스\n%.1fm", double(*metres));
        mp_IndicateLabel->setText(text);
    }
}

void Enemy::lateUpdate() {
    if (!mbln_Destroy) return;
    addEnemyPooler();
    // Counts each enemy that leaves, whoever killed it and also after a wall exit, unlike
    // mn_KillCount, which rises for the player's kills only.
    if (EnemyManager* manager = EnemyManager::getInstance()) manager->addEnemyRegenCount(m_EnemySize);
}

// Calling it again during the wait starts the delay anew. The handle is 0 when nothing is pending,
// which is why the callback clears it first.
void Enemy::appearAfter(float fDelay) {
    if (mn_AppearInvoke) engine::cancelInvoke(mn_AppearInvoke);
    gameObject()->setActive(false);
    mn_AppearInvoke = engine::invoke(this, fDelay, [this] {
        mn_AppearInvoke = 0;
        gameObject()->setActive(true);
    });
}

void Enemy::addEnemyPooler() {
    // A parked enemy must stay off: an arrival still pending belongs to the life that just ended.
    if (mn_AppearInvoke) engine::cancelInvoke(mn_AppearInvoke);
    mn_AppearInvoke = 0;
    EnemyManager* manager = EnemyManager::getInstance();
    // Without a manager or a row there is no pool to return to, so the enemy is just switched off.
    if (!manager || !mp_EnemyInfo) {
        gameObject()->setActive(false);
        return;
    }
    // The pool is keyed by the row's index, so the object is filed under the kind of enemy it was.
    manager->addEnemyPooler(mp_EnemyInfo->mn_Index, gameObject());
    gameObject()->setParent(manager->mp_EnemyPooler, false);
}
