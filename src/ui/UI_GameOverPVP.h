#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class UIGrid;
class UILabel;
class UIScrollView;
}  // namespace engine

// The battle mode's result screen "UI_GameOverPVP": the day's battle ranking and the player's score, with
// another fight while entries last, or the way back to the lobby.
class UI_GameOverPVP : public engine::Component {
public:
    static constexpr const char* kName = "UI_GameOverPVP";

    engine::UILabel* mUI_Score = nullptr;
    engine::UIScrollView* mUI_RankingScroll = nullptr;
    engine::UIGrid* mUI_RankingGrid = nullptr;
    std::string mPrefab_RankingItem;  // labels "lblGrade", "lblName", "lblScore"

    void cmd_Refresh();
    void cmd_Restart();
    void cmd_Exit();
    void cmd_StartPvpComplete();
    void cmd_StartPvpFail() {}

    void onEnable() override { cmd_Refresh(); }
    const engine::CommandMap* commands() const override;
};
