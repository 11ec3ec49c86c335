#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/ItemInfo.h"
#include "battle/Item_LevelUpReward.h"
#include "shared/DailyPackage.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

// The pickup catalogue and the level-up reward catalogue, the maker of pickups on the field, and
// the reader of grant strings ("GOLD|100|CASH|5") with which shop, coupons, attendance and
// battle-mode rewards hand out goods. Loaded on first use; lives as long as the process.
class ItemManager {
public:
    // Kinds whose effect is fixed by their number (the table lists kind n at position n).
    static constexpr int kGoldCoin = 0;
    static constexpr int kBomb = 7;
    static constexpr int kElectro = 8;
    static constexpr int kOverhit = 9;
    static constexpr int kOptionCannon = 10;
    static constexpr int kGem = 11;
    static constexpr int kGoldPouch = 12;
    static constexpr int kMaxDailyDays = DailyPackage::kMaxDays;

    static ItemManager& getInstance();

    ItemManager();
    void load();

    // A pickup of table position nType (-1: drawn by the rows' weights) at pos, carrying `value`
    // (the gold of a pouch), pushed off in a random direction. Null without a battle or a row.
    engine::GameObject* generate(engine::Vec2 pos, int nType, uint64_t value);
    const ItemInfo* getItem(int nType) const;
    // The position a random drop takes: weighted by mn_Percent over all rows in table order.
    int getRandomItemType() const;
    // A level-up box's reward: drawn by mn_AppearPercent among the rows open at that level (mn_AppearLevel at
    // most nLevel). Null when no row is open.
    const Item_LevelUpReward* getLevelUpReward(int nLevel) const;
    void checkDailyItem();
    // Pays every pair of the grant string in order, shows each pair's message and returns them
    // joined by line breaks. Pays nothing from a pair that is not a key and a decimal amount of 0
    // or more, nor from anything after it.
    // `save` false leaves the local save to the caller, which writes the grant with its push.
    std::string ApplyItemString(std::string_view msg, bool save = true);
    void clear();
    static int getItemRemainTime_Bomb() { return 2; }
    static int getItemRemainTime_Electro() { return 5; }

    std::vector<ItemInfo> mlst_Items;
    std::vector<Item_LevelUpReward> mlst_LevelUpRewards;

private:
    std::string applyPair(std::string_view key, int n, bool& blnArtefactRose);
    mutable std::vector<int> mlst_Weights;
};
