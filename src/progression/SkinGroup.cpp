/*
 * Keeps one skin's blocks in a map by track and number, and derives from how many are owned the
 * wearing bonus, the progress shown in the name and whether the skin can be worn. The same
 * ownership flags go out and come back through the save string, and reading one changes only the
 * flags of blocks already in the map.
 */
#include "progression/SkinGroup.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "shared/UnitLayout.h"
#include "engine/GameObject.h"
#include "progression/UIPicture.h"
#include "shared/UIFormat.h"
#include "util/TavLocal.h"

namespace {

struct AbilityText {
    const char* name;
    const char* explain;
};

// Indexed by SKINABILITYTYPE, so the rows must stay in the enum's order.
constexpr AbilityText kAbilityTexts[SKINABILITYTYPE_MAX] = {
    {"방어", "데미지를 줄입니다."},
    {"HP", "HP를 늘려줍니다."},
    {"경험치", "획득하는 경험치를 늘립니다."},
    {"발사속도", "포탄 발사 속도를 늘립니다."},
    {"이동속도", "이동 속도를 빠르게합니다."},
    {"골드정제", "골드를 더욱 많이 획득합니다."},
};

const AbilityText* abilityText(SKINABILITYTYPE type) {
    return type >= 0 && type < SKINABILITYTYPE_MAX ? &kAbilityTexts[type] : nullptr;
}

}  // namespace

SkinItem* SkinGroup::getItem(int32_t nTrack, int32_t nNumber) {
    // The key must be built as SkinItem::getIndexKey builds it: track 3, number 7 gives 307.
    const auto found = mdic_Items.find(nTrack * 100 + nNumber);
    return found == mdic_Items.end() ? nullptr : &found->second;
}

const SkinItem* SkinGroup::getItem(int32_t nTrack, int32_t nNumber) const {
    return const_cast<SkinGroup*>(this)->getItem(nTrack, nNumber);
}

int32_t SkinGroup::countHave() const {
    return static_cast<int32_t>(std::count_if(mdic_Items.begin(), mdic_Items.end(),
                                              [](const auto& entry) { return entry.second.getHave(); }));
}

void SkinGroup::setAllHave() {
    for (auto& [key, item] : mdic_Items) item.setHave(true);
}

// With basic 5, 2 per block, 10 for completion and 4 blocks in the skin, a count of 3 gives 5 + 6
// = 11 and a count of 4 gives 5 + 8 + 10 = 23.
int32_t SkinGroup::getCalcAbilityValue(int32_t nCount) const {
    int32_t value = mn_AbilityBasic + nCount * mn_AbilityOne;
    if (nCount >= getCount()) value += mn_Ability;
    return value;
}

std::string SkinGroup::getName() const {
    const std::string name = TavLocal::get(mstr_Name);
    if (countNotHave() == 0) return fillFormat("{0}\n({1})", {name, TavLocal::get("수집완료")});
    return fillFormat("{0}\n({1}/{2})", {name, std::to_string(countHave()), std::to_string(getCount())});
}

std::string SkinGroup::getExplain() const {
    return fillFormat(TavLocal::get("{0}\n기본 {1}추가\n블럭갯수당 {2}추가\n모두 수집 완료 시 {3}추가"),
                      {getAbilityExplainString(mn_AbilityType), std::to_string(mn_AbilityBasic),
                       std::to_string(mn_AbilityOne), std::to_string(mn_Ability)});
}

std::string SkinGroup::getAbilityString() const {
    if (!canUse()) return TavLocal::get("사용 불가");
    return fillFormat("{0} +{1}", {getAbilityTypeString(mn_AbilityType), std::to_string(getAbilityValue())});
}

std::string SkinGroup::getAbilityTypeString(SKINABILITYTYPE type) {
    const AbilityText* text = abilityText(type);
    return text ? TavLocal::get(text->name) : std::string();
}

std::string SkinGroup::getAbilityExplainString(SKINABILITYTYPE type) {
    const AbilityText* text = abilityText(type);
    return text ? TavLocal::get(text->explain) : std::string();
}

engine::GameObject* SkinGroup::getUIPicture(int nDepth) const {
    engine::GameObject* root = UIPicture::node(nullptr, "SkinGroupPicture");
    // Blocks without a picture are left out; unowned ones are still placed, so the widget keeps
    // the skin's shape.
    for (const auto& [key, item] : mdic_Items)
        if (engine::GameObject* picture = item.getUIPicture(nDepth + 1)) {
            picture->setParent(root, false);
            picture->setLocalPosition(item.getPosition() * UIPicture::kUnitsToPixels);
        }
    return root;
}

std::string SkinGroup::getSaveString() const {
    std::vector<std::pair<int32_t, bool>> blocks;
    for (const auto& [key, item] : mdic_Items) blocks.emplace_back(key, item.getHave());
    return UnitLayout::makeSkinBlocks(blocks);
}

bool SkinGroup::setSaveString(std::string_view value) {
    std::vector<std::pair<int32_t, bool>> blocks;
    const bool whole = UnitLayout::parseSkinBlocks(value, blocks);
    // Key 307 splits back into track 3, number 7. The loop does not depend on the parse having
    // succeeded; that result only goes to the caller.
    for (const auto& [key, owned] : blocks)
        if (SkinItem* item = getItem(key / 100, key % 100)) item->setHave(owned);
    return whole;
}
