/*
 * Shows one ranking at a time. Picking a measure moves the check mark, empties the rows and sends
 * a request that names the commands for its outcome; the success command then fills the rows from
 * RankingManager's group for that measure. m_RankType joins the two halves, because the reply
 * command carries no argument. The first three entries go to fixed rows, later ones to rows made
 * under the grid, and the player's own entry to a separate row.
 */
#include "ui/UI_Ranking.h"

#include <charconv>

#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "net/NetworkManager.h"
#include "ui/PopupManager.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

// A missing row, child or label is skipped silently, so a row template may leave out a field.
void setLabel(engine::GameObject* row, const char* child, const std::string& text) {
    if (engine::GameObject* o = row ? row->find(child) : nullptr)
        if (auto* label = o->getComponent<engine::UILabel>()) label->setText(text);
}

// The source text for a score, which RankSet translates and fills: a level score of 12 reads "레벨
// 12". RANKTYPE_BATTLE has no case of its own and takes the default.
const char* pointPattern(RANKTYPE type) {
    switch (type) {
        case RANKTYPE_LEVEL: return "레벨 {0}";
        case RANKTYPE_COMPOSE: return "합성 {0}레벨";
        case RANKTYPE_ARTEFACT: return "아티팩트 {0}개";
        case RANKTYPE_KILL: return "킬수 {0}회";
        default: return "대전모드 {0}점";
    }
}

}  // namespace

void UI_Ranking::start() { clear(); }

void UI_Ranking::setType(RANKTYPE type) {
    for (int i = 0; i < RANKTYPE_MAX; ++i) {
        engine::GameObject* button = mp_RankButton[static_cast<size_t>(i)];
        if (!button) continue;
        if (engine::GameObject* counter = button->find("Counter")) counter->setActive(false);
        // The loop index is compared with the measure itself, so mp_RankButton must be filled in
        // RANKTYPE order.
        if (engine::GameObject* check = button->find("check")) check->setActive(i == type);
    }
    // Stored before clear(), which words the emptied rows for the new measure, and before the
    // request, whose reply looks up the group by it.
    m_RankType = type;
    clear();
    if (NetworkManager* net = NetworkManager::getInstance())
        net->send_Ranking(type, gameObject(), "cmd_ReceiveDataComplete", "cmd_ReceiveDataFail");
}

void UI_Ranking::cmd_SetRankType(const std::string& type) {
    int n = -1;
    const auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), n);
    // The whole text must be one number in range: "3x" stops short of the end, "" is a parse error
    // and "-1" fails the lower bound. Such input leaves the screen as it is.
    if (error == std::errc() && end == type.data() + type.size() && n >= 0 && n < RANKTYPE_MAX)
        setType(static_cast<RANKTYPE>(n));
}

void UI_Ranking::setMode_Level() {
    playEffect("BUTTON");
    setType(RANKTYPE_LEVEL);
}
void UI_Ranking::setMode_Compose() {
    playEffect("BUTTON");
    setType(RANKTYPE_COMPOSE);
}
void UI_Ranking::setMode_Artefact() {
    playEffect("BUTTON");
    setType(RANKTYPE_ARTEFACT);
}
void UI_Ranking::setMode_Kill() {
    playEffect("BUTTON");
    setType(RANKTYPE_KILL);
}
void UI_Ranking::setMode_PVPMode() {
    playEffect("BUTTON");
    setType(RANKTYPE_BATTLE);
}

void UI_Ranking::clear() {
    // The fixed rows stay visible with their places 1 to 3, no name and a score of 0; the player's
    // row gets rank 0 and so reads "-".
    RankSet(m_RankType, mp_Rank1, 1, "", 0);
    RankSet(m_RankType, mp_Rank2, 2, "", 0);
    RankSet(m_RankType, mp_Rank3, 3, "", 0);
    RankSet(m_RankType, mp_My, 0, "", 0);
    if (mp_Grid)
        for (engine::GameObject* row : mp_Grid->gameObject()->children()) {
            // Gone from the eye and the grid at once, though destroyed at the frame's end.
            row->setActive(false);
            world().destroy(row);
        }
}

void UI_Ranking::RankSet(RANKTYPE type, engine::GameObject* row, int nRank, const std::string& name, int nScore) {
    if (!row) return;
    setLabel(row, "lblName", name);
    setLabel(row, "lblGrade", nRank > 0 ? fillFormat(TavLocal::get("{0}등"), {std::to_string(nRank)}) : "-");
    setLabel(row, "lblPoint", fillFormat(TavLocal::get(pointPattern(type)), {std::to_string(nScore)}));
}

// Grid rows are only added here, never removed, so the clear() in setType must have run first or
// the old rows would stay among the new.
void UI_Ranking::cmd_ReceiveDataComplete() {
    RankingGroup& group = RankingManager::getInstance().getGroup(m_RankType);
    engine::GameObject* fixed[] = {mp_Rank1, mp_Rank2, mp_Rank3};
    for (int i = 0; i < group.countRankData(); ++i) {
        const RankingItem& item = group.getRankData(i);
        engine::GameObject* row = nullptr;
        if (i < 3) {
            // The position in the list picks the row, while the number shown is the entry's own
            // nRank. With five entries, 0 to 2 use the fixed rows and 3 and 4 get new ones. A row
            // that could not be made stays null, which RankSet ignores.
            row = fixed[i];
        } else if (mp_Grid) {
            row = engine::instantiate(mPrefab_Rank, {}, 0, mp_Grid->gameObject());
            if (row) {
                row->setLocalPosition({});
                row->setLocalScale({1, 1});
            }
        }
        RankSet(m_RankType, row, item.nRank, item.strName, item.nScore);
    }
    if (mp_Grid) mp_Grid->reposition();
    // The list starts at its top (only rows there are give it a top to go to).
    if (mp_ScrollView && group.countRankData() > 3) mp_ScrollView->resetPosition();
    // The player's own rank is stored from 0, unlike the list's, which is shown as it stands: a
    // stored 4 reads as place 5.
    const RankingItem& mine = group.getMine();
    // No rank yet (-1) gives 0, which the row shows as "-".
    RankSet(m_RankType, mp_My, mine.nRank + 1, mine.strName, mine.nScore);
}

// Only informs: the popup has no receiver, and the rows stay as setType cleared them.
void UI_Ranking::cmd_ReceiveDataFail() {
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_OK, TavLocal::get("랭킹"), TavLocal::get("랭킹 데이터를 가지고 오지 못했습니다."), nullptr, "",
                    "");
}

void UI_Ranking::cmd_Close() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kName);
}

const engine::CommandMap* UI_Ranking::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_Ranking>({
        {"cmd_SetRankType", &UI_Ranking::cmd_SetRankType},
        {"setMode_Level", &UI_Ranking::setMode_Level},
        {"setMode_Compose", &UI_Ranking::setMode_Compose},
        {"setMode_Artefact", &UI_Ranking::setMode_Artefact},
        {"setMode_Kill", &UI_Ranking::setMode_Kill},
        {"setMode_PVPMode", &UI_Ranking::setMode_PVPMode},
        {"cmd_ReceiveDataComplete", &UI_Ranking::cmd_ReceiveDataComplete},
        {"cmd_ReceiveDataFail", &UI_Ranking::cmd_ReceiveDataFail},
        {"cmd_Close", &UI_Ranking::cmd_Close},
    });
    return &map;
}
