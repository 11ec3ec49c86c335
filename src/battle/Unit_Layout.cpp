/*
 * Turns a layout into the blocks of a unit, hangs them on the unit's game object in hexagon rings
 * and centres them there. The text form is parsed and handed to the overload that builds, which
 * works out the skin first, then mounts the blocks, then sets the remodeling and artefact values.
 * The blocks are reachable both as children of the game object and as handles in mlst_SubBlocks,
 * and methods here walk one or the other. Hit points survive a rebuild through mdic_UnitSave, so
 * setUnitSave has to run before clearBlock empties the list, and setUnitLoad after the new blocks
 * are mounted.
 */
#include <algorithm>
#include <map>

#include "battle/Rader.h"
#include "battle/Unit.h"
#include "shared/UnitLayout.h"
#include "battle/UnitManager.h"
#include "battle/UnitSubBlock.h"
#include "engine/GameObject.h"
#include "shared/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonManager.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/SkinManager.h"

using engine::GameObject;
using engine::Layer;
using engine::Vec2;

namespace {

constexpr const char* kBlockTemplate = "UnitSubBlock";

// The six corners of the hexagon ring of blocks, from upper left clockwise.
constexpr Vec2 kCorners[6] = {{-0.433f, 0.749978f}, {0.433f, 0.749978f},   {0.866f, 0.0f},
                              {0.433f, -0.749978f}, {-0.433f, -0.749978f}, {-0.866f, 0.0f}};

// Track 2, number 11 gives 2011; keys stay distinct while numbers are below 1000. The skin map
// uses a factor of 100 instead, so the two kinds of key cannot be mixed.
int saveKey(const UnitSubBlock& block) { return block.mn_Track * 1000 + block.mn_Number; }

// A child marked for destruction can still be listed under its parent, so it is ruled out here as
// well as the Rader child.
bool isBlockChild(const GameObject* child) { return child->name() != "Rader" && !child->isDestroying(); }

// The skin values of the worn skin, from the blocks the layout says are owned; the owned blocks the
// skin has, by key track * 100 + number, to be drawn on the base.
std::map<int32_t, const SkinItem*> applySkin(const UnitLayoutSkin& skin,
                                             std::array<SVInt, Unit::kSkinCount>& values) {
    // Cleared before the group is looked up, so an unknown group leaves zeros and not the values
    // of an earlier skin.
    for (SVInt& v : values) v.set(0);
    std::map<int32_t, const SkinItem*> owned;
    const SkinGroup* group = SkinManager::getInstance().getItem(skin.mn_GroupIndex);
    if (!group) return owned;  // no skin, or one this game does not have
    // Key 203 means track 2, number 3. Entries marked as not owned, and keys the group has no item
    // for, are left out and so do not raise the ability value below.
    for (const auto& [key, have] : skin.mlst_Blocks)
        if (const SkinItem* item = have ? group->getItem(key / 100, key % 100) : nullptr)
            owned.emplace(key, item);
    // As size_t a negative type becomes a huge number, so the single comparison below rejects both
    // ends.
    const auto type = size_t(group->mn_AbilityType);
    if (type < values.size())
        values[type].set(values[type].get() + group->getCalcAbilityValue(int32_t(owned.size())));
    return owned;
}

// The skin block's picture over the block; false when it has none.
bool wearSkin(GameObject* block, const SkinItem& piece) {
    const std::string* prefab = piece.getPrefab();
    GameObject* look = prefab ? engine::instantiate(*prefab, {}, 0, block) : nullptr;
    if (!look) return false;  // a block without a picture keeps the plain look
    look->setLocalPosition({});
    look->setLocalScale({0.95f, 0.95f});
    return true;
}

}  // namespace

// Ring nLine holds 6 * nLine blocks: the quotient picks a corner, the remainder walks along the
// edge to the next one. For nLine 2, nNumber 3 this is corner 1 and corner 2 with weight 1 each,
// so (1.299, 0.749978). Track 0 is the centre, and numbers past the end of the ring start round
// again.
Vec2 Unit::getSubBlockPosition(int nLine, int nNumber) {
    if (nLine <= 0 || nNumber < 0) return {};
    const int i = (nNumber / nLine) % 6;
    const int q = nNumber % nLine;
    return kCorners[i] * float(nLine - q) + kCorners[(i + 1) % 6] * float(q);
}

// The double remainder also brings negative indexes into range: -1 becomes 5, the left corner.
Vec2 Unit::getSubBlockRotation(int nIndex) { return kCorners[((nIndex % 6) + 6) % 6]; }

void Unit::makeString(std::string_view value) {
    const UnitLayout layout = UnitLayout::parse(value);
    if (layout.mn_Version == 0) engine::logWarn("Unit: a layout string of no known version builds nothing");
    makeString(layout);
}

// Adds to the blocks already there and clears none of them. With version 0 only calcAbility runs.
void Unit::makeString(const UnitLayout& layout) {
    if (layout.mn_Version != 0) {
        std::map<int32_t, const SkinItem*> skin;
        // Needed before the loop, where each block looks up its own skin piece.
        if (layout.m_Skin) skin = applySkin(*layout.m_Skin, mpt_SkinValues);

        gameObject()->setLocalRotation(0);
        CannonManager& manager = CannonManager::getInstance();
        for (const UnitLayoutSlot& entry : layout.mlst_Slots) {
            if (!entry.makesBlock()) continue;
            const CannonSlot* slot = manager.getCannonSlot(entry.mn_SlotIndex);
            if (!slot) continue;  // a slot this game does not have
            UnitManager* units = UnitManager::getInstance();
            GameObject* object = units ? units->MakeUnitBlock() : engine::instantiate(kBlockTemplate);
            auto* block = object ? object->getComponent<UnitSubBlock>() : nullptr;
            // Without a block component the loop ends instead of trying the next slot, but the
            // steps after it still run for the blocks already made.
            if (!block) {
                if (object) world().destroy(object);
                engine::logError("Unit: no block template; the base stays without blocks");
                break;
            }
            // Comes before the mounting, so that the block knows its unit by then. It also makes
            // this block the last list entry, which the pop_back below relies on.
            addBlock(object);
            object->setLocalPosition(getSubBlockPosition(slot->mn_Track, slot->mn_SubIndex));
            block->mn_Track = slot->mn_Track;
            block->mn_Number = slot->mn_SubIndex;
            const auto piece = skin.find(slot->mn_Track * 100 + slot->mn_SubIndex);
            const bool skinned = piece != skin.end() && wearSkin(object, *piece->second);
            // An entry of any type other than kMainCannon must carry m_Option, which is
            // dereferenced here.
            const bool mounted = entry.mn_CannonType == UnitLayoutSlot::kMainCannon
                                     ? block->setLevel(entry.mn_SlotIndex, entry.mn_Level, skinned)
                                     : block->setOption(*entry.m_Option, layout.mn_Version, skinned);
            if (!mounted) {
                // A cannon kind the tables no longer have: no block rather than one without hit points.
                mlst_SubBlocks.pop_back();
                world().destroy(object);
            }
        }

        if (layout.mlst_RemodelingLevels) {
            const auto& levels = *layout.mlst_RemodelingLevels;
            // Levels are held to 0..mn_LevelMax - 1: with a maximum of 10, a stored 12 reads value
            // 9. The inner max keeps the upper bound of the clamp from dropping below the lower
            // one.
            for (size_t i = 0; i < std::min(levels.size(), mpt_RemodelingValues.size()); ++i)
                if (CannonRemodelingInfo* line = manager.getRemodelingInfo(int32_t(i)))
                    mpt_RemodelingValues[i].set(line->getValue(std::clamp(levels[i], 0, std::max(line->mn_LevelMax - 1, 0))));
        }
        if (layout.mlst_ArtefactLevels) {
            const auto& levels = *layout.mlst_ArtefactLevels;
            // Here the maximum itself is a valid level: with a maximum of 10, a stored 12 reads
            // value 10.
            for (size_t i = 0; i < std::min(levels.size(), mpt_ArtefactValues.size()); ++i)
                if (const CannonArtefactInfo* artefact = manager.getArtefact(int32_t(i)))
                    mpt_ArtefactValues[i].set(artefact->getValue(std::clamp(levels[i], 0, artefact->mn_LevelMax)));
        }
        // Centring counts blocks with hit points only, so it has to wait until they are mounted.
        resetPosition();
    }
    calcAbility();
}

// Takes the side from the game object's layer, so the layer must be set before this call. On
// layers other than the two player ones only the blocks are updated.
void Unit::apply() {
    const Layer layer = gameObject()->layer();
    for (const auto& handle : mlst_SubBlocks)
        if (GameObject* object = handle.get())
            if (auto* block = object->getComponent<UnitSubBlock>()) block->apply(layer);
    GameObject* rader = gameObject()->find("Rader");
    if (!rader || (layer != Layer::PLAYER && layer != Layer::OTHERPLAYER)) return;
    const bool player = layer == Layer::PLAYER;
    rader->setLayer(player ? Layer::RADER_PLAYER : Layer::RADER_OTHERPLAYER);
    auto* radar = rader->getComponent<Rader>();
    if (!radar) radar = rader->addComponent<Rader>();
    // Built up from zero, so that a repeated call after a change of side does not keep the former
    // opponent's layer.
    radar->mn_RaderMask = 0;
    radar->addRaderMask(Layer::ENEMY);
    radar->addRaderMask(player ? Layer::OTHERPLAYER : Layer::PLAYER);
    radar->mobj_Receiver = gameObject();
}

void Unit::addBlock(GameObject* block) {
    block->setLocalRotation(0);
    block->setParent(gameObject(), false);
    block->setRotation(gameObject()->rotation());
    if (auto* sub = block->getComponent<UnitSubBlock>()) sub->mpt_Unit = this;
    mlst_SubBlocks.emplace_back(block);
}

// Goes by the children and not by the list, so children that were never listed are destroyed too.
void Unit::clearBlock() {
    for (GameObject* child : gameObject()->children())
        if (child->name() != "Rader") world().destroy(child);
    mlst_SubBlocks.clear();
}

// Shifts the living blocks so that their mean lies at the origin: blocks at x 0 and 0.866 move to
// -0.433 and 0.433. The mean is complete before the first block moves.
void Unit::resetPosition() {
    Vec2 sum;
    int n = 0;
    auto live = [](GameObject* child) {
        const auto* block = child->getComponent<UnitSubBlock>();
        return isBlockChild(child) && block && block->getHP() > 0;
    };
    for (GameObject* child : gameObject()->children())
        if (live(child)) {
            sum += child->localPosition();
            ++n;
        }
    // Also avoids the division by zero.
    if (n == 0) return;
    const Vec2 mean = sum / float(n);
    for (GameObject* child : gameObject()->children())
        if (live(child)) child->setLocalPosition(child->localPosition() - mean);
}

void Unit::setUnitSave() {
    for (const auto& handle : mlst_SubBlocks)
        if (GameObject* object = handle.get())
            if (const auto* block = object->getComponent<UnitSubBlock>())
                mdic_UnitSave[saveKey(*block)].msv_HP.set(block->getHP());
}

void Unit::setUnitLoad() {
    for (const auto& handle : mlst_SubBlocks) {
        GameObject* object = handle.get();
        auto* block = object ? object->getComponent<UnitSubBlock>() : nullptr;
        if (!block) continue;
        // A block without a saved entry keeps the hit points it was mounted with.
        const auto saved = mdic_UnitSave.find(saveKey(*block));
        if (saved == mdic_UnitSave.end()) continue;
        // The rebuilt block may have a lower maximum: 500 saved against a maximum of 300 gives
        // 300.
        block->setHP(std::clamp(saved->second.msv_HP.get(), 0, block->getHPMax()));
        block->refreshGauge();
        // A dead block is only switched off and stays in the list, so the next setUnitSave records
        // its zero again.
        if (block->getHP() == 0) object->setActive(false);
    }
}
