#include "ui/BalanceBotLobby.h"

#include <cmath>

#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/platform/DeviceClock.h"
#include "progression/StarManager.h"
#include "ui/LobbyAutoPlay.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UI_GameMode.h"
#include "ui/UI_GameOverPVP.h"
#include "ui/UI_Pvp.h"
#include "ui/UI_Stars.h"

using engine::GameObject;

namespace {

constexpr const char* kObject = "BalanceBotLobby";
BalanceBotLobby* s_Instance = nullptr;

template <class T>
T* shownScreen(const char* name) {
    UIManager* ui = UIManager::getInstance();
    GameObject* o = ui ? ui->getUI(name) : nullptr;
    return o && o->activeSelf() ? o->getComponent<T>() : nullptr;
}

}  // namespace

BalanceBotLobby* BalanceBotLobby::attach(engine::World& world, Plan plan) {
    if (s_Instance) {
        s_Instance->newVisit();
        return s_Instance;
    }
    GameObject* o = world.create(kObject);
    engine::dontDestroyOnLoad(o);
    auto* bot = o->addComponent<BalanceBotLobby>();
    bot->m_Plan = std::move(plan);
    s_Instance = bot;
    LobbyAutoPlay::sfn_BeforeStart = [] { return s_Instance && s_Instance->step(); };
    bot->newVisit();
    return bot;
}

BalanceBotLobby* BalanceBotLobby::instance() {
    return s_Instance;
}

void BalanceBotLobby::onDestroy() {
    if (s_Instance != this) return;
    s_Instance = nullptr;
    LobbyAutoPlay::sfn_BeforeStart = nullptr;
}

void BalanceBotLobby::newVisit() {
    ++mn_Visit;
    mbln_Leaving = false;
    mbln_Collected = mbln_Developed = mbln_Started = false;
    if (!mbln_DayOver) return;
    // The next morning: the server's clock and the device's move on a day together, before the login reads
    // the server's.
    mbln_DayOver = false;
    ++mn_Day;
    engine::DeviceClock::shift(kDay);
    mn_ClockWritten = -1;
    tickClock();
}

void BalanceBotLobby::tickClock() {
    if (!m_Plan.setServerTime) return;
    const int64_t now =
        m_Plan.clockStart + mn_Day * kDay + static_cast<int64_t>(engine::Time::realtimeSinceStartup());
    if (now == mn_ClockWritten) return;
    mn_ClockWritten = now;
    m_Plan.setServerTime(now);
}

void BalanceBotLobby::update() {
    tickClock();
    if (SceneGame::getInstance()) battleTime();
}

bool BalanceBotLobby::battleModeOpen() const {
    return GameData::getInstance().getLevel() + 1 >= kBattleModeLevel;
}

void BalanceBotLobby::battleTime() {
    mf_DaySeconds += engine::Time::unscaledDeltaTime();
    if (m_Plan.daySeconds > 0 && mf_DaySeconds >= m_Plan.daySeconds && mn_Day + 1 < m_Plan.days) {
        mf_DaySeconds -= m_Plan.daySeconds;
        mbln_DayOver = true;
    }
    if (mbln_Leaving) return;
    if (GameData::getInstance().m_GameMode == GAMEMODE_PVP) {
        // The fight is over when the base is destroyed; its end screen leads back to the lobby.
        if (auto* over = shownScreen<UI_GameOverPVP>(UI_GameOverPVP::kName)) {
            mbln_Leaving = true;
            over->cmd_Exit();
        }
        return;
    }
    // A player who has just reached the battle mode still fights the battle's first boss before leaving for it;
    // a run in days meets the battle mode between days instead (a battle restarted mid-day would bring a second
    // start wave into the minutes the report takes as the opening pace, and its first day would differ from a
    // shorter run's).
    const int today = GameData::getInstance().mn_Today;
    const bool forBattleMode = m_Plan.daySeconds <= 0 && battleModeOpen() && GameData::getInstance().getBossLevel() > 0 &&
                               mn_TriedDay != today && mn_LeftForDay != today;
    if (!mbln_DayOver && !forBattleMode) return;
    mbln_Leaving = leaveBattle();
    if (mbln_Leaving && forBattleMode) mn_LeftForDay = today;
}

// The options screen's button back to the lobby, as a player presses it; not while another screen or a
// popup is up (a box being opened, a purchase under way).
bool BalanceBotLobby::leaveBattle() {
    UIManager* ui = UIManager::getInstance();
    PopupManager* popup = PopupManager::getInstance();
    if (!ui || (popup && popup->isShow()) || ui->showUICount() > 0) return false;
    ui->cmd_Option_Open();
    engine::sendCommand(ui->getUI("UI_Option"), "cmd_Mainmenu");
    return true;
}

bool BalanceBotLobby::step() {
    if (shownScreen<UI_Stars>(UI_Stars::kName)) return planetStep();
    if (shownScreen<UI_Pvp>(UI_Pvp::kName)) return battleModeStep();
    UIManager* ui = UIManager::getInstance();
    GameObject* modeScreen = ui ? ui->getUI("UI_GameMode") : nullptr;
    auto* mode = modeScreen ? modeScreen->getComponent<UI_GameMode>() : nullptr;
    if (!mode) return false;
    if (mbln_Started) return true;  // the battle-mode fight is loading

    // Attendance: the next place once a day, and the bonus as soon as the seventh is taken.
    const GameData& data = GameData::getInstance();
    const int claimed = data.mn_Attention.get();
    if (claimed == UI_GameMode::kPlaces - 1 ||
        (claimed < UI_GameMode::kPlaces - 1 && data.mn_AttentionLast.get() < data.mn_Today)) {
        mode->cmd_DailyReward(claimed + 1);
        return true;
    }
    if (mn_PlanetVisit != mn_Visit) {
        mn_PlanetVisit = mn_Visit;
        mode->cmd_StarOpen();
        return true;
    }
    if (battleModeOpen() && mn_BattleModeVisit != mn_Visit &&
        (mn_RewardDay != data.mn_Today || mn_TriedDay != data.mn_Today)) {
        mn_BattleModeVisit = mn_Visit;
        mode->cmd_PVPMode();  // the server's answer opens the battle-mode screen
        return true;
    }
    return false;
}

bool BalanceBotLobby::developPays() {
    const StarManager& stars = StarManager::getInstance();
    const int next = stars.getLevel() + 1;
    if (!stars.canLevelUP() || next >= static_cast<int>(stars.mlst_Stars.size())) return false;
    const uint64_t gain =
        stars.mlst_Stars[next].mn_GoldMax.get() -
        std::min(stars.mlst_Stars[next].mn_GoldMax.get(), stars.getCurrent().mn_GoldMax.get());
    return gain >= stars.getLevelUpPrice();
}

// Collects whatever the planet holds, then develops it when the gold covers a stage that pays; a stage
// restarts the accumulation, so the gold is always collected first.
bool BalanceBotLobby::planetStep() {
    auto* screen = shownScreen<UI_Stars>(UI_Stars::kName);
    const StarManager& stars = StarManager::getInstance();
    if (!mbln_Collected) {
        mbln_Collected = true;
        if (stars.getCurrentAmount() > 0) {
            screen->cmd_Reward();
            return true;
        }
    }
    if (!mbln_Developed) {
        mbln_Developed = true;
        if (developPays() && GameData::getInstance().getGold() >= stars.getLevelUpPrice()) {
            screen->cmd_Buy();
            if (PopupManager* popup = PopupManager::getInstance();
                popup && popup->isShow() && popup->m_PopupType == POPUPTYPE_YESNO)
                popup->cmd_YES();
            return true;
        }
    }
    screen->cmd_Close();
    return true;
}

// The reward of the finished day first (the claim says when there is none), then the day's one fight.
bool BalanceBotLobby::battleModeStep() {
    auto* screen = shownScreen<UI_Pvp>(UI_Pvp::kName);
    const int today = GameData::getInstance().mn_Today;
    if (mn_RewardDay != today) {
        mn_RewardDay = today;
        screen->cmd_Reward();
        return true;
    }
    if (mn_TriedDay != today && !mbln_Started) {
        mn_TriedDay = today;
        if (GameData::getInstance().mn_PVPCoupon.get() > 0) {
            mbln_Started = true;
            screen->cmd_StartPvp();  // its answer loads the battle
            return true;
        }
    }
    mbln_Started = false;  // a refused start leaves the screen up
    screen->cmd_Close();
    return true;
}
