#pragma once
// What the battle benchmarks share: the world's set-up, and the player's base they fight with — 19
// hexagon blocks in three rings (1 + 6 + 12), each a trigger on the base's body, optionally each carrying
// a cannon of the given row.

#include "battle/BattleLayers.h"
#include "battle/Cannon.h"
#include "battle/Unit.h"
#include "battle/UnitSubBlock.h"
#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace bench {

// A battle world on a fresh player state, stepped by `clock` in fixed steps of `step`, seeded alike
// every run, with the battle's layer rules.
inline void startBattleWorld(engine::World& world, engine::SteppedClock& clock, float step) {
    using namespace engine;
    Time::reset();
    Time::useClock(clock);
    Time::setFixedDeltaTime(step);
    Random::seed(1);
    GameData::getInstance() = GameData();
    BattleLayers::apply(PhysicsWorld::of(world).layerCollisionMatrix());
}

inline Unit* makeHexBase(engine::World& world, int nHP, CannonInfo* cannonRow = nullptr) {
    using namespace engine;
    GameObject* base = world.create("PlayerUnit");
    base->setTag("Player");
    base->addComponent<Rigidbody>()->setLinearDrag(1);
    Unit* unit = base->addComponent<Unit>();
    unit->setSide(UNITSIDE_PLAYER);
    for (int ring = 0; ring <= 2; ++ring)
        for (int i = 0; i < (ring == 0 ? 1 : 6 * ring); ++i) {
            GameObject* b = world.create("UnitSubBlock");
            b->setLayer(Layer::PLAYER);
            unit->addBlock(b);
            b->setLocalPosition(
                Vec2{0, 0.866f * float(ring)}.rotated(360.0f * float(i) / float(6 * ring + (ring == 0))));
            b->addComponent<CircleCollider>(0.45f)->setIsTrigger(true);
            auto* block = b->addComponent<UnitSubBlock>();
            block->setHPMax(nHP);
            block->setHP(nHP);
            if (!cannonRow) continue;
            GameObject* gun = instantiate("Cannon_Rapid", b->position(), 0, b);
            Cannon* cannon = gun->getComponent<Cannon>();
            cannon->mpt_Info = cannonRow;
            cannon->mpt_Unit = unit;
        }
    return unit;
}

}  // namespace bench
