#include "battle/Unit.h"
#include "battle/UnitSubBlock.h"
#include "engine/GameObject.h"

using engine::GameObject;
using engine::Vec2;

void Unit::addBlock(GameObject* block) {
    block->setParent(gameObject(), false);
    if (auto* sub = block->getComponent<UnitSubBlock>()) sub->mpt_Unit = this;
    mlst_SubBlocks.emplace_back(block);
}

void Unit::resetPosition() {
    Vec2 sum;
    int n = 0;
    for (GameObject* child : gameObject()->children()) {
        if (child->name() == "Rader") continue;
        auto* block = child->getComponent<UnitSubBlock>();
        if (!block || block->getHP() <= 0) continue;
        sum += child->localPosition();
        ++n;
    }
    if (n == 0) return;
    Vec2 mean = sum / float(n);
    for (GameObject* child : gameObject()->children()) {
        if (child->name() == "Rader") continue;
        auto* block = child->getComponent<UnitSubBlock>();
        if (!block || block->getHP() <= 0) continue;
        child->setLocalPosition(child->localPosition() - mean);
    }
}
