/*
 * Holds the skin tables and the player's state on them: which skins are shown, which one is worn
 * and which blocks are owned. Loading attaches each block to its skin and keeps the untouched
 * state as the default save; restoring a save first resets to that state and then applies the
 * text. Skins are addressed by their position in the list, and -1 means none is worn. Buying draws
 * unowned blocks by weight and marks them owned, while adding skins to the shown list is a
 * separate step driven by an owned count.
 */
#include "progression/SkinManager.h"

#include <algorithm>

#include "battle/TavMath.h"
#include "shared/UnitLayout.h"
#include "shared/DataLoader.h"
#include "shared/TavSave.h"
#include "shared/Log.h"
#include "progression/SkinPrefabs.h"
#include "util/TavText.h"

SkinManager& SkinManager::getInstance() {
    static SkinManager instance;
    return instance;
}

SkinManager::SkinManager() {
    load();
}

// The skins have to be read before the blocks, because a block finds its skin by position. The
// default save is taken last, after the reset, so it holds no worn skin, no owned blocks and just
// the skins whose open count is 0.
void SkinManager::load() {
    clear();
    SkinPrefabs::add();
    DataLoader::readTable("Datas/qark_skinlist", mlst_Skins);
    std::vector<SkinItem> blocks;
    DataLoader::readTable("Datas/qark_skindata", blocks);
    for (SkinItem& block : blocks) {
        SkinGroup* group = getItem(block.mn_Type);
        if (!group) {
            engine::logError(
                engine::format("Datas/qark_skindata: block {} names skin {}, which does not exist",
                               block.mn_Index, block.mn_Type));
            continue;
        }
        // The block's mn_Type is a skin's position, but the group's mn_Type is a picture set, so
        // the group's is passed. This has to come before addItem, which stores a copy of the
        // block.
        block.setPrefab(group->mn_Type);
        group->addItem(block);
    }
    resetSkin();
    mstr_Default = getSaveString();
}

void SkinManager::clear() {
    mlst_Open.clear();
    mlst_Skins.clear();
    msv_Use.set(-1);
}

void SkinManager::resetSkin() {
    mlst_Open.clear();
    for (SkinGroup& group : mlst_Skins) {
        if (group.mn_OpenCount == 0) mlst_Open.push_back(group.mn_Index);
        for (auto& [key, block] : group.mdic_Items) block.setHave(false);
    }
    msv_Use.set(-1);
}

SkinGroup* SkinManager::getItem(int32_t n) {
    return n >= 0 && n < getCount() ? &mlst_Skins[static_cast<size_t>(n)] : nullptr;
}

// A position outside the list takes the skin off instead of being stored.
void SkinManager::setUse(int32_t n) {
    msv_Use.set(getItem(n) ? n : -1);
}

SkinItem* SkinManager::getUseSlot(int32_t nTrack, int32_t nNumber) {
    SkinGroup* group = getUseGroup();
    return group ? group->getItem(nTrack, nNumber) : nullptr;
}

const std::string* SkinManager::getUseSlotPrefab(int32_t nTrack, int32_t nNumber) {
    const SkinItem* block = getUseSlot(nTrack, nNumber);
    return block ? block->getPrefab() : nullptr;
}

engine::GameObject* SkinManager::getUseSlotUIPrefab(int32_t nLayer, int32_t nTrack, int32_t nNumber,
                                                    bool blnHaveOnly) {
    const SkinItem* block = getUseSlot(nTrack, nNumber);
    if (!block || (blnHaveOnly && !block->getHave())) return nullptr;
    return block->getUIPicture(nLayer);
}

int32_t SkinManager::getHaveCount() const {
    int32_t n = 0;
    for (const SkinGroup& group : mlst_Skins) n += group.countHave();
    return n;
}

int32_t SkinManager::getGroupOpenCount(int32_t nHave) const {
    return static_cast<int32_t>(std::count_if(
        mlst_Skins.begin(), mlst_Skins.end(),
        [nHave](const SkinGroup& g) { return g.mn_OpenCount >= 0 && g.mn_OpenCount <= nHave; }));
}

// addOpen refuses a skin that is already listed, so the result counts only those newly shown, and
// a repeat with the same nHave gives 0.
int32_t SkinManager::addGroupOpenCheck(int32_t nHave) {
    int32_t added = 0;
    for (const SkinGroup& group : mlst_Skins)
        if (group.mn_OpenCount >= 0 && group.mn_OpenCount <= nHave && addOpen(group.mn_Index)) ++added;
    return added;
}

std::vector<SkinItem*> SkinManager::buyOneItem(int32_t n) {
    // Read once, so blocks drawn below cannot bring further skins into the same purchase.
    const int32_t have = getHaveCount();
    std::vector<SkinItem*> candidates;
    std::vector<int> weights;
    for (SkinGroup& group : mlst_Skins) {
        if (group.mn_OpenCount > have) continue;
        for (auto& [key, block] : group.mdic_Items)
            if (!block.getHave()) {
                candidates.push_back(&block);
                weights.push_back(std::max(block.mn_Percent, 0));
            }
    }
    // All or nothing: with 4 free blocks, a request for 5 returns empty and changes no block. The
    // check also ensures that the fallback search below finds a free block, since before draw i
    // only i of the candidates are owned and i < n.
    if (n <= 0 || static_cast<int32_t>(candidates.size()) < n) return {};
    std::vector<SkinItem*> drawn;
    for (int32_t i = 0; i < n; ++i) {
        int pick = TavMath::getRandomValue(weights);
        // Blocks without weight are drawn only when nothing weighted is left: the first one still free.
        if (weights[static_cast<size_t>(pick)] <= 0 || candidates[static_cast<size_t>(pick)]->getHave())
            pick = static_cast<int>(std::find_if(candidates.begin(), candidates.end(),
                                                 [](const SkinItem* b) { return !b->getHave(); }) -
                                    candidates.begin());
        SkinItem* block = candidates[static_cast<size_t>(pick)];
        block->setHave(true);
        // The drawn entry stays in both vectors to keep their indices paired; its weight of 0
        // marks it as used up.
        weights[static_cast<size_t>(pick)] = 0;
        drawn.push_back(block);
    }
    return drawn;
}

SkinGroup* SkinManager::getOpenItem(int32_t i) {
    return i >= 0 && i < getOpenCount() ? getItem(mlst_Open[static_cast<size_t>(i)]) : nullptr;
}

bool SkinManager::addOpen(int32_t nPosition) {
    if (!getItem(nPosition) || std::find(mlst_Open.begin(), mlst_Open.end(), nPosition) != mlst_Open.end())
        return false;
    mlst_Open.push_back(nPosition);
    return true;
}

UnitLayoutSkin SkinManager::getMakeSkin() {
    UnitLayoutSkin skin;
    if (SkinGroup* group = getUseGroup()) {
        skin.mn_GroupIndex = getUse();
        for (const auto& [key, block] : group->mdic_Items)
            skin.mlst_Blocks.emplace_back(key, block.getHave());
    }
    return skin;
}

std::string SkinManager::getMakeString() {
    return UnitLayout::makeSkinString(getMakeSkin());
}

// The field order must match setSaveString: format number 1, worn skin, shown count and positions,
// skin count, then index and Base64 block string per skin.
std::string SkinManager::getSaveString() const {
    TavSave writer = TavSave::makeInstance();
    writer.add(1);
    writer.add(getUse());
    writer.add(getOpenCount());
    for (int32_t position : mlst_Open) writer.add(position);
    writer.add(getCount());
    for (const SkinGroup& group : mlst_Skins) {
        writer.add(group.mn_Index);
        writer.add(TavText::Base64Encode(group.getSaveString()));
    }
    return writer.getData();
}

void SkinManager::setSaveString(std::string_view value) {
    // Resetting first means that each early return below leaves nothing worn and nothing owned.
    resetSkin();
    TavSave reader = TavSave::makeInstance();
    reader.setData(value.empty() || value == "null" ? std::string_view(mstr_Default) : value);
    if (reader.getInt() != 1) {
        engine::logWarn("SKIN_DATA of another version or broken; nothing owned");
        return;
    }
    const auto use = reader.getInt();
    if (!use) return;
    const auto shown = reader.getInt();
    for (int32_t i = 0; shown && i < *shown; ++i) {
        const auto position = reader.getInt();
        if (!position) return;
        addOpen(*position);  // a skin the tables no longer have is not shown
    }
    const auto skins = reader.getInt();
    for (int32_t i = 0; skins && i < *skins; ++i) {
        const auto index = reader.getInt();
        const auto blocks = reader.getString();
        // Unlike the returns above, a broken entry ends only the skin list: blocks read so far
        // stay, and the worn skin is still applied.
        if (!index || !blocks) break;
        SkinGroup* group = getItem(*index);
        const auto text =
            group ? TavText::Base64Decode(std::optional<std::string_view>(*blocks)) : std::nullopt;
        if (!group || !text || !group->setSaveString(*text))
            engine::logWarn(
                engine::format("SKIN_DATA: skin {} is gone or its blocks do not read; skipped", *index));
    }
    setUse(*use);  // a skin that is gone is worn no more
}
