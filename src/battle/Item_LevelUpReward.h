#pragma once

#include <cstdint>
#include <string>

#include "shared/DataLoader.h"
#include "data/MakeNumber.h"

namespace engine {
class GameObject;
}

// One reward a level-up box can hold: a row of "Datas/qark_levelupitem".
class Item_LevelUpReward {
public:
    // The amount curve runs to this level whatever the row's level maximum says.
    static constexpr int kCurveLevelMax = 300;

    int32_t mn_Index = 0;
    int32_t mn_Type = 0;  // 0 gold, 1 gems, 2 overhit, 3 bomb, 4 electro items
    int32_t mn_PrefabIndex = 0;
    std::string mstr_Name;  // text with {0} for the amount, not localised
    int32_t mn_AppearLevel = 0;
    int32_t mn_AppearPercent = 0;
    // The amount curve's parameters as the table holds them.
    int32_t mn_LevelMax = 0;
    int32_t mn_Default = 0;
    int32_t mn_Value1 = 0;  // factor in hundredths
    int32_t mn_Value2 = 0;  // addend in hundredths
    MakeNumber mp_MakeNumber;

    // Fills the amount curve; nLevelMax is read from the table and not used.
    void setMakeNumber(int nLevelMax, int nDefault, int nValue1, int nValue2);
    uint64_t getValue(int nLevel) const { return mp_MakeNumber.getValue(nLevel); }
    // mstr_Name with the amount at that level.
    std::string getString(int nLevel) const;
    // The reward's picture as UI widgets: a 100 x 100 plate at depth nDepth from the UI manager's plain sprite
    // template, with the image of pickup template mn_PrefabIndex on it. Null without a UI manager.
    engine::GameObject* getUIObject(int nDepth) const;

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Type", mn_Type, {0, 4});
        io.column("Prefab", mn_PrefabIndex, {0});
        io.column("Name", mstr_Name);
        io.column("AppearLevel", mn_AppearLevel, {0});
        io.column("LevelMax", mn_LevelMax, {0});
        io.column("Amount", mn_Default, {1});
        io.column("AmountFactor", mn_Value1, {100, 1000});
        io.column("AmountStep", mn_Value2, {0});
        io.column("Weight", mn_AppearPercent, {0});
    }
};
