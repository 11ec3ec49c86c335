/*
 * Supplies the battle with bases, blocks, bullets and one-shot effects, and keeps the pools they
 * are reused from. start gives the cannon rows their bullet index and fills the spark and arrival
 * pools; getBullet and makeEffect first look for a free object and instantiate only when there is
 * none. Pooled objects hold a pointer to their pool, so the pools must stay where they are in
 * memory.
 */
#include "battle/UnitManager.h"

#include <algorithm>

#include "battle/Bullet.h"
#include "battle/ParticleRemover.h"
#include "progression/CannonInfo.h"
#include "engine/Summary.h"
#include "engine/Templates.h"
#include "progression/CannonManager.h"
#include "util/SoundManager.h"

using engine::GameObject;

namespace {
UnitManager* gp_Instance = nullptr;
}

UnitManager* UnitManager::getInstance() { return gp_Instance; }

// The list is built on the first call and shared afterwards. Its order is the bullet index, with
// Bullet_Basic at 0 and Bullet_Shock at 4, so inserting a name in the middle renumbers those
// behind it.
const std::vector<std::string>& UnitManager::bulletTemplateNames() {
    static const std::vector<std::string> names{
        "Bullet_Basic",  "Bullet_Rapid",  "Bullet_Pierce", "Bullet_Missile", "Bullet_Shock",  "Bullet_Venom",
        "Bullet_Mortar", "Bullet_Heavy",  "Bullet_Plasma", "Bullet_Bomb",    "Bullet_Electro", "Bullet_Explosion"};
    return names;
}

void UnitManager::awake() {
    // The first instance stays registered; a second one neither replaces it nor, in onDestroy,
    // clears it.
    if (!gp_Instance) gp_Instance = this;
}

void UnitManager::onDestroy() {
    if (gp_Instance == this) gp_Instance = nullptr;
}

void UnitManager::onApplicationQuit() {
    engine::Summary::set("intruders", mn_IntrudersMade);
    engine::Summary::set("intruders_destroyed", mn_IntrudersDestroyed);
}

void UnitManager::start() {
    // Every row learns its bullet index once; every firing and hit sound the table names gets its source.
    SoundManager* sound = SoundManager::getInstance();
    for (auto& [kind, group] : CannonManager::getInstance().mdic_CannonGroups)
        for (CannonInfo& info : group.mlst_CannonInfos) {
            // Called for the index it stores in the row. It comes before the sound check so that
            // rows get their index even without a SoundManager.
            info.getBulletNameIndex(bulletTemplateNames());
            if (!sound) continue;
            for (const std::string* name : {&info.mstr_SFXFire, &info.mstr_SFXAttacked})
                if (!name->empty()) sound->addSource(*name, false);
        }
    fillEffectPool(mpool_AttackedEffect, mPrefab_AttackedEffect, kAttackedEffects);
    fillEffectPool(mpool_InEffect, mPrefab_InEffect, kInEffects);
}

// An unknown template leaves the pool empty. The remover is told not to destroy its object and
// which pool it belongs to before the object is handed over as ready.
void UnitManager::fillEffectPool(ObjectPooler& pool, const std::string& prefab, int count) {
    if (!engine::Templates::has(prefab)) return;
    for (int i = 0; i < count; ++i) {
        GameObject* obj = engine::instantiate(prefab, {}, 0, gameObject());
        if (!obj) return;
        if (auto* remover = obj->getComponent<ParticleRemover>()) {
            remover->objDestroy = false;
            remover->Pooler = &pool;
        }
        pool.Ready(obj);
    }
}

// A pool is created only once the template is known to exist, so unknown names leave no entry in
// the map.
GameObject* UnitManager::makeEffect(const std::string& prefab, engine::Vec2 position) {
    auto it = mdic_OneShotEffects.find(prefab);
    if (it == mdic_OneShotEffects.end()) {
        if (!engine::Templates::has(prefab)) return nullptr;
        it = mdic_OneShotEffects.try_emplace(prefab).first;
    }
    if (GameObject* effect = it->second.renewParked(position, 0)) return effect;
    GameObject* effect = engine::instantiate(prefab, position, 0);
    it->second.addParking(effect);
    return effect;
}

// The new base becomes a child of mList_Units, the list countOtherPlayer walks; a new block is
// given no parent here.
GameObject* UnitManager::MakeUnit() { return engine::instantiate(mPrefab_Unit, {}, 0, mList_Units); }

GameObject* UnitManager::MakeUnitBlock() { return engine::instantiate(mPrefab_UnitBlock); }

// The view points into mPrefab_Cannons and not at the argument, so it stays valid until that list
// changes.
std::string_view UnitManager::getCannon(std::string_view name) const {
    auto it = std::find(mPrefab_Cannons.begin(), mPrefab_Cannons.end(), name);
    return it == mPrefab_Cannons.end() ? std::string_view{} : std::string_view(*it);
}

GameObject* UnitManager::getBullet(int nIndex) {
    // The bullet keeps this address as its Pooler. References to unordered_map elements survive a
    // rehash, but erasing the entry would leave its bullets with a dangling pointer.
    ObjectPooler& pool = mdic_Bullets[nIndex];
    GameObject* obj = pool.getObject();
    if (!obj) {
        if (nIndex < 0 || size_t(nIndex) >= mPrefab_Bullets.size()) return nullptr;
        const std::string& prefab = mPrefab_Bullets[size_t(nIndex)];
        if (!engine::Templates::has(prefab)) return nullptr;
        obj = engine::instantiate(prefab);
        if (!obj) return nullptr;
        if (auto* bullet = obj->getComponent<Bullet>()) bullet->Pooler = &pool;
        pool.addList(obj);
    }
    // Reused and new bullets both pass here, so neither starts with data from an earlier shot.
    if (auto* bullet = obj->getComponent<Bullet>()) bullet->clearShot();
    return obj;
}

// An uncached row named Bullet_Mortar gives 6; a name not in the list falls back to 0,
// Bullet_Basic.
int UnitManager::bulletIndex(const CannonInfo& info) {
    if (info.mn_BulletNameIndex >= 0) return info.mn_BulletNameIndex;
    const std::vector<std::string>& names = bulletTemplateNames();
    auto found = std::find(names.begin(), names.end(), info.mstr_BulletName);
    return found == names.end() ? 0 : int(found - names.begin());
}

int UnitManager::countOtherPlayer() const {
    if (!mList_Units) return 0;
    int n = 0;
    for (GameObject* unit : mList_Units->children())
        if (unit->activeSelf() && unit->layer() == engine::Layer::OTHERPLAYER) ++n;
    return n;
}

void UnitManager::clear() {
    mpool_AttackedEffect.reset();
    mpool_InEffect.reset();
    clear_Bullet();
}

void UnitManager::clear_Bullet() {
    // The pools are reset but their map entries stay, which keeps the Pooler pointers of existing
    // bullets valid.
    for (auto& [index, pool] : mdic_Bullets) pool.reset();
}
