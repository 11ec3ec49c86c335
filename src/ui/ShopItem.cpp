/*
 * Answers whether one shop entry can be bought now, which price text it shows and whether its
 * artefacts still have room.
 */
#include "ui/ShopItem.h"

#include <map>

#include "data/GameData.h"
#include "shared/TavSave.h"
#include "engine/Localization.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonManager.h"

bool ShopItem::checkBuy() const {
    // A subscription looks at the running daily effect and ignores its purchase records.
    if (mbln_FlatSumSystem) return !GameData::getInstance().mbln_DailyEffect;
    return mbln_Repurchase || mlst_Purchased.empty();
}

std::string ShopItem::getPriceString() const {
    return engine::Localization::instance().currentLanguage() == engine::Localization::kSourceLanguage ? mstr_Price
                                                                                                      : mstr_PriceEx;
}

bool ShopItem::checkArtefact() const {
    TavSave reader;
    reader.setData(mstr_Product);
    // The contents are read as pairs of key and number until one is missing. Repeats are added up
    // first: artefact 3 listed twice is asked once for two levels, since room for one would not be
    // enough.
    std::map<int, int> counts;
    for (;;) {
        const auto key = reader.getString();
        if (!key || key->empty()) break;
        const auto n = reader.getInt();
        if (!n) break;
        if (*key == "ARTEFACT") ++counts[*n];
    }
    for (const auto& [artefact, count] : counts) {
        const CannonArtefactInfo* info = CannonManager::getInstance().getArtefact(artefact);
        // An unknown artefact blocks the purchase; contents without artefacts pass.
        if (!info || !info->canLevelUp(count)) return false;
    }
    return true;
}
