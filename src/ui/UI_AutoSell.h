#pragma once
#include <array>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// A stepper of the bulk-sell screen: its value picks one of the pictures under its child "Container".
class UI_AutoSellCondition : public engine::Component {
public:
    int mn_CurrentValue = 0;
    int mn_CountMax = 0;

    void cmd_ValuePlus();
    void cmd_ValueMinus();
    int getValue() const { return mn_CurrentValue; }
    void refresh();
    void start() override;
    const engine::CommandMap* commands() const override;
};

// The bulk-sell screen "UI_AutoSell": sells every unmounted option cannon up to a level, a grade and a
// number of stars.
class UI_AutoSell : public engine::Component {
public:
    // 0 the level limit, 1 the grade limit, 2 the star limit.
    std::array<UI_AutoSellCondition*, 3> Conditions{};

    void cmd_AutoSell();
    void cmd_Close();
    void onEnable() override;
    const engine::CommandMap* commands() const override;
};
