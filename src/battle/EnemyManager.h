#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/EnemyInfo.h"
#include "battle/EnemyPrefabs.h"
#include "battle/ObjectPooler.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

class EnemyGenerator;

// The enemy side of a normal battle: the catalogue of "Datas/qark_enemy", a pool of ready objects
// per kind (all made when the manager is made), the start wave, one replacement for every death,
// and the boss when the scene asks for one.
class EnemyManager : public engine::Component {
public:
    static EnemyManager* getInstance();

    std::vector<std::string> mPrefab_Enemys = EnemyPrefabs::names();
    std::string mp_Gauge = "EnemyGauge";
    std::string mp_EnemyGenerator = "EnemyGenerator";
    engine::GameObject* mp_Enemys_Small = nullptr;
    engine::GameObject* mp_Enemys_Medium = nullptr;
    engine::GameObject* mp_Enemys_Large = nullptr;
    engine::GameObject* mp_Enemys_Generators = nullptr;
    engine::GameObject* mp_EnemyPooler = nullptr;
    std::vector<EnemyInfo> mlst_EnemyInfo_Small;
    std::vector<EnemyInfo> mlst_EnemyInfo_Medium;
    std::vector<EnemyInfo> mlst_EnemyInfo_Large;
    std::unordered_map<int, ObjectPooler> mdic_EnemyPooler;

    const int mn_Enemy_Max_S = 200;
    const int mn_Enemy_Max_M = 100;
    const int mn_Enemy_Max_L = 5;
    int mn_EnemyStartRegenCount_S = 100;
    int mn_EnemyStartRegenCount_M = 70;
    int mn_EnemyStartRegenCount_L = 5;
    const int mn_MapBorder = 10;
    const int mn_MapMinX = -25;
    const int mn_MapMinY = -25;
    const int mn_MapMaxX = 25;
    const int mn_MapMaxY = 25;
    static constexpr int kPoolSmall = 30;
    static constexpr int kPoolMedium = 20;
    static constexpr int kPoolLarge = 5;

    // Enemies killed by the player's base in this battle, and the most objects the world held in play.
    int mn_KillCount = 0;
    size_t mn_PeakObjects = 0;

    // The catalogue, pools and containers are made here; a scene sets the template names first.
    void build();
    void load();
    void makeStart();
    void RegenEnemy();
    engine::GameObject* MakeBoss();
    engine::Vec2 getMakePosition();
    bool canCheckMake(float x, float y) const;
    EnemyGenerator* makeEnemyGenerator();
    engine::GameObject* InstantiateEnemy(const EnemyInfo& info);
    engine::GameObject* makeEnemy(ENEMYSIZE size, int nRatingScore, float x, float y);
    engine::GameObject* getEnemyPooler(int nIndex);
    void addEnemyPooler(int nIndex, engine::GameObject* obj);
    void addEnemyRegenCount(ENEMYSIZE size);
    void clear();
    // Live enemies of a size: the children of its container.
    int countEnemy(ENEMYSIZE size) const;

    void awake() override;
    void update() override;
    void onDestroy() override;
    // A run's summary line reports the battle: kills, gold, level, experience, peak objects.
    void onApplicationQuit() override;

private:
    engine::GameObject* container(ENEMYSIZE size) const;
    const std::vector<EnemyInfo>* infos(ENEMYSIZE size) const;
    engine::GameObject* makeContainer(const char* name, engine::GameObject* parent);
    bool mbln_Built = false;
};
