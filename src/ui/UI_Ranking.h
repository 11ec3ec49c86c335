#pragma once
#include <array>
#include <string>

#include "engine/Component.h"
#include "progression/RankingManager.h"

namespace engine {
class GameObject;
class UIGrid;
class UIScrollView;
}  // namespace engine

// The ranking screen "UI_Ranking": the top of one of the five measures with the player's own row below
// it. Switching the measure clears the rows and asks the server for that ranking.
class UI_Ranking : public engine::Component {
public:
    static constexpr const char* kName = "UI_Ranking";

    engine::GameObject* mp_Rank1 = nullptr;
    engine::GameObject* mp_Rank2 = nullptr;
    engine::GameObject* mp_Rank3 = nullptr;
    engine::GameObject* mp_My = nullptr;
    std::string mPrefab_Rank;  // a row for the fourth entry onward
    engine::UIScrollView* mp_ScrollView = nullptr;
    engine::UIGrid* mp_Grid = nullptr;
    RANKTYPE m_RankType = RANKTYPE_LEVEL;
    std::array<engine::GameObject*, RANKTYPE_MAX> mp_RankButton{};  // children "Counter" and "check"

    void setType(RANKTYPE type);
    // setType by the measure's number, for callers that reach the screen by a named command.
    void cmd_SetRankType(const std::string& type);
    void setMode_Level();
    void setMode_Compose();
    void setMode_Artefact();
    void setMode_Kill();
    void setMode_PVPMode();
    void clear();
    // Fills a row; a rank below 1 (none yet) reads "-".
    static void RankSet(RANKTYPE type, engine::GameObject* row, int nRank, const std::string& name, int nScore);
    void cmd_ReceiveDataComplete();
    void cmd_ReceiveDataFail();
    void cmd_Close();

    void start() override;
    const engine::CommandMap* commands() const override;
};
