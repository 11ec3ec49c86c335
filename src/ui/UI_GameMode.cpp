/*
 * Fills the lobby's mode panel each time it is enabled and answers its buttons: starting the
 * normal game, asking the server to open the battle mode, and claiming attendance rewards. A claim
 * is paid at once by grant, which notes the gain in mlst_Unanswered and hands the save to
 * savePending; the server's answer comes back later by command name and drops that note or undoes
 * the gain. The attendance count and last day live in GameData, so the marks are redrawn after a
 * claim and after a refusal. Only the planet's percentage is polled, from update.
 */
#include "ui/UI_GameMode.h"

#include <cstdio>

#include "battle/ItemManager.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "net/NetworkManager.h"
#include "progression/StarManager.h"
#include "ui/PopupManager.h"
#include "ui/SceneLobby.h"
#include "ui/StarPictures.h"
#include "net/ServerSave.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "ui/UI_Stars.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

// Stored levels count from 0, so callers add 1 before comparing: a stored 9 is the player's level
// 10 and opens the mode.
constexpr int kBattleModeLevel = 10;  // as the player sees the level

// Translates only the header. The content must arrive already translated, because callers such as
// grant fill values into it first.
void popupOK(const std::string& header, const std::string& content) {
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_OK, TavLocal::get(header), content, nullptr, "", "");
}

void setChild(engine::GameObject* place, std::string_view child, bool on) {
    if (engine::GameObject* o = place ? place->find(child) : nullptr) o->setActive(on);
}

}  // namespace

// Runs at every showing of the panel, so a level or day that changed while it was hidden is picked
// up here.
void UI_GameMode::onEnable() {
    cmd_Refresh_Attention();
    if (mp_LevelLimit_PVPMODE)
        mp_LevelLimit_PVPMODE->setActive(GameData::getInstance().getLevel() + 1 < kBattleModeLevel);
    cmd_Refresh_Stars();
    mf_StarsPercentRefresh = 0;  // the percentage comes in the next frame
}

void UI_GameMode::cmd_StarOpen() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->showUI(UI_Stars::kName);
}

void UI_GameMode::cmd_Refresh_Stars() {
    const StarManager& stars = StarManager::getInstance();
    if (mp_StarsLevel) mp_StarsLevel->setText(fillFormat("LV.{0}", {std::to_string(stars.getLevel() + 1)}));
    StarPictures::show(mp_StarsImage, stars.getCurrent().mn_ImageIndex);
}

// Called every frame but does its work about once a second, on unscaled time so the game's speed
// does not matter. A store of 500 with a cap of 2000 gives a share of 0.25 and the text "25.00%".
void UI_GameMode::cmd_refresh_Stars_Percent() {
    mf_StarsPercentRefresh -= engine::Time::unscaledDeltaTime();
    if (mf_StarsPercentRefresh >= 0) return;
    mf_StarsPercentRefresh = 1;
    const StarManager& stars = StarManager::getInstance();
    const uint64_t cap = stars.getCurrent().mn_GoldMax.get();
    // A cap of 0 counts as an empty store instead of dividing by zero.
    const double share = cap > 0 ? static_cast<double>(stars.getCurrentAmount()) / static_cast<double>(cap) : 0.0;
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.2f%%", share * 100);
    if (mp_StarsPercent) mp_StarsPercent->setText(percent);
    // An amount equal to the cap divides to exactly 1.0, so the direct comparison holds for a full
    // store. The mark is touched only when its state has to change.
    if (mp_StarsComplete && mp_StarsComplete->activeSelf() != (share == 1.0)) mp_StarsComplete->setActive(share == 1.0);
}

// Places below the count are complete, and the next one can be received if the last claim was on
// an earlier day. With 3 claimed and a new day, places 0 to 2 show "Complete" and place 3, day 4,
// shows "CanReceive".
void UI_GameMode::cmd_Refresh_Attention() {
    const GameData& data = GameData::getInstance();
    const int claimed = data.mn_Attention.get();
    const bool newDay = data.mn_AttentionLast.get() < data.mn_Today;
    for (int i = 0; i < kPlaces; ++i) {
        setChild(mp_DailyRewards[i], "Complete", i < claimed);
        setChild(mp_DailyRewards[i], "CanReceive", i >= claimed && i == claimed && newDay);
    }
}

void UI_GameMode::cmd_NormalMode() {
    GameData::getInstance().m_GameMode = GAMEMODE_NORMAL;
    playEffect("GAMESTART");
    engine::SceneManager::load("SceneLoading");
}

// Opens nothing itself: the screen comes up in cmd_PVPModeOpen once the server has answered.
void UI_GameMode::cmd_PVPMode() {
    if (GameData::getInstance().getLevel() + 1 >= kBattleModeLevel) {
        playEffect("BUTTON");
        // The server refreshes the day's entries, score and rank before the battle-mode screen opens.
        if (NetworkManager* net = NetworkManager::getInstance())
            net->send_PVPReady(gameObject(), "cmd_PVPModeOpen", "cmd_PVPModeOpenFail");
        return;
    }
    playEffect("NEGATIVE");
    popupOK("대전 모드", TavLocal::get("대전 모드 입장은 기지 레벨 10 이상부터 가능합니다.\n\n일반모드에서 기지의 레벨을 10이상 올려주세요."));
}

void UI_GameMode::cmd_PVPModeOpen() {
    if (UIManager* ui = UIManager::getInstance()) ui->showUI("UI_Pvp");
}

void UI_GameMode::cmd_Close() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI("UI_GameMode");
    if (SceneLobby* lobby = SceneLobby::getInstance(); lobby && lobby->mp_UIIngameHide) lobby->mp_UIIngameHide->setActive(true);
}

// Days run from 1 to 8, where 8 is the bonus, and n is the number already claimed. With n = 3, day
// 3 is refused as paid, day 4 is paid if a new day has begun, day 5 must wait, and 8 asks for all
// the days first. The order of the branches matters: the paid check comes first, so the later ones
// deal only with unclaimed places.
void UI_GameMode::cmd_DailyReward(int nDay) {
    const GameData& data = GameData::getInstance();
    const int n = data.mn_Attention.get();
    const bool newDay = data.mn_AttentionLast.get() < data.mn_Today;
    if (n >= nDay) {
        playEffect("NEGATIVE");
        popupOK("출석체크", TavLocal::get("이미 지급 받았습니다."));
    } else if (nDay == kPlaces && n == kPlaces - 1) {
        // The bonus needs no new day: it comes on the day of the seventh.
        grant(kPlaces - 1, "출석체크 : 개근 보상, 골드({0}), 캐시({1}), {2}일차, 보상({3}),", "개근 보상 지급 완료\n\n{0}");
    } else if (nDay == kPlaces) {
        playEffect("NEGATIVE");
        popupOK("출석체크", TavLocal::get("출석 체크를 모두 하면 지급 받을 수 있습니다."));
    } else if (newDay && nDay == n + 1) {
        // Places count from 0, so day n + 1 is place n.
        grant(n, "출석체크 : 골드({0}), 캐시({1}), {2}일차, 보상({3}),", "출석 보상 지급 완료\n\n{0}");
    } else {
        playEffect("NEGATIVE");
        popupOK("출석체크", TavLocal::get("아직 지급 받을 수 없습니다."));
    }
}

// The balances are read before the reward is applied, and the count moves before the log is built,
// so the first claim is logged as day 1.
void UI_GameMode::grant(int index, const char* log, const char* message) {
    playEffect("BUTTON");
    GameData& data = GameData::getInstance();
    const uint64_t gold = data.getGold(), cash = data.getCash();
    const std::string granted = ItemManager::getInstance().ApplyItemString(mstr_Rewards[index]);
    // Records what the balances really gained, which is what a refusal must take back. It is
    // queued before the save is sent, so the answer finds its entry.
    mlst_Unanswered.push_back({data.getGold() - gold, data.getCash() - cash});
    data.mn_Attention.add(1);
    // Closes today's claim: the next ordinary day needs mn_Today to move past this value.
    data.mn_AttentionLast.set(data.mn_Today);
    // The claim is granted before the server takes it: kept with the grant in one write, sent again under
    // its request id until answered. A refusal takes the grant back and the places as the server says.
    savePending("SAVECNT|GOLD|CASH|ATTENTION|ATTENTIONLAST", gameObject(), "cmd_DailyReward_Taken", "cmd_DailyReward_Refused",
                fillFormat(log, {std::to_string(data.getGold()), std::to_string(data.getCash()),
                                 std::to_string(data.mn_Attention.get()), granted}));
    cmd_Refresh_Attention();
    popupOK("출석체크", fillFormat(TavLocal::get(message), {granted}));
}

void UI_GameMode::cmd_DailyReward_Taken() {
    if (!mlst_Unanswered.empty()) mlst_Unanswered.pop_front();
}

// The refusal has set the attendance as the server holds it and fetches the server's gold and gems; what
// the claim granted is taken off here too, for amounts the server holds none of yet.
void UI_GameMode::cmd_DailyReward_Refused() {
    if (!mlst_Unanswered.empty()) {
        GameData& data = GameData::getInstance();
        // A copy, since pop_front destroys the entry it came from.
        const Granted g = mlst_Unanswered.front();
        mlst_Unanswered.pop_front();
        // The amounts are unsigned, so the deduction stops at the balance: with 500 gold left of a
        // granted 3000, 500 is taken and 0 remains, not a huge wrapped number.
        data.setGold(data.getGold() - std::min(g.gold, data.getGold()));
        data.setCash(data.getCash() - std::min(g.cash, data.getCash()));
        data.save();
        if (UIManager* ui = UIManager::getInstance()) {
            ui->refresh_Gold();
            ui->refresh_Cash();
        }
    }
    // Redrawn even when no claim was noted here, as the attendance itself has changed.
    cmd_Refresh_Attention();
}

// Server answers find their method by these names, so a name passed to savePending or
// send_PVPReady must match its entry here exactly.
const engine::CommandMap* UI_GameMode::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_GameMode>({
        {"cmd_NormalMode", &UI_GameMode::cmd_NormalMode},
        {"cmd_PVPMode", &UI_GameMode::cmd_PVPMode},
        {"cmd_PVPModeOpen", &UI_GameMode::cmd_PVPModeOpen},
        {"cmd_PVPModeOpenFail", &UI_GameMode::cmd_PVPModeOpenFail},
        {"cmd_Close", &UI_GameMode::cmd_Close},
        {"cmd_StarOpen", &UI_GameMode::cmd_StarOpen},
        {"cmd_Refresh_Stars", &UI_GameMode::cmd_Refresh_Stars},
        {"cmd_DailyReward_Taken", &UI_GameMode::cmd_DailyReward_Taken},
        {"cmd_DailyReward_Refused", &UI_GameMode::cmd_DailyReward_Refused},
        {"cmd_DailyReward_1", &UI_GameMode::cmd_DailyReward_1},
        {"cmd_DailyReward_2", &UI_GameMode::cmd_DailyReward_2},
        {"cmd_DailyReward_3", &UI_GameMode::cmd_DailyReward_3},
        {"cmd_DailyReward_4", &UI_GameMode::cmd_DailyReward_4},
        {"cmd_DailyReward_5", &UI_GameMode::cmd_DailyReward_5},
        {"cmd_DailyReward_6", &UI_GameMode::cmd_DailyReward_6},
        {"cmd_DailyReward_7", &UI_GameMode::cmd_DailyReward_7},
        {"cmd_DailyReward_Bonus", &UI_GameMode::cmd_DailyReward_Bonus},
    });
    return &map;
}
