// The lobby's flow against a real karbel-server: new and returning players, the base-name rules, the
// terms and the story, the game-mode screen with attendance, and on into the battle.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LobbyServerFixture.h"
#include "battle/BattleScene.h"
#include "engine/Application.h"
#include "shared/Log.h"
#include "engine/SceneManager.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/ui/UIInput.h"
#include "ui/SceneLoading.h"
#include "ui/SceneLobby.h"
#include "ui/UIManager.h"
#include "progression/StarManager.h"
#include "ui/UI_GameMode.h"
#include "ui/UI_Stars.h"
#include "ui/UI_Term.h"

using Json = nlohmann::ordered_json;

namespace {

class LobbyTest : public LobbyServerTest {
protected:
    LobbyTest() {
        engine::SceneManager::add("SceneLobby", SceneLobby::build);
        engine::SceneManager::add("SceneLoading", SceneLoading::build);
        engine::SceneManager::add("SceneGame", BattleScene::build);
        openLobby();
    }

    // A start of the game: the lobby scene from the beginning, up to the played title.
    void openLobby() {
        engine::SceneManager::loadNow(world, "SceneLobby");
        frames(3);
        lobby = SceneLobby::getInstance();
        ui = UIManager::getInstance();
        popup = PopupManager::getInstance();
        ASSERT_TRUE(lobby && lobby->titleReady());
    }
    bool shown(const char* panel) const {
        const engine::GameObject* o = ui->getUI(panel);
        return o && o->activeSelf();
    }
    std::string popupText() const {
        return popup->mp_PopupOK->find("lblContents")->getComponent<engine::UILabel>()->text();
    }
    // The header and text of the popup that is open, of the kind it is.
    std::pair<std::string, std::string> openPopup() const {
        engine::GameObject* shown = popup->m_PopupType == POPUPTYPE_YESNO ? popup->mp_PopupYESNO : popup->mp_PopupOK;
        return {shown->find("lblTitle")->getComponent<engine::UILabel>()->text(),
                shown->find("lblContents")->getComponent<engine::UILabel>()->text()};
    }
    void typeName(const std::string& name) {
        lobby->mlbl_Nickname->setValue(name);
        lobby->cmd_NicknameComplete();
        frames(5);  // registration, login, the new base's push, synchronisation
    }
    // Start → (terms) → story → name → registration → login → synchronisation → mode screen.
    void newPlayer(const std::string& name) {
        lobby->cmd_GameMode_Open();
        frames(2);
        ASSERT_TRUE(shown("UI_Terms"));
        auto* term = ui->getUI("UI_Terms")->getComponent<UI_Term>();
        term->toggleTerm1();
        term->toggleTerm2();
        term->Confirm();
        ASSERT_TRUE(shown("UI_Story"));
        lobby->cmd_StoryEnd();
        ASSERT_TRUE(shown("UI_Nickname"));
        typeName(name);
        ASSERT_TRUE(shown("UI_GameMode")) << popupText();
    }
    Json lastRequest() const { return Json::parse(NetworkManager::getInstance()->mp_WorkItem.mstr_Data); }

    SceneLobby* lobby = nullptr;
    UIManager* ui = nullptr;
    PopupManager* popup = nullptr;
};

TEST_F(LobbyTest, ANewPlayerGoesFromTheTermsToTheBattle) {
    newPlayer("새기지");
    GameData& data = GameData::getInstance();
    EXPECT_EQ(data.mstr_Name, "새기지");
    EXPECT_GT(data.getUserSeq(), 0);
    EXPECT_FALSE(shown("UI_Loading"));
    EXPECT_FALSE(popup->isShow());
    EXPECT_GT(data.getSaveCnt(), data.mn_SaveCntServer) << "saved past the server's counter";

    engine::sendCommand(ui->getUI("UI_GameMode"), "cmd_NormalMode");
    frames(2);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "SceneLoading");
    int framesOfLoading = 0;
    while (engine::SceneManager::activeSceneName() == "SceneLoading" && framesOfLoading < 200) {
        frames(1);
        ++framesOfLoading;
    }
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "SceneGame");
    EXPECT_GE(framesOfLoading, 45) << "at least a second of fixed steps, however fast the load";
    EXPECT_NE(world.find("NetworkManager"), nullptr) << "the manager came along";
}

TEST_F(LobbyTest, AReturningPlayerWhoseDeviceIsAheadPushesAndOneWhoseServerIsAheadFetches) {
    newPlayer("돌아온자");
    GameData& data = GameData::getInstance();
    data.setGold(123456789);
    data.save();

    openLobby();  // the next start of the game on this device: it is ahead of the server
    lobby->cmd_GameMode_Open();
    frames(3);
    EXPECT_TRUE(shown("UI_GameMode"));
    const Json pushed = lastRequest();
    EXPECT_EQ(pushed["PUSHDATA"]["GOLD"], 123456789u);
    EXPECT_EQ(pushed["LOGDATA"], "로그인");

    // Another device of the same player, with nothing saved: the server's copy is ahead.
    engine::Settings::instance().deleteKey(GameData::kSaveKey);
    GameData::getInstance() = GameData();
    openLobby();
    lobby->cmd_GameMode_Open();
    frames(3);
    EXPECT_TRUE(shown("UI_GameMode"));
    EXPECT_FALSE(lastRequest().contains("PUSHDATA"));
    EXPECT_EQ(GameData::getInstance().getGold(), 123456789u);
    EXPECT_EQ(GameData::getInstance().mstr_Name, "돌아온자");
    EXPECT_GT(GameData::getInstance().getSaveCnt(), GameData::getInstance().mn_SaveCntServer)
        << "the local counter caught up with the server's and the save counted past it";
}

TEST_F(LobbyTest, BaseNamesFollowTheirRulesAndARefusalLetsThePlayerTryAgain) {
    engine::Localization::instance().setLanguage("en");  // a new English player goes straight to the story
    lobby->cmd_GameMode_Open();
    frames(2);
    EXPECT_FALSE(shown("UI_Terms"));
    ASSERT_TRUE(shown("UI_Story"));
    lobby->cmd_StoryEnd();
    engine::Localization::instance().setLanguage("ko");

    struct Case {
        const char* name;
        const char* refusal;
    };
    for (const Case c : {Case{"기지 하나", "기지이름은 한글만 사용가능합니다."}, Case{"ㄱ기지", "기지이름은 한글만 사용가능합니다."},
                         Case{"기지!", "기지이름은 한글만 사용가능합니다."},
                         Case{"가나다라마바사아자", "기지이름은 최대 8글자까지 가능합니다."}}) {
        popup->cmd_Close();
        lobby->mlbl_Nickname->setValue(c.name);
        lobby->cmd_NicknameComplete();
        EXPECT_EQ(popupText(), c.refusal) << c.name;
        EXPECT_FALSE(lobby->blnSendNickname) << c.name;
        EXPECT_FALSE(NetworkManager::getInstance()->isBusy()) << c.name << ": nothing sent";
    }
    popup->cmd_Close();
    // An empty name passes the rules and is sent: the server refuses it, and the player may try again.
    typeName("");
    EXPECT_EQ(popup->mp_PopupOK->find("lblTitle")->getComponent<engine::UILabel>()->text(), "기지이름 등록");
    EXPECT_FALSE(lobby->blnSendNickname);
    EXPECT_TRUE(shown("UI_Nickname"));
    popup->cmd_OK();

    // Eight syllables are taken; a second tap while the registration is under way does nothing.
    lobby->mlbl_Nickname->setValue("가나다라마바사아");
    lobby->cmd_NicknameComplete();
    lobby->cmd_NicknameComplete();
    EXPECT_EQ(NetworkManager::getInstance()->queuedCount(), 0u);
    frames(5);
    EXPECT_TRUE(shown("UI_GameMode")) << popupText();
    EXPECT_EQ(GameData::getInstance().mstr_Name, "가나다라마바사아");
}

TEST_F(LobbyTest, TheTermsComeBackUntilBothAreAgreedAndTheStoryTapTogglesItsSpeed) {
    lobby->cmd_ShowTerms();
    auto* term = ui->getUI("UI_Terms")->getComponent<UI_Term>();
    term->toggleTerm1();
    term->Confirm();
    EXPECT_FALSE(shown("UI_Terms"));
    EXPECT_EQ(popupText(), "약관에 모두 동의해야 게임을 플레이 할 수 있습니다.");
    popup->cmd_OK();
    EXPECT_TRUE(shown("UI_Terms"));
    EXPECT_FALSE(shown("UI_Story"));

    term->toggleTerm2();
    term->Confirm();
    ASSERT_TRUE(shown("UI_Story"));
    EXPECT_FALSE(lobby->mp_UIIngameHide->activeSelf());
    lobby->cmd_StorySpeed();
    EXPECT_EQ(engine::Time::timeScale(), 4);
    EXPECT_TRUE(lobby->mp_StorySpeedUp->activeSelf());
    lobby->cmd_StorySpeed();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(lobby->mp_StorySpeedUp->activeSelf());
    // The story's tween ends it: the base-name screen follows.
    frames(static_cast<int>(30 * 30));
    EXPECT_FALSE(shown("UI_Story"));
    EXPECT_TRUE(shown("UI_Nickname"));
}

TEST_F(LobbyTest, AttendanceGrantsOneDayAtATimeAndTheBonusOnTheSeventhsDay) {
    newPlayer("출석왕");
    GameData& data = GameData::getInstance();
    engine::GameObject* panel = ui->getUI("UI_GameMode");
    auto claim = [&](const char* command) {
        popup->cmd_Close();
        engine::sendCommand(panel, command);
        const std::string text = popupText();
        frames(2);  // the push is answered
        return text;
    };
    // The next server day, and the login that tells the device.
    int64_t now = 1767225600;
    auto nextDay = [&] {
        std::ofstream(home.path() / "clock") << (now += 86400) << "\n";
        NetworkManager::getInstance()->send_Login(nullptr, "", "");
        frames(2);
    };
    const uint64_t gold = data.getGold();
    EXPECT_EQ(claim("cmd_DailyReward_1").rfind("출석 보상 지급 완료", 0), 0u);
    EXPECT_EQ(data.getGold(), gold + 3000);
    EXPECT_EQ(data.mn_Attention.get(), 1);
    EXPECT_EQ(data.mn_AttentionLast.get(), data.mn_Today);
    EXPECT_EQ(lastRequest()["LOGDATA"].get<std::string>().rfind("출석체크 : 골드(", 0), 0u);
    EXPECT_EQ(claim("cmd_DailyReward_2"), "아직 지급 받을 수 없습니다.");
    EXPECT_EQ(claim("cmd_DailyReward_1"), "이미 지급 받았습니다.");
    EXPECT_EQ(claim("cmd_DailyReward_Bonus"), "출석 체크를 모두 하면 지급 받을 수 있습니다.");

    const char* days[] = {"cmd_DailyReward_2", "cmd_DailyReward_3", "cmd_DailyReward_4", "cmd_DailyReward_5",
                          "cmd_DailyReward_6", "cmd_DailyReward_7"};
    for (const char* day : days) {
        nextDay();
        EXPECT_EQ(claim(day).rfind("출석 보상 지급 완료", 0), 0u) << day;
    }
    ASSERT_EQ(data.mn_Attention.get(), 7) << "the server took every day";
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_FALSE(panel->find("Window/Day8/CanReceive")->activeSelf()) << "no new day: the bonus place does not glow";
    EXPECT_TRUE(panel->find("Window/Day7/Complete")->activeSelf());
    EXPECT_EQ(claim("cmd_DailyReward_Bonus").rfind("개근 보상 지급 완료", 0), 0u);
    EXPECT_EQ(data.mn_Attention.get(), 8);
    NetworkManager::getInstance()->send_Login(nullptr, "", "");
    frames(2);
    EXPECT_EQ(data.mn_Attention.get(), 8) << "the server kept the bonus";
}

// A claim on a login two days old: the device grants it, the server refuses it; the player is told, the
// grant is taken back and the places show as the server says, where today's claim is then taken.
TEST_F(LobbyTest, AnAttendanceClaimTheServerRefusesIsShownAndTakenBack) {
    newPlayer("출석늦음");
    GameData& data = GameData::getInstance();
    engine::GameObject* panel = ui->getUI("UI_GameMode");
    const uint64_t gold = data.getGold();
    const int loginDay = data.mn_Today;
    std::ofstream(home.path() / "clock") << 1767225600 + 2 * 86400 << "\n";
    popup->cmd_Close();
    engine::sendCommand(panel, "cmd_DailyReward_1");
    EXPECT_EQ(data.getGold(), gold + 3000) << "granted before the server answers";
    frames(4);  // the refusal, then the server's values fetched back
    EXPECT_EQ(openPopup().first, "에러");
    EXPECT_EQ(openPopup().second, "출석체크를 할 수 없습니다. 출석 정보를 서버에서 다시 받습니다.");
    EXPECT_EQ(data.getGold(), gold);
    EXPECT_EQ(data.mn_Attention.get(), 0);
    EXPECT_EQ(data.mn_Today, loginDay + 2);
    EXPECT_TRUE(panel->find("Window/Day1/CanReceive")->activeSelf());
    EXPECT_FALSE(panel->find("Window/Day1/Complete")->activeSelf());
    EXPECT_TRUE(data.mj_Outbox.empty());

    popup->cmd_Close();
    engine::sendCommand(panel, "cmd_DailyReward_1");
    frames(2);
    EXPECT_EQ(data.getGold(), gold + 3000);
    EXPECT_EQ(data.mn_Attention.get(), 1);
    EXPECT_TRUE(data.mj_Outbox.empty()) << "taken";
}

TEST_F(LobbyTest, AServerStoppedMidSessionIsRetriedUntilItIsBackAndTheGameGoesOn) {
    newPlayer("끈기");
    const int port = server->port();
    engine::Http::closeConnections();
    server->kill(SIGTERM);

    openLobby();
    lobby->cmd_GameMode_Open();
    frames(2);
    ASSERT_TRUE(popup->isPinnedFor(NetworkManager::getInstance()->gameObject()));
    EXPECT_EQ(popupText(), "통신을 실패 했습니다.");
    const std::string body = NetworkManager::getInstance()->mp_WorkItem.mstr_Data;
    popup->cmd_OK();  // still down: the popup comes back
    frames(2);
    EXPECT_TRUE(popup->isPinnedFor(NetworkManager::getInstance()->gameObject()));

    server = std::make_unique<ServerProcess>("sqlite:" + (home.path() / "server.db").string(), clockFile,
                                             std::vector<std::string>{"--listen", "127.0.0.1:" + std::to_string(port)});
    ASSERT_EQ(server->port(), port);
    popup->cmd_OK();
    EXPECT_EQ(NetworkManager::getInstance()->mp_WorkItem.mstr_Data, body) << "the same request goes again";
    frames(3);
    EXPECT_FALSE(popup->isShow());
    EXPECT_TRUE(shown("UI_GameMode"));
}

TEST_F(LobbyTest, TheBattleModeWaitsForLevelTenAndTheBarredPopupQuits) {
    newPlayer("레벨");
    GameData& data = GameData::getInstance();
    engine::GameObject* panel = ui->getUI("UI_GameMode");
    engine::GameObject* lock = panel->getComponent<UI_GameMode>()->mp_LevelLimit_PVPMODE;
    for (const int shownLevel : {9, 10}) {
        data.setLevel(shownLevel - 1);
        panel->setActive(false);
        panel->setActive(true);
        EXPECT_EQ(lock->activeSelf(), shownLevel < 10);
        popup->cmd_Close();
        engine::sendCommand(panel, "cmd_PVPMode");
        frames(3);
        EXPECT_EQ(popup->isShow() && popupText().rfind("대전 모드 입장은 기지 레벨 10 이상부터", 0) == 0, shownLevel < 10)
            << shownLevel;
        // From level 10 the server's answer about the day's entries opens the battle-mode screen.
        EXPECT_EQ(shown("UI_Pvp"), shownLevel >= 10) << shownLevel;
    }
    EXPECT_EQ(data.mn_PVPCoupon.get(), 5) << "the day's entries as the server counts them";
    ui->hideUI("UI_Pvp");
    engine::sendCommand(panel, "cmd_Close");
    EXPECT_FALSE(shown("UI_GameMode"));
    EXPECT_TRUE(lobby->mp_UIIngameHide->activeSelf());

    engine::sendCommand(lobby->gameObject(), "cmd_Exit");
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(LobbyTest, ARefusedSignInStillPlaysTheTitleAndTheStartButtonOffersItAgain) {
    engine::GameService::instance().reset();
    SocialManager::getInstance().reset();
    engine::GameService::instance().setRefuseSignIn(true);
    openLobby();
    EXPECT_FALSE(SocialManager::getInstance().isLogin());
    EXPECT_FALSE(shown("UI_Loading"));
    lobby->cmd_GameMode_Open();
    EXPECT_EQ(popupText(), "구글 플레이에 로그인을 해야 게임을 할 수 있습니다.(13)");
    EXPECT_FALSE(NetworkManager::getInstance()->isBusy()) << "no login without a sign-in";

    engine::GameService::instance().setRefuseSignIn(false);
    popup->cmd_OK();  // signs in again
    EXPECT_TRUE(SocialManager::getInstance().isLogin());
    lobby->cmd_GameMode_Open();
    frames(2);
    EXPECT_TRUE(shown("UI_Terms"));
}

TEST_F(LobbyTest, TheTranslationSheetOpensInTheDisplayLanguageAndTheChatFromItsSetting) {
    engine::LinkOpener::setHeadless(true);
    engine::Settings::instance().setString(SceneLobby::kCommunitySetting, "https://chat.example/karbel");
    struct Case {
        const char* language;
        std::vector<std::string> opened;
    };
    for (const Case& c : {Case{"en", {SceneLobby::kDefaultTranslateEnglish}}, Case{"ja", {SceneLobby::kDefaultTranslateJapanese}},
                          Case{"ko", {}}}) {
        engine::LinkOpener::clearOpened();
        engine::Localization::instance().setLanguage(c.language);
        lobby->cmd_TranslateDonate();
        popup->cmd_YES();
        EXPECT_EQ(engine::LinkOpener::opened(), c.opened) << c.language;
    }
    engine::LinkOpener::clearOpened();
    lobby->cmd_KakaoOpenTalk();
    EXPECT_EQ(engine::LinkOpener::opened(), std::vector<std::string>{"https://chat.example/karbel"});
}

TEST_F(LobbyTest, ThePlanetPaysTheServersHoursOnceAndEveryLoginReadsItsStampAndStage) {
    int64_t now = kStart;
    auto advanceHours = [&](int64_t hours) { std::ofstream(clockFile) << (now += hours * 3600) << "\n"; };
    auto restartGame = [&] {  // a new start of the game on this device: the title, then the login
        openLobby();
        lobby->cmd_GameMode_Open();
        frames(3);
        ASSERT_TRUE(shown("UI_GameMode"));
    };
    newPlayer("행성주인");
    StarManager& stars = StarManager::getInstance();
    GameData& data = GameData::getInstance();
    EXPECT_EQ(stars.mn_StarTime, now) << "the server stamped the new account's planet";

    advanceHours(3);
    restartGame();
    frames(1);
    EXPECT_EQ(ui->getUI("UI_GameMode")->find("Window/Stars/lblPercent")->getComponent<engine::UILabel>()->text(), "37.50%");
    engine::sendCommand(ui->getUI("UI_GameMode"), "cmd_StarOpen");
    ASSERT_TRUE(shown("UI_Stars"));
    auto* screen = ui->getUI("UI_Stars")->getComponent<UI_Stars>();
    const uint64_t before = data.getGold();
    screen->cmd_Reward();
    frames(3);
    EXPECT_EQ(popupText(), "3,000골드를 획득 했습니다.");
    EXPECT_EQ(data.getGold(), before + 3000);
    EXPECT_EQ(stars.mn_StarTime, now) << "the server's stamp of the collection, fetched";
    screen->cmd_Reward();
    frames(3);
    EXPECT_EQ(data.getGold(), before + 3000) << "the same hours are not paid twice";

    // Developed two hours later; the next start of the game finds the new stage and its own start.
    advanceHours(2);
    restartGame();
    data.setGold(5000);
    screen = ui->getUI("UI_Stars")->getComponent<UI_Stars>();
    screen->cmd_Buy_Do();
    frames(3);
    EXPECT_EQ(popupText(), "행성 발전이 완료 되었습니다.");
    stars.setLevel(0);  // what this device holds no longer matters once it logs in
    stars.mn_StarTime = 0;
    data.save();
    advanceHours(1);
    restartGame();
    EXPECT_EQ(stars.getLevel(), 1);
    EXPECT_EQ(stars.mn_StarTime, now - 3600) << "the development restarted the accumulation";
    EXPECT_EQ(stars.getCurrentAmount(), 2200u) << "an hour at the developed stage, nothing from before it";

    // Leaving the lobby for the background leaves the full-planet notification; coming back takes it away.
    engine::LocalNotifications& notices = engine::LocalNotifications::instance();
    notices.reset();
    engine::Application::pause(true);
    ASSERT_EQ(notices.pending().size(), 1u);
    EXPECT_NEAR(stars.getPushDelay(), 7 * 3600, 1) << "2,200 of 17,600: seven hours to the cap";
    engine::Application::pause(false);
    EXPECT_TRUE(notices.pending().empty());
}

}  // namespace

namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The files of the data folder kept aside (damaged or unreadable stores, a malformed secret).
std::vector<std::filesystem::path> keptFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos || name.find(".broken-") != std::string::npos)
            kept.push_back(e.path());
    }
    return kept;
}

// One character of the stored save's Base64 text changed, as a stray write or an edit by hand leaves it.
void editOneByte(const std::filesystem::path& dir) {
    std::string text = readAll(dir / "settings.json");
    const size_t at = text.find("\"DATA\": \"") + 20;
    text[at] = text[at] == 'A' ? 'B' : 'A';
    std::ofstream(dir / "settings.json", std::ios::binary) << text;
}

}  // namespace

// A save that is damaged between two starts is never lost in silence: the damaged store is kept aside
// as it was found, the player is told, and the game comes back from the save before the last where
// that one is whole, else (after the player agrees) from the server's copy: the same account, as the
// player id lives apart from the settings.
TEST_F(LobbyTest, ADamagedSaveIsKeptToldAndRecovered) {
    namespace fs = std::filesystem;
    newPlayer("복구기지");
    const int account = GameData::getInstance().getUserSeq();
    const std::string playerId = SocialManager::getInstance().getUserID();
    const fs::path store = engine::Settings::instance().file();

    struct Case {
        const char* name;
        void (*damage)(const fs::path& dir);
        bool restoredLocally;  // from the save before the last; else offered from the server
    };
    const Case cases[] = {
        {"one edited byte", editOneByte, true},
        {"one edited byte, no earlier save",
         [](const fs::path& dir) {
             editOneByte(dir);
             fs::remove(dir / "settings.json.prev");
         },
         false},
        {"secret key gone", [](const fs::path& dir) { fs::remove(dir / "secret.key"); }, false},
        {"settings unreadable", [](const fs::path& dir) { std::ofstream(dir / "settings.json") << "{\"values\":"; },
         true},
        {"settings unreadable, no earlier save",
         [](const fs::path& dir) {
             std::ofstream(dir / "settings.json") << "{\"values\":";
             fs::remove(dir / "settings.json.prev");
         },
         false},
    };
    uint64_t gold = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& old : keptFiles(home.path())) fs::remove(old);
        // The server gets one amount; the device saves on past it; then the store is damaged.
        GameData::getInstance().setGold(++gold);
        GameData::getInstance().save();
        openLobby();
        lobby->cmd_GameMode_Open();
        frames(3);
        ASSERT_TRUE(shown("UI_GameMode"));
        const uint64_t pushed = gold;
        GameData::getInstance().setGold(++gold);
        GameData::getInstance().save();
        c.damage(home.path());
        const std::string damaged = readAll(store);

        // The next start of the game.
        engine::LogCapture log;
        engine::Settings::useFolder(home.path());
        GameData::getInstance() = GameData();
        openLobby();
        const auto kept = keptFiles(home.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readAll(kept[0]), damaged) << "kept as it was found";
        ASSERT_TRUE(popup->isShow());
        const auto [header, text] = openPopup();
        EXPECT_NE(text.find(kept[0].filename().string()), std::string::npos) << text;
        if (c.restoredLocally) {
            EXPECT_EQ(header, "저장 데이터");
            EXPECT_NE(text.find("그 전에 저장된 데이터로 되돌렸습니다"), std::string::npos) << text;
            EXPECT_EQ(GameData::getInstance().getGold(), pushed) << "the save before the last";
            popup->cmd_OK();
            lobby->cmd_GameMode_Open();
        } else {
            EXPECT_EQ(header, "저장 데이터 손상");
            EXPECT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
            EXPECT_NE(text.find("서버에 저장된 데이터로 복구하시겠습니까?"), std::string::npos) << text;
            EXPECT_EQ(GameData::getInstance().getGold(), 0u) << "nothing of the damaged save is taken";
            popup->cmd_YES();
        }
        frames(3);
        ASSERT_TRUE(shown("UI_GameMode"));
        EXPECT_EQ(GameData::getInstance().getGold(), pushed);
        EXPECT_EQ(GameData::getInstance().getUserSeq(), account) << "the same account";
        EXPECT_EQ(SocialManager::getInstance().getUserID(), playerId);
        EXPECT_EQ(GameData::getInstance().mstr_Name, "복구기지");
        EXPECT_EQ(readAll(kept[0]), damaged) << "never written over";
    }
}
