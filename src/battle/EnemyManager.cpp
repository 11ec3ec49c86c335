/*
 * Keeps a battle stocked with enemies by reusing pooled objects instead of making new ones. Waking
 * loads the kinds from the table, sorts them into three size lists and fills one pool per kind
 * index. Spawning then draws a kind of the wanted size, takes a free object from its pool, moves
 * it under that size's container and sets it up again for the level. The children of those
 * containers are what the size caps are counted from. Pooled enemies keep pointers into the size
 * lists, so the lists must stay unchanged once the pools are filled.
 */
#include "battle/EnemyManager.h"

#include <algorithm>

#include "battle/Enemy.h"
#include "battle/EnemyGenerator.h"
#include "battle/ParticleRemover.h"
#include "battle/ScreenCheck.h"
#include "battle/UnitManager.h"
#include "shared/DataLoader.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "engine/Summary.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

using engine::GameObject;
using engine::Vec2;

namespace {
EnemyManager* gp_Instance = nullptr;
// A draw can land on a kind whose pool gives nothing, so makeEnemy draws again up to this many
// times. With two kinds and one of them used up, all 20 draws miss about once in a million.
constexpr int kMakeAttempts = 20;
constexpr int kPositionAttempts = 30;
// Seconds an enemy stays switched off while its arrival effect plays.
constexpr float kAppearDelay = 0.5f;
// Spawn points are refused where something stands; the pickup magnet and the enemies' own radar
// rings are areas, not occupants, and do not count.
constexpr engine::LayerMask kOccupied =
    engine::kAllLayers & ~engine::maskOf(engine::Layer::ITEM_MAGNETIC) & ~engine::maskOf(engine::Layer::RADER_ENEMY);
}  // namespace

// Null until a manager has woken, and again after that one is destroyed, so callers must check it.
EnemyManager* EnemyManager::getInstance() { return gp_Instance; }

void EnemyManager::awake() {
    gp_Instance = this;
    build();
}

void EnemyManager::onApplicationQuit() {
    const GameData& data = GameData::getInstance();
    engine::Summary::set("kills", mn_KillCount);
    engine::Summary::set("gold", data.getGold());
    // The stored level counts from zero here: level 0 is reported as 1.
    engine::Summary::set("level", data.getLevel() + 1);
    engine::Summary::set("exp", data.getExp());
    engine::Summary::set("peak_objects", mn_PeakObjects);
}

void EnemyManager::onDestroy() {
    // A manager that has already been replaced by a newer one must not clear the newer one's
    // registration.
    if (gp_Instance == this) gp_Instance = nullptr;
}

GameObject* EnemyManager::makeContainer(const char* name, GameObject* parent) {
    return world().create(name, parent);
}

// Runs once. A second pass would reload the lists and leave the enemies already pooled pointing at
// freed rows. Containers that were set beforehand are kept.
void EnemyManager::build() {
    if (mbln_Built) return;
    mbln_Built = true;
    GameObject* self = gameObject();
    if (!mp_Enemys_Small) mp_Enemys_Small = makeContainer("Enemys_Small", self);
    if (!mp_Enemys_Medium) mp_Enemys_Medium = makeContainer("Enemys_Medium", self);
    if (!mp_Enemys_Large) mp_Enemys_Large = makeContainer("Enemys_Large", self);
    if (!mp_Enemys_Generators) mp_Enemys_Generators = makeContainer("Enemys_Generators", self);
    // A pooler object already in the world is preferred to a new one. It has to exist before the
    // loops below, which create every enemy under it.
    if (!mp_EnemyPooler) mp_EnemyPooler = world().find("EnemyPooler");
    if (!mp_EnemyPooler) mp_EnemyPooler = makeContainer("EnemyPooler", self);

    load();
    for (const EnemyInfo& info : mlst_EnemyInfo_Small)
        for (int i = 0; i < kPoolSmall; ++i) InstantiateEnemy(info);
    for (const EnemyInfo& info : mlst_EnemyInfo_Medium)
        for (int i = 0; i < kPoolMedium; ++i) InstantiateEnemy(info);
    for (const EnemyInfo& info : mlst_EnemyInfo_Large)
        for (int i = 0; i < kPoolLarge; ++i) InstantiateEnemy(info);
}

// Splits the rows by index: 999 is small, 1000 medium, 2500 large, and 3000 or more is dropped. If
// the table can't be read the lists stay empty, so no pools are filled and makeEnemy returns null.
void EnemyManager::load() {
    mlst_EnemyInfo_Small.clear();
    mlst_EnemyInfo_Medium.clear();
    mlst_EnemyInfo_Large.clear();
    std::vector<EnemyInfo> rows;
    if (!DataLoader::readTable("Datas/qark_enemy", rows)) return;
    for (EnemyInfo& row : rows) {
        if (row.mn_Index >= 3000) continue;
        if (row.mn_Index >= 2000)
            mlst_EnemyInfo_Large.push_back(std::move(row));
        else if (row.mn_Index >= 1000)
            mlst_EnemyInfo_Medium.push_back(std::move(row));
        else
            mlst_EnemyInfo_Small.push_back(std::move(row));
    }
}

// Makes one object of a kind and parks it as free. The enemy keeps the address of info, so the
// caller must pass an element of the size lists and not a temporary copy. The gauge is a child
// placed 0.6 below the enemy's centre, so it travels with it.
GameObject* EnemyManager::InstantiateEnemy(const EnemyInfo& info) {
    GameObject* obj = engine::instantiate(info.getPrefab(), {}, 0, mp_EnemyPooler);
    if (!obj) return nullptr;
    if (Enemy* enemy = obj->getComponent<Enemy>()) {
        enemy->mp_EnemyInfo = &info;
        enemy->setGauge(engine::instantiate(mp_Gauge, obj->transformPoint({0, -0.6f}), 0, obj));
    }
    // Known to its pool once, here; every return after a death only marks it free again.
    mdic_EnemyPooler[info.mn_Index].addList(obj);
    addEnemyPooler(info.mn_Index, obj);
    return obj;
}

// Marks the object free under its kind's index. The index must be the one it was registered with
// in InstantiateEnemy, or it would be handed out as another kind.
void EnemyManager::addEnemyPooler(int nIndex, GameObject* obj) {
    if (!obj) return;
    mdic_EnemyPooler[nIndex].complete(obj);
}

GameObject* EnemyManager::getEnemyPooler(int nIndex) {
    // Looked up with find, since indexing the map would add an empty pool for an unknown index.
    auto it = mdic_EnemyPooler.find(nIndex);
    return it == mdic_EnemyPooler.end() ? nullptr : it->second.getObject();
}

GameObject* EnemyManager::container(ENEMYSIZE size) const {
    switch (size) {
    case ENEMYSIZE_SMALL: return mp_Enemys_Small;
    case ENEMYSIZE_MEDIUM: return mp_Enemys_Medium;
    case ENEMYSIZE_LARGE: return mp_Enemys_Large;
    }
    // Reached only by a value outside the enum; makeEnemy and countEnemy both handle the null.
    return nullptr;
}

const std::vector<EnemyInfo>* EnemyManager::infos(ENEMYSIZE size) const {
    switch (size) {
    case ENEMYSIZE_SMALL: return &mlst_EnemyInfo_Small;
    case ENEMYSIZE_MEDIUM: return &mlst_EnemyInfo_Medium;
    case ENEMYSIZE_LARGE: return &mlst_EnemyInfo_Large;
    }
    return nullptr;
}

// An enemy counts from the moment makeEnemy moves it under the container, even while it is still
// switched off for its arrival effect.
int EnemyManager::countEnemy(ENEMYSIZE size) const {
    GameObject* c = container(size);
    return c ? c->childCount() : 0;
}

// Returns null when the size has no kinds or no container, or when no draw finds a free object. It
// does not test the point or the size cap; callers do that beforehand.
GameObject* EnemyManager::makeEnemy(ENEMYSIZE size, int nRatingScore, float x, float y) {
    const std::vector<EnemyInfo>* list = infos(size);
    GameObject* parent = container(size);
    if (!list || list->empty() || !parent) return nullptr;
    const EnemyInfo* info = nullptr;
    GameObject* obj = nullptr;
    for (int i = 0; i < kMakeAttempts && !obj; ++i) {
        // Every row of the size can be drawn.
        info = &(*list)[size_t(engine::Random::range(0, int(list->size())))];
        obj = getEnemyPooler(info->mn_Index);
    }
    if (!obj) return nullptr;

    obj->setParent(parent);
    obj->setPosition({x, y});
    Enemy* enemy = obj->getComponent<Enemy>();
    if (enemy) {
        enemy->setEnemy(info, nRatingScore);
        enemy->m_EnemySize = size;
        // A reused body must not carry the drift it died with.
        if (enemy->mp_RigidBody) {
            enemy->mp_RigidBody->setVelocity({});
            enemy->mp_RigidBody->setAngularVelocity(0);
        }
    }

    UnitManager* units = UnitManager::getInstance();
    // An enemy arriving out of view gets neither effect nor delay. The same holds when no effect
    // object is available, so an enemy is never switched off without an effect to cover it.
    if (ScreenCheck::isOnScreen({x, y}) && units) {
        if (GameObject* effect = units->getInEffectObject()) {
            effect->setPosition({x, y});
            effect->setLocalScale(obj->localScale());
            if (auto* particles = effect->getComponent<engine::ParticleSystem>()) {
                // The effect object may still hold particles from an earlier arrival, so it is
                // emptied before it plays again.
                particles->clear();
                particles->play();
            }
            if (auto* remover = effect->getComponent<ParticleRemover>()) remover->StartImmidiately();
            // The enemy switches itself on, so that a return to its pool can call that off.
            if (enemy) enemy->appearAfter(kAppearDelay);
        }
    }
    return obj;
}

// Places the opening wave through one generator per enemy, each making a single enemy with no
// delay or gap. The counters are zeroed afterwards because RegenEnemy reads the same ones and
// would otherwise make the wave a second time.
void EnemyManager::makeStart() {
    mn_EnemyStartRegenCount_S = 100;
    mn_EnemyStartRegenCount_M = 70;
    mn_EnemyStartRegenCount_L = 0;
    const int level = GameData::getInstance().getLevel();
    auto wave = [&](ENEMYSIZE size, int count) {
        for (int i = 0; i < count; ++i) {
            Vec2 p = getMakePosition();
            if (EnemyGenerator* generator = makeEnemyGenerator())
                generator->generate(ENEMYGENERATOR_TYPE_NORMAL, -1, level, size, 1, p.x, p.y, 0, 0);
        }
    };
    wave(ENEMYSIZE_SMALL, mn_EnemyStartRegenCount_S);
    wave(ENEMYSIZE_MEDIUM, mn_EnemyStartRegenCount_M);
    wave(ENEMYSIZE_LARGE, mn_EnemyStartRegenCount_L);
    mn_EnemyStartRegenCount_S = 0;
    mn_EnemyStartRegenCount_M = 0;
    mn_EnemyStartRegenCount_L = 0;
}

void EnemyManager::update() {
    // Parked pickups wait out of play: in play is what a battle without pools would hold.
    mn_PeakObjects = std::max(mn_PeakObjects, world().objectCount() - world().parkedObjectCount());
    // A time scale of zero is a paused game, in which no replacements arrive.
    if (GameData::getInstance().m_GameMode == GAMEMODE_NORMAL && engine::Time::timeScale() != 0) RegenEnemy();
}

// Makes at most one small and one medium enemy per call, which spreads a burst of deaths over
// several frames. A pending count is used up even when the size is at its cap: with 200 small
// alive and 5 pending, five calls bring the count to zero and add nobody.
void EnemyManager::RegenEnemy() {
    const int level = GameData::getInstance().getLevel();
    if (mn_EnemyStartRegenCount_S > 0) {
        if (countEnemy(ENEMYSIZE_SMALL) < mn_Enemy_Max_S) {
            Vec2 p = getMakePosition();
            makeEnemy(ENEMYSIZE_SMALL, level, p.x, p.y);
        }
        --mn_EnemyStartRegenCount_S;
    }
    if (mn_EnemyStartRegenCount_M > 0) {
        if (countEnemy(ENEMYSIZE_MEDIUM) < mn_Enemy_Max_M) {
            Vec2 p = getMakePosition();
            makeEnemy(ENEMYSIZE_MEDIUM, level, p.x, p.y);
        }
        --mn_EnemyStartRegenCount_M;
    }
    // Large enemies come only from MakeBoss, so replacements counted for them are dropped.
    mn_EnemyStartRegenCount_L = 0;
}

// Bosses take their strength from the boss level, not the player's level. Null means the cap is
// reached or nothing could be made.
GameObject* EnemyManager::MakeBoss() {
    if (countEnemy(ENEMYSIZE_LARGE) >= mn_Enemy_Max_L) return nullptr;
    Vec2 p = getMakePosition();
    return makeEnemy(ENEMYSIZE_LARGE, GameData::getInstance().getBossLevel(), p.x, p.y);
}

// Picks a random point inside the map less its border, here -15 to 15 on both axes. If all 30
// tries are occupied the last one is returned anyway, so a caller always gets a point but not
// always a free one.
Vec2 EnemyManager::getMakePosition() {
    const float minX = float(mn_MapMinX + mn_MapBorder), maxX = float(mn_MapMaxX - mn_MapBorder);
    const float minY = float(mn_MapMinY + mn_MapBorder), maxY = float(mn_MapMaxY - mn_MapBorder);
    Vec2 p;
    for (int i = 0; i < kPositionAttempts; ++i) {
        p = {engine::Random::range(minX, maxX), engine::Random::range(minY, maxY)};
        if (canCheckMake(p.x, p.y)) return p;
    }
    return p;
}

// Tests the single point, not the room a whole body needs around it.
bool EnemyManager::canCheckMake(float x, float y) const {
    return !engine::PhysicsWorld::of(world()).overlapPoint({x, y}, kOccupied);
}

EnemyGenerator* EnemyManager::makeEnemyGenerator() {
    GameObject* obj = engine::instantiate(mp_EnemyGenerator, {}, 0, mp_Enemys_Generators);
    return obj ? obj->getComponent<EnemyGenerator>() : nullptr;
}

void EnemyManager::addEnemyRegenCount(ENEMYSIZE size) {
    switch (size) {
    case ENEMYSIZE_SMALL: ++mn_EnemyStartRegenCount_S; break;
    case ENEMYSIZE_MEDIUM: ++mn_EnemyStartRegenCount_M; break;
    case ENEMYSIZE_LARGE: ++mn_EnemyStartRegenCount_L; break;
    }
}

void EnemyManager::clear() {
    std::vector<GameObject*> live;
    for (GameObject* c : {mp_Enemys_Large, mp_Enemys_Medium, mp_Enemys_Small}) {
        if (!c) continue;
        // The children are copied first, so that enemies leaving the container for their pool
        // cannot disturb the loop.
        live.assign(c->children().begin(), c->children().end());
        for (GameObject* obj : live)
            if (Enemy* enemy = obj->getComponent<Enemy>()) enemy->addEnemyPooler();
    }
}
