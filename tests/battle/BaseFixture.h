#pragma once
#include <vector>

#include "BattleFixture.h"
#include "battle/Unit.h"
#include "battle/UnitSubBlock.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "progression/CannonManager.h"
#include "support/Tutorials.h"

// A battle world with fresh player state, and bases of hexagon blocks made on demand.
class BaseFixture : public BattleFixture {
protected:
    BaseFixture() {
        GameData::getInstance() = GameData();
        CannonManager::getInstance().load();  // the cannons bought and mounted are the player's too
        markTutorialsSeen();
    }
    ~BaseFixture() override { GameData::getInstance() = GameData(); }

    // A base on the side's layer with one block (10 HP) at each local position; every block has an
    // "engine" flame and an "Effect_Overhit" glow, both off.
    Unit* makeBase(UNITSIDE side, const std::vector<engine::Vec2>& blocks, int hp = 10) {
        engine::GameObject* o = world.create("Unit");
        o->addComponent<engine::Rigidbody>()->setGravityScale(0);
        Unit* unit = o->addComponent<Unit>();
        unit->setSide(side);
        for (engine::Vec2 p : blocks) {
            engine::GameObject* b = world.create("UnitSubBlock");
            b->setLayer(o->layer());
            b->setLocalPosition(p);
            b->addComponent<engine::CircleCollider>(0.5f);
            auto* block = b->addComponent<UnitSubBlock>();
            block->setHPMax(hp);
            block->setHP(hp);
            world.create("engine", b)->setActive(false);
            world.create("Effect_Overhit", b)->setActive(false);
            unit->addBlock(b);
            b->setLocalPosition(p);
        }
        return unit;
    }
    UnitSubBlock* block(Unit* unit, size_t i) { return unit->mlst_SubBlocks[i]->getComponent<UnitSubBlock>(); }
    bool shows(Unit* unit, size_t i, const char* child) {
        return unit->mlst_SubBlocks[i]->find(child)->activeSelf();
    }
};
