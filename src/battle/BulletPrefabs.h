#pragma once

// Registers the bullet templates (named as UnitManager::bulletTemplateNames()) and the homing
// bullets' search circle. Each kind looks different: shape, colour and size.
class BulletPrefabs {
public:
    static void add();
};
