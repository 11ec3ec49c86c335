#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "battle/Cannon.h"
#include "battle/Unit.h"
#include "shared/UnitLayout.h"
#include "battle/UnitSubBlock.h"
#include "core/Saturating.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "progression/SkinGroup.h"

namespace {

// Bullet pictures of a cannon are drawn over the block, and see-through over a skin.
void styleBullets(engine::GameObject* cannon, bool blnUseSkin) {
    for (engine::GameObject* child : cannon->children()) {
        if (child->name() == "Bullet")
            if (engine::GameObject* image = child->find("Image"))
                if (auto* sprite = image->getComponent<engine::SpriteRenderer>()) {
                    sprite->setSortingOrder(30);
                    if (blnUseSkin) sprite->setColor({1, 1, 1, 0.5f});
                }
        styleBullets(child, blnUseSkin);
    }
}

int clampHP(int64_t hp) { return saturatingNarrow<int32_t>(std::max<int64_t>(hp, 0)); }

// h + ceil(h * percent / 100) in single precision, held to the 64-bit range.
int64_t withPercent(int64_t h, int64_t percent) {
    return addSaturated(h, saturatingCast<int64_t>(std::ceil(float(percent) * float(h) / 100.0f)));
}

// The cannon template of the row, mounted at the block's centre. A row whose template is not
// registered mounts nothing; the block still has its hit points.
Cannon* mountCannon(UnitSubBlock& block, CannonInfo& row, bool blnUseSkin) {
    const std::string* prefab = row.getPrefab();
    if (!prefab) return nullptr;
    engine::GameObject* object = engine::instantiate(*prefab, {}, 0, block.gameObject());
    if (!object) return nullptr;
    object->setLocalPosition({});
    object->setLocalRotation(0);
    object->setLocalScale({1, 1});
    styleBullets(object, blnUseSkin);
    block.mpt_Cannon = object;
    Cannon* cannon = object->getComponent<Cannon>();
    if (cannon) {
        cannon->mpt_Info = &row;
        cannon->mpt_Unit = block.mpt_Unit;
    }
    return cannon;
}

}  // namespace

bool UnitSubBlock::setLevel(int nSlotIndex, int nLevel, bool blnUseSkin) {
    CannonManager& manager = CannonManager::getInstance();
    const CannonSlot* slot = manager.getCannonSlot(nSlotIndex);
    CannonInfoGroup* group = slot ? manager.getCannonGroup(slot->mn_CannonGroupIndex) : nullptr;
    if (!group || group->count() == 0) return false;
    CannonInfo* row = group->get(std::clamp(nLevel, 0, group->count() - 1));
    mountCannon(*this, *row, blnUseSkin);
    setHPMax(row->mn_HP);
    setHP(row->mn_HP);
    return true;
}

bool UnitSubBlock::setOption(const UnitLayoutOption& option, int nVersion, bool blnUseSkin) {
    CannonManager& manager = CannonManager::getInstance();
    CannonInfo* row = manager.getCannonInfo(option.mn_CannonGroup, 0);
    if (!row) return false;
    Cannon* cannon = mountCannon(*this, *row, nVersion >= 3 && blnUseSkin);

    // The cannon's option abilities by type; rows that no longer exist add nothing.
    std::array<int64_t, ABILITYTYPE_MAX> abilities{};
    for (const auto& [index, value] : option.mlst_Abilities)
        if (const CannonOptionAbilityItem* item = manager.getCannonOptionAbilityItem(index))
            if (item->mn_Type >= 0 && item->mn_Type < ABILITYTYPE_MAX) {
                abilities[size_t(item->mn_Type)] = addSaturated<int64_t>(abilities[size_t(item->mn_Type)], value);
                if (cannon) cannon->addAbilityInfo(item->mn_Type, value);
            }

    const int64_t h = int64_t(row->mn_HP) + (nVersion >= 2 ? option.mn_HPAdd : 0);
    int64_t hp = withPercent(h, abilities[ABILITYTYPE_MORE_HP]);
    if (nVersion >= 3) {
        mn_AttackUp = option.mn_AttackAdd;
        if (cannon) cannon->mn_AttackUp = option.mn_AttackAdd;
        if (const Unit* unit = mpt_Unit.get()) hp = addSaturated<int64_t>(hp, unit->getSkinAbility(SKINABILITYTYPE_MORE_HP));
    }
    setHPMax(clampHP(hp));
    setHP(clampHP(hp));
    return true;
}

void UnitSubBlock::apply(engine::Layer layer) {
    gameObject()->setLayerRecursively(layer);
    // An intruder's blocks glow in the colour of its name, so that a hostile base is told apart at once.
    if (layer == engine::Layer::OTHERPLAYER)
        if (auto* look = gameObject()->getComponent<engine::SpriteRenderer>()) look->setColor(engine::Color::rgb(0xE8897A));
    gameObject()->setLocalScale({mf_Scale, mf_Scale});
    if (engine::GameObject* background = gameObject()->find("Background")) background->setActive(mbln_UnitBackground);
}
