#pragma once
#include "engine/physics/LayerCollisionMatrix.h"

// Which layers of the battle meet: bases and enemies push each other, bullets hit the other sides,
// radars see what they watch, items meet the player and the magnet, walls hold bases and enemies.
// Nothing else meets; the view edges are only aimed at by rays, which ignore these rules.
class BattleLayers {
public:
    static void apply(engine::LayerCollisionMatrix& matrix);
};
