#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "shared/DataLoader.h"
#include "progression/SkinItem.h"

namespace engine {
class GameObject;
}

enum SKINABILITYTYPE : int32_t {
    SKINABILITYTYPE_DEFENSE_UP = 0,
    SKINABILITYTYPE_MORE_HP = 1,
    SKINABILITYTYPE_MORE_EXP = 2,
    SKINABILITYTYPE_CANNONSPEED_UP = 3,
    SKINABILITYTYPE_MOVESPEED_UP = 4,
    SKINABILITYTYPE_GOLD_UP = 5,
    SKINABILITYTYPE_MAX = 6,
};

// One skin: a row of "Datas/qark_skinlist" with its blocks keyed by track x 100 + number.
class SkinGroup {
  public:
    int32_t mn_Index = 0;  // equals the row's position
    int32_t mn_Type = 0;   // picture set
    std::string mstr_Name;
    std::string mstr_Explain;
    SKINABILITYTYPE mn_AbilityType = SKINABILITYTYPE_DEFENSE_UP;
    int32_t mn_AbilityBasic = 0;  // for wearing it
    int32_t mn_Ability = 0;       // extra when every block is owned
    int32_t mn_AbilityOne = 0;    // per owned block
    int32_t mn_Price = 0;         // gems for the whole skin
    int32_t mn_OpenCount = 0;     // owned blocks over all skins at which it shows; 0 = from the start
    std::map<int32_t, SkinItem> mdic_Items;

    // A second block at the same place replaces the first.
    void addItem(const SkinItem& item) { mdic_Items[item.getIndexKey()] = item; }
    SkinItem* getItem(int32_t nTrack, int32_t nNumber);
    const SkinItem* getItem(int32_t nTrack, int32_t nNumber) const;
    int32_t getCount() const { return static_cast<int32_t>(mdic_Items.size()); }
    int32_t countHave() const;
    int32_t countNotHave() const { return getCount() - countHave(); }
    bool canUse() const { return countHave() > 0; }
    void setAllHave();

    // The bonus of wearing it with nCount of its blocks; the completion bonus comes once nCount
    // reaches the number of its blocks.
    int32_t getCalcAbilityValue(int32_t nCount) const;
    int32_t getAbilityValue() const { return getCalcAbilityValue(countHave()); }

    std::string getName() const;
    std::string getExplain() const;
    std::string getAbilityString() const;
    static std::string getAbilityTypeString(SKINABILITYTYPE type);
    static std::string getAbilityExplainString(SKINABILITYTYPE type);
    // A UI widget of the whole skin: every block's picture at its base position, 100 canvas pixels
    // to a world unit.
    engine::GameObject* getUIPicture(int nDepth) const;

    // Block string: count, then key and owned flag per block. Reading sets each listed block owned
    // exactly when its flag is 1; keys it does not have are skipped. False when the text is broken
    // (what read before the break stays applied).
    std::string getSaveString() const;
    bool setSaveString(std::string_view value);

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Pictures", mn_Type, {0});
        io.column("Name", mstr_Name);
        io.column("Explain", mstr_Explain);
        io.column("AbilityType", mn_AbilityType, {0, SKINABILITYTYPE_MAX - 1});
        io.column("AbilityBasic", mn_AbilityBasic, {0});
        io.column("AbilityAll", mn_Ability, {0});
        io.column("AbilityOne", mn_AbilityOne, {0});
        io.column("Price", mn_Price, {1});
        io.column("OpenCount", mn_OpenCount, {0});
    }
};
