#pragma once
#include <string>
#include <vector>

// Registers the cannon templates the cannon table names. A cannon is a round base with one or more
// barrels; each barrel is a child "Bullet" whose child "BulletPosition" is the muzzle.
class CannonPrefabs {
public:
    static const std::vector<std::string>& names();
    static void add();
};
