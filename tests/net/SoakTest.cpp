// A long balance run (the game's own --bot, a separate process) against a real karbel-server through a
// proxy that drops one answer in five after the server acted and holds others past the game's short
// time-out; afterwards the first device starts again, and a fresh device signing in to the same account
// fetches exactly the gold, gems, level and layout the first one holds. Slow: scripts/soak.sh runs it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "FaultProxy.h"
#include "NetFixture.h"
#include "ServerProcess.h"
#include "engine/platform/GameService.h"
#include "progression/StarManager.h"

extern char** environ;

using Json = nlohmann::ordered_json;

namespace {

class SoakTest : public NetTest {
protected:
    // Seconds of play: SOAK_SECONDS, else twenty minutes.
    static int playSeconds() {
        const char* v = std::getenv("SOAK_SECONDS");
        return v && std::atoi(v) > 0 ? std::atoi(v) : 1200;
    }
    // Runs the bot to its end in a data folder of its own, kept; returns that folder.
    std::filesystem::path runBot(const std::string& serverRoot) {
        const std::filesystem::path gameHome = home.path() / "game", botHome = home.path() / "bot";
        std::filesystem::create_directories(gameHome);
        engine::Settings::useFolder(gameHome);
        engine::Settings::instance().setFloat(NetworkManager::kTimeoutSetting, 0.5f);
        engine::Settings::instance().save();
        const std::string seconds = std::to_string(playSeconds());
        std::vector<std::string> args = {KARBEL_BINARY, "--headless", "--bot", "--seconds", seconds, "--seed", "11",
                                         "--server", serverRoot, "--home", gameHome.string(),
                                         "--bot-home", botHome.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, (home.path() / "bot.log").c_str(), O_WRONLY | O_CREAT, 0644);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the bot's log: " << (home.path() / "bot.log");
        return botHome;
    }
    // A start of the game on a data folder: its local save, the login, the synchronisation.
    void startOn(const std::filesystem::path& folder) {
        engine::destroy(net->gameObject());
        frames(1);
        engine::Settings::useFolder(folder);
        engine::GameService::instance().reset();
        SocialManager::getInstance().reset();
        SocialManager::getInstance().ready_PushNotification(nullptr, "", "");
        SocialManager::getInstance().login(nullptr, "", "");
        GameData::getInstance() = GameData();
        CannonManager::getInstance().load();
        StarManager::getInstance().load();
        GameData::getInstance().load();
        net = NetworkManager::ensure(world);
        net->send_Login(caller, "cmd_OK", "cmd_Fail");
        settle();
        net->cmd_Synchronize("로그인", caller, "cmd_OK", "cmd_Fail");
        settle();
    }
    struct Holdings {
        uint64_t gold = 0, cash = 0;
        int level = 0;
        std::string layout;
        bool operator==(const Holdings&) const = default;
    };
    static Holdings held() {
        const GameData& d = GameData::getInstance();
        return {d.getGold(), d.getCash(), d.getLevel(), CannonManager::getInstance().getMakeString()};
    }
};

TEST_F(SoakTest, DISABLED_ABotPlaysThroughALossyLinkAndAFreshDeviceFetchesWhatItHolds) {
    const std::string clock = (home.path() / "clock").string();
    std::ofstream(clock) << 1767225600 << "\n";
    ServerProcess server("sqlite:" + (home.path() / "server.db").string(), clock);
    FaultProxy proxy("127.0.0.1", server.port());
    proxy.holdMs = 1500;
    proxy.randomFaults(0.2, 0.1, 11);
    const std::filesystem::path botHome = runBot(proxy.root());
    ASSERT_TRUE(std::filesystem::exists(botHome));
    EXPECT_GT(proxy.faults.load(), 0);
    std::cout << "requests that reached the server: " << proxy.forwarded << ", answers lost or held: " << proxy.faults
              << "\n";

    // The first device starts again on what it kept, straight to the server now.
    NetworkManager::useServer("http://127.0.0.1:" + std::to_string(server.port()) + "/");
    startOn(botHome);
    EXPECT_TRUE(GameData::getInstance().mj_Outbox.empty());
    const Holdings first = held();
    EXPECT_GT(first.level, 0) << "the bot played";
    const std::string playerId = engine::Settings::instance().getString(engine::GameService::kPlayerIdKey);
    ASSERT_FALSE(playerId.empty());

    // A fresh device of the same platform account.
    const std::filesystem::path fresh = home.path() / "fresh";
    std::filesystem::create_directories(fresh);
    engine::Settings::useFolder(fresh);
    engine::Settings::instance().setString(engine::GameService::kPlayerIdKey, playerId);
    engine::Settings::instance().save();
    startOn(fresh);
    Holdings second = held();
    // The fetch leaves the layout to the device's cannons; the server's own copy is read as it holds it.
    tap = net->gameObject()->addComponent<AnswerTap>();
    net->sendMessage("recv_Tap", nullptr, "", "", NetworkManager::mstr_BaseUrl, "executedata.php",
                     Json{{"SEQ", 0}, {"LOGINKEY", 0}, {"GETDATA", {"SETINFO"}}}.dump());
    settle();
    ASSERT_EQ(tap->answers.size(), 1u);
    second.layout = Json::parse(tap->answers[0])["GET"].value("SETINFO", "");
    EXPECT_EQ(second.gold, first.gold);
    EXPECT_EQ(second.cash, first.cash);
    EXPECT_EQ(second.level, first.level);
    EXPECT_EQ(second.layout, first.layout);
}

}  // namespace
