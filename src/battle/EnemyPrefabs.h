#pragma once
#include <string>
#include <vector>

// Registers the enemy templates "Enemy_0" … "Enemy_9" (the table's template numbers), the enemy
// hit-point gauge, the spawner and the off-screen boss marker. Small, medium and boss kinds differ in shape and colour; the
// table gives each its size.
class EnemyPrefabs {
public:
    static constexpr int kKinds = 10;
    static std::vector<std::string> names();
    static void add();
};
