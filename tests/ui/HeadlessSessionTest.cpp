#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "battle/BattleScene.h"
#include "shared/Log.h"
#include "engine/MainLoop.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "battle/SceneGame.h"
#include "engine/window/Input.h"
#include "ui/IngameUIFixture.h"
#include "support/Tutorials.h"
#include "ui/UI_Backkey.h"

using namespace engine;

namespace {

struct Session {
    std::vector<std::string> journal;
    std::vector<std::string> popupsOpened;  // the text of each popup seen coming on screen
    const GameObject* lastPopup = nullptr;
    int maxMessages = 0;
};

Vec2 toScreen(Vec2 canvas) { return UIRoot::current()->canvas().canvasToScreen(canvas); }

// The popup panel on screen now, if any.
const GameObject* shownPopup(const PopupManager* popup) {
    for (const GameObject* panel : {popup->mp_PopupOK, popup->mp_PopupYESNO})
        if (panel && panel->activeInHierarchy()) return panel;
    return nullptr;
}

std::string contents(const GameObject* panel) {
    const GameObject* label = panel ? panel->find("lblContents") : nullptr;
    const auto* text = label ? label->getComponent<UILabel>() : nullptr;
    return text ? text->text() : "";
}

// One frame of a player: steering on the field, pausing and resuming, popups asked and answered by
// buttons, by the back key and by their countdown, items and messages.
void play(Session& s, int frame) {
    UIManager* ui = UIManager::getInstance();
    PopupManager* popup = PopupManager::getInstance();
    GameObject* scene = World::current().find("SceneGame");
    // What the last frame left on screen.
    if (const GameObject* open = shownPopup(popup); open != s.lastPopup) {
        if (open) s.popupsOpened.push_back(contents(open));
        s.lastPopup = open;
    }
    int t = frame % 900;
    // Steering on the open field, clear of the buttons (and of a popup's, which its backdrop covers).
    Vec2 field{static_cast<float>(Random::range(-300, 300)), static_cast<float>(Random::range(230, 420))};
    if (t % 60 < 40)
        Input::pressPointer(toScreen(field));
    else
        Input::releasePointer(toScreen(field));
    switch (t) {
        case 100: Input::releasePointer(toScreen(field)); break;
        case 101: Input::pressPointer(toScreen({310, 598})); break;  // pause
        case 102: Input::releasePointer(toScreen({310, 598})); break;
        case 160: Input::pressPointer(toScreen({0, -420})); break;  // resume ("계속하기")
        case 161: Input::releasePointer(toScreen({0, -420})); break;
        case 300:
            popup->show(POPUPTYPE_YESNO, "옵션포", "슬롯이 가득 찼습니다.", scene, "cmd_Shop_Open", "cmd_No");
            popup->cmd_AutoClose(10);
            break;
        case 640: Input::releaseBackKey(); break;  // bare field: the quit question
        case 660: Input::releasePointer(toScreen({0, 0})); break;
        case 661: Input::pressPointer(toScreen({130, -150})); break;  // NO
        case 662: Input::releasePointer(toScreen({130, -150})); break;
        case 700:
            popup->show(POPUPTYPE_OK, "알림", "확인", scene, "cmd_Exit", "");
            break;
        case 730: Input::releaseBackKey(); break;  // the back key presses OK
    }
    if (frame % 97 == 0) ui->cmd_UIMessage_Add("골드 +" + std::to_string(frame), "img_Gold");
    if (frame % 450 == 0) {
        GameData::getInstance().setItem_Bomb(2);
        ui->cmd_RefreshCounter();
    }
    if (GameObject* grid = ui->mp_MessageGrid->gameObject())
        s.maxMessages = std::max(s.maxMessages, grid->childCount());
}

}  // namespace

// Twenty minutes of play in the headless build, on its fixed 1/30 s step.
TEST(HeadlessSession, TwentyMinutesOfUiPlay) {
    useOwnSettingsFolder();
    Localization::instance().setLanguage("ko");
    GameData::getInstance() = GameData();
    GameData::getInstance().setLevel(3);
    static Session* current = nullptr;
    Session session;
    current = &session;
    SceneManager::add("UISession", [](World& world) {
        GameObject* scene = world.create("SceneGame");
        scene->addComponent<SceneStandIn>(&current->journal);
        IngameUIBuilder::build(world, scene);
        // The back key on the bare field, as the battle reads it.
        startRoutine(scene, [scene] {
            if (Input::backKeyReleased()) UI_Backkey::doBattleBackKey(scene);
            return true;
        });
    });
    LogCapture log;
    MainLoopOptions options;
    options.headless = true;
    options.frames = 20 * 60 * 30;
    options.seed = 7;
    options.beforeFrame = [&](int frame) { play(session, frame); };
    std::ostringstream out;
    EXPECT_EQ(MainLoop::run(options, "UISession", out), 0);

    int cycles = options.frames / 900;
    int no = 0, exits = 0;
    for (const std::string& j : session.journal) {
        no += j == "cmd_No";
        exits += j == "cmd_Exit";
    }
    EXPECT_EQ(no, cycles) << "each countdown answered NO by itself";
    EXPECT_EQ(exits, cycles) << "each OK popup answered by the back key";
    ASSERT_EQ(session.popupsOpened.size(), size_t(3 * cycles)) << "each popup asked for came on screen";
    for (size_t i = 0; i < session.popupsOpened.size(); i += 3)
        EXPECT_EQ(std::vector<std::string>(session.popupsOpened.begin() + long(i), session.popupsOpened.begin() + long(i) + 3),
                  (std::vector<std::string>{"슬롯이 가득 찼습니다.", "카르벨을 종료하겠습니까?", "확인"}));
    EXPECT_LE(session.maxMessages, 3) << "messages remove themselves";
    for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

// The real battle with a player on it: steering across the field, the pause panel, the quit question
// answered NO, a popup answered by its countdown, and a boss. The player owns the triple speed, so the
// boss's 180 s of battle come within the default 90 s of play even with the pauses; KARBEL_SESSION_SECONDS
// plays longer (20 minutes: 1200).
TEST(HeadlessSession, BattleWithAPlayer) {
    useOwnSettingsFolder();
    Localization::instance().setLanguage("ko");
    GameData& data = GameData::getInstance();
    data = GameData();
    data.setStar(-1);
    data.addSpeed(300);
    data.setCurrentSpeed(300);
    // A player who has read the tutorial pages and saved too few times for the event offer: no screen comes
    // between the scripted steps.
    data.setSaveCnt(0);
    markTutorialsSeen();
    SceneManager::add("SceneGame", BattleScene::build);
    const char* env = std::getenv("KARBEL_SESSION_SECONDS");
    const int seconds = env ? std::atoi(env) : 90;

    int bannerFrames = 0, bossFrames = 0, answered = 0, pausedPanels = 0, runningUnderPopup = 0;
    bool quitAsked = false;
    const GameObject* lastPopup = nullptr;
    LogCapture log;
    MainLoopOptions options;
    options.headless = true;
    options.frames = seconds * 30;
    options.seed = 3;
    options.beforeFrame = [&](int frame) {
        UIManager* ui = UIManager::getInstance();
        PopupManager* popup = PopupManager::getInstance();
        if (!ui || !popup) return;
        // What the last frame left: a popup that stayed on screen for a frame holds the battle.
        const GameObject* open = shownPopup(popup);
        if (open && open == lastPopup && Time::timeScale() != 0) ++runningUnderPopup;
        lastPopup = open;
        if (SceneGame* battle = SceneGame::getInstance(); battle && battle->mp_Boss.activeAlive()) ++bossFrames;
        if (ui->mp_BossMessage->activeSelf()) ++bannerFrames;

        int t = frame % 600;
        if (t == 440 && ui->showUICount() > 0 && Time::timeScale() == 0) ++pausedPanels;
        if (t == 478) quitAsked = contents(open) == "카르벨을 종료하겠습니까?" && Time::timeScale() == 0;
        if (t == 490 && quitAsked && !open && Time::timeScale() > 0) ++answered;  // NO closed it, play went on

        Vec2 target{200 * std::cos(frame * 0.01f), 200 * std::sin(frame * 0.013f)};
        if (t < 400)
            Input::pressPointer(toScreen(target));
        else
            Input::releasePointer(toScreen(target));
        if (t == 420) Input::pressPointer(toScreen({310, 598}));  // pause
        if (t == 421) Input::releasePointer(toScreen({310, 598}));
        if (t == 450) Input::pressPointer(toScreen({0, -420}));  // resume ("계속하기")
        if (t == 451) Input::releasePointer(toScreen({0, -420}));
        if (t == 470) Input::releaseBackKey();  // the quit question
        if (t == 480) Input::pressPointer(toScreen({130, -150}));  // NO
        if (t == 481) Input::releasePointer(toScreen({130, -150}));
        if (t == 500) {
            popup->show(POPUPTYPE_YESNO, "옵션포", "슬롯이 가득 찼습니다.", nullptr, "", "");
            popup->cmd_AutoClose(3);
        }
    };
    std::ostringstream out;
    EXPECT_EQ(MainLoop::run(options, "SceneGame", out), 0);
    const int cycles = (options.frames - 490 + 599) / 600;  // cycles that reach their answer
    EXPECT_EQ(answered, cycles) << "the quit question came on screen, held the battle and NO closed it";
    EXPECT_EQ(pausedPanels, (options.frames - 440 + 599) / 600) << "the pause panel held the battle";
    EXPECT_EQ(runningUnderPopup, 0) << "frames the battle ran on under a popup";
    EXPECT_GT(bossFrames, 0) << "a boss came";
    EXPECT_GT(bannerFrames, 0) << "and was announced";
    for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}
