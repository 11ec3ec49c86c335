/*
 * Shows the player's standing in the battle mode, pays its reward and starts a fight. Requests go
 * to the server with the names of the commands that take the answer, so each action is split into
 * a sending method and a completing one. GameData holds the state they share: the current rank,
 * players and score for the display, a second set with the suffix Old for the reward, and a reward
 * state that keeps it from being paid twice.
 */
#include "ui/UI_Pvp.h"

#include <cstdio>

#include "battle/ItemManager.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/SceneManager.h"
#include "engine/ui/UILabel.h"
#include "net/NetworkManager.h"
#include "progression/PVPManager.h"
#include "ui/PopupManager.h"
#include "shared/UIFormat.h"
#include "net/ServerSave.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

// The header is translated here, whereas the content has to arrive already translated and filled
// in.
void popup(const char* header, const std::string& content) {
    if (PopupManager* p = PopupManager::getInstance())
        p->show(POPUPTYPE_OK, TavLocal::get(header), content, nullptr, "", "");
}

std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// "{n:f2}" of a pattern becomes a plain place, filled with two decimals by the caller.
std::string plainPlace(std::string pattern, const char* place, const char* plain) {
    // Turns "{2:f2}%" into "{2}%". Only the first match is replaced, and a pattern without it
    // comes back unchanged.
    if (const size_t at = pattern.find(place); at != std::string::npos) pattern.replace(at, std::string(place).size(), plain);
    return pattern;
}

}  // namespace

void UI_Pvp::cmd_Refresh() {
    const GameData& data = GameData::getInstance();
    const int rank = data.mn_PVPRank.get(), players = data.mn_PVPUserCount.get(), score = data.mn_PVPScore.get();
    const int entries = data.mn_PVPCoupon.get();
    // The stored rank counts from 0, and the percentage uses it as it is: rank 4 of 200 players
    // gives 2.00 while the text shows place 5. With no players it is 0 instead of a division by
    // zero.
    const double percent = players > 0 ? static_cast<double>(rank) / players * 100.0 : 0.0;
    // A player with kRankHiddenEntries or more entries left sees "-" in place of a rank.
    const std::string rankText = entries < kRankHiddenEntries ? std::to_string(rank + 1) : "-";
    if (mp_PVPCoupon)
        mp_PVPCoupon->setText(fillFormat(TavLocal::get("입장 가능 횟수 : {0}회"), {std::to_string(entries)}));
    if (mp_PVPStatus) {
        const std::string pattern =
            plainPlace(TavLocal::get("내랭킹 : {0}위\n내점수 : {1}점\n백분위 : {2:f2}%\n예상보상 : {3}"), "{2:f2}", "{2}");
        mp_PVPStatus->setText(fillFormat(pattern, {rankText, std::to_string(score), twoDecimals(percent),
                                                   PVPManager::getInstance().getRewardString(rank, players, score)}));
    }
}

void UI_Pvp::cmd_Close() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kName);
}

void UI_Pvp::cmd_Reward() {
    playEffect("BUTTON");
    // Nothing is paid at the press; the answer leads to cmd_RewardCheck, which decides by the
    // reward state in GameData.
    if (NetworkManager* net = NetworkManager::getInstance())
        net->send_PVPReward(gameObject(), "cmd_RewardCheck", "cmd_RewardCheckFail");
}

void UI_Pvp::cmd_RewardCheck() {
    GameData& data = GameData::getInstance();
    // State 0 means there is nothing to collect and 2 that it has been collected; any other value
    // goes on to the payment.
    if (data.mn_PVPReward.get() == 0) {
        popup("대결모드 보상", TavLocal::get("지급 받을 보상이 없습니다."));
        return;
    }
    if (data.mn_PVPReward.get() == 2) {
        popup("대결모드 보상", TavLocal::get("오늘의 보상을 지급 받았습니다."));
        return;
    }
    // Marked as collected before the payment, so a repeated answer ends in the branch above
    // instead of paying again.
    data.mn_PVPReward.set(2);
    const PVPManager& pvp = PVPManager::getInstance();
    const int rank = data.mn_PVPRankOld.get(), players = data.mn_PVPUserCountOld.get(), score = data.mn_PVPScoreOld.get();
    const std::string reward = pvp.getReward(rank, players, score);
    const std::string shown = pvp.getRewardString(rank, players, score);
    // An empty reward applies nothing and sends nothing, so cmd_RewardComplete is not reached from
    // here.
    if (reward.empty()) return;
    // Applied before the log is put together, so the cash in the log already includes the reward.
    ItemManager::getInstance().ApplyItemString(reward, false);
    const std::string log = fillFormat("대전모드 보상 수령 : 보석({0}), {1}점, ({2})",
                                       {std::to_string(data.getCash()), std::to_string(score), shown});
    savePending("SAVECNT|GOLD|CASH|PVPREWARD", gameObject(), "cmd_RewardComplete", "cmd_RewardCheckFail", log);
}

void UI_Pvp::cmd_RewardComplete() {
    const GameData& data = GameData::getInstance();
    // The reward text is worked out again from the same Old values that cmd_RewardCheck used, so
    // they must not change while the push is under way.
    const int rank = data.mn_PVPRankOld.get(), players = data.mn_PVPUserCountOld.get(), score = data.mn_PVPScoreOld.get();
    popup("대전모드 보상",
          fillFormat(TavLocal::get("대전 모드 보상을 지급 받았습니다.\n\n대전에 참여한 {0}명중\n{1}점으로 {2}위를 하였습니다.\n"
                                   "보상은 다음과 같습니다.\n\n{3}"),
                     {std::to_string(players), std::to_string(score), std::to_string(rank + 1),
                      PVPManager::getInstance().getRewardString(rank, players, score)}));
}

void UI_Pvp::cmd_StartPvp() {
    // The mode is set before the request goes out, so it is in place when the answer loads the
    // next scene.
    GameData::getInstance().m_GameMode = GAMEMODE_PVP;
    playEffect("GAMESTART");
    if (NetworkManager* net = NetworkManager::getInstance())
        net->send_PVPStart(gameObject(), "cmd_StartPvpComplete", "cmd_StartPvpFail");
}

// The scene changes only on the server's answer, not at the press itself.
void UI_Pvp::cmd_StartPvpComplete() { engine::SceneManager::load("SceneLoading"); }

// Server answers are delivered by these names, so they have to match the strings passed to the
// send and save calls above.
const engine::CommandMap* UI_Pvp::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_Pvp>({
        {"cmd_Refresh", &UI_Pvp::cmd_Refresh},
        {"cmd_Close", &UI_Pvp::cmd_Close},
        {"cmd_Reward", &UI_Pvp::cmd_Reward},
        {"cmd_RewardCheck", &UI_Pvp::cmd_RewardCheck},
        {"cmd_RewardCheckFail", &UI_Pvp::cmd_RewardCheckFail},
        {"cmd_RewardComplete", &UI_Pvp::cmd_RewardComplete},
        {"cmd_StartPvp", &UI_Pvp::cmd_StartPvp},
        {"cmd_StartPvpComplete", &UI_Pvp::cmd_StartPvpComplete},
        {"cmd_StartPvpFail", &UI_Pvp::cmd_StartPvpFail},
    });
    return &map;
}
