#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/CannonPrefabs.h"
#include "battle/ObjectPooler.h"
#include "progression/SkinPrefabs.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

class CannonInfo;

// The battle's registry of bases: it makes bases and blocks from their templates, counts the
// intruders, and keeps the pools of bullets (one per bullet template), hit sparks and enemy
// arrival effects. Templates are named; the cannon table finds bullet templates by name here.
class UnitManager : public engine::Component {
public:
    static UnitManager* getInstance();
    // The bullet templates in bullet-index order; a cannon row's bullet index is the position of
    // its bullet name in this list.
    static const std::vector<std::string>& bulletTemplateNames();
    static constexpr int kAttackedEffects = 100;
    static constexpr int kInEffects = 200;

    engine::GameObject* mList_Units = nullptr;
    std::string mPrefab_Unit = "Unit";
    std::string mPrefab_UnitBlock = "UnitSubBlock";
    std::vector<std::string> mPrefab_Cannons = CannonPrefabs::names();
    std::vector<std::string> mPrefab_Bullets = bulletTemplateNames();
    std::vector<std::string> mPrefab_Skin_0 = SkinPrefabs::names();
    std::string mPrefab_HomingRader = "HomingRader";
    std::string mPrefab_AttackedEffect = "Effect_Attacked";
    std::string mPrefab_InEffect = "Effect_In";
    std::string mPrefab_ExplosionEffect = "Effect_Explosion";
    std::string mPrefab_ItemGetEffect = "Effect_ItemGet";
    std::string mPrefab_UnitBreakEffect = "Effect_UnitBreak";
    std::string mPrefab_LevelUpEffect = "Effect_LevelUp";
    std::string mPrefab_OverhitEffect = "Effect_Overhit";
    std::string mPrefab_Overhit5xEffect = "Effect_Overhit5x";
    ObjectPooler mpool_AttackedEffect;
    ObjectPooler mpool_InEffect;
    std::unordered_map<int, ObjectPooler> mdic_Bullets;

    engine::GameObject* MakeUnit();
    engine::GameObject* MakeUnitBlock();
    // The cannon template of that name; "" when there is none.
    std::string_view getCannon(std::string_view name) const;
    // A bullet of that template, cleared of its last shot; made when its pool has none free.
    engine::GameObject* getBullet(int nIndex);
    // The bullet index of a row: its cached index, or its bullet name looked up (0 when unknown).
    static int bulletIndex(const CannonInfo& info);
    int countOtherPlayer() const;
    // Intruders spawned and destroyed in this battle, for the run's summary.
    void countIntruderMade() { ++mn_IntrudersMade; }
    void countIntruderDestroyed() { ++mn_IntrudersDestroyed; }
    int getIntrudersMade() const { return mn_IntrudersMade; }
    int getIntrudersDestroyed() const { return mn_IntrudersDestroyed; }
    engine::GameObject* getAttackedObject() { return mpool_AttackedEffect.getObject(); }
    engine::GameObject* getInEffectObject() { return mpool_InEffect.getObject(); }
    // A one-shot effect of that template at position, played as it comes; one that has played out is
    // parked and renewed for the next. Null for an unknown template.
    engine::GameObject* makeEffect(const std::string& prefab, engine::Vec2 position);
    void clear();
    void clear_Bullet();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    int mn_IntrudersMade = 0;
    int mn_IntrudersDestroyed = 0;
    std::unordered_map<std::string, ObjectPooler> mdic_OneShotEffects;

    void fillEffectPool(ObjectPooler& pool, const std::string& prefab, int count);
};
