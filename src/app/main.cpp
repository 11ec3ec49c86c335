#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/EmbeddedServer.h"
#include "battle/BattleScene.h"
#include "shared/AppVersion.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/net/Http.h"
#include "engine/platform/LocalNotifications.h"
#include "net/NetworkManager.h"
#include "shared/Log.h"
#include "ui/BalanceBot.h"
#include "ui/BalanceBotLobby.h"
#include "ui/HeadlessAnswers.h"
#include "ui/IngameUIBuilder.h"
#include "ui/SceneLoading.h"
#include "ui/SceneLobby.h"
#include "ui/UI_Tutorial.h"

namespace {

// Takes "--server URL" out of the arguments; the rest are the main loop's.
bool takeServerOption(int argc, char** argv, std::vector<char*>& rest, std::string& server, std::string& message) {
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--server") {
            rest.push_back(argv[i]);
            continue;
        }
        const std::string_view url = i + 1 < argc ? argv[i + 1] : "";
        if (!url.starts_with("http://") && !url.starts_with("https://")) {
            message = "--server needs the address of a karbel-server, such as http://example.com:8080/";
            return false;
        }
        server = url;
        ++i;
    }
    return true;
}

constexpr int kMaxBotDays = 365;
// A day of battle ends well before the server's day does: the run's clock starts an hour into it.
constexpr double kMaxDaySeconds = 20 * 3600;

// Takes "--bot", "--report FILE", "--bot-home FOLDER" and "--bot-days N" out of the arguments; the rest are
// passed on.
bool takeBotOptions(std::vector<char*>& args, bool& bot, std::string& report, std::string& botHome, int& botDays,
                    std::string& message) {
    std::vector<char*> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--bot") {
            bot = true;
        } else if (arg == "--report") {
            if (i + 1 >= args.size()) {
                message = "--report needs the name of the CSV file to write";
                return false;
            }
            report = args[++i];
        } else if (arg == "--bot-home") {
            if (i + 1 >= args.size()) {
                message = "--bot-home needs a folder";
                return false;
            }
            botHome = args[++i];
        } else if (arg == "--bot-days") {
            const std::string_view n = i + 1 < args.size() ? std::string_view(args[i + 1]) : "";
            int days = 0;
            const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), days);
            if (n.empty() || error != std::errc() || end != n.data() + n.size() || days < 1 || days > kMaxBotDays) {
                message = "--bot-days needs a whole number of days from 1 to " + std::to_string(kMaxBotDays);
                return false;
            }
            botDays = days;
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    if ((!report.empty() || !botHome.empty() || botDays > 0) && !bot) {
        message = (!report.empty() ? "--report" : !botHome.empty() ? "--bot-home" : "--bot-days") + std::string(" goes with --bot");
        return false;
    }
    args = std::move(rest);
    return true;
}

constexpr const char* kBotUsage =
    "  --bot         a balance run: automatic play, and the bot buys through the upgrade screen as a\n"
    "                player would, starting from a fresh player in a data folder of its own\n"
    "  --report FILE with --bot: a CSV row per minute of battle, and FILE's name with .svg as a chart\n"
    "  --bot-home FOLDER  with --bot: the fresh player's data folder, kept afterwards (else a temporary one)\n"
    "  --bot-days N  with --bot: N days of --seconds of battle each; between them the bot goes to the lobby\n"
    "                and the game's own server and the device move on to the next day\n";

// The game's own options on the usage line, after the main loop's.
constexpr const char* kGameSynopsis = "[--server URL] [--bot [--report FILE] [--bot-home FOLDER] [--bot-days N]] [--version]";

constexpr const char* kVersionUsage = "  --version     print the version and stop\n";

constexpr const char* kServerUsage =
    "  --server URL  play against that karbel-server (default: the setting SERVER_URL, else a server\n"
    "                inside the game on 127.0.0.1 over the data folder's karbel-server.db)\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::cout << "karbel " << kAppVersion << "\n";
            return 0;
        }
    }
    engine::MainLoopOptions options;
    std::string message, server;
    std::vector<char*> args;
    bool wantsHelp = false, bot = false;
    std::string report, botHome;
    int botDays = 0;
    if (!takeServerOption(argc, argv, args, server, message) ||
        !takeBotOptions(args, bot, report, botHome, botDays, message) ||
        !engine::MainLoop::parseOptions(static_cast<int>(args.size()), args.data(), options, message, wantsHelp,
                                        kGameSynopsis)) {
        (wantsHelp ? std::cout : std::cerr) << message << (message.ends_with('\n') ? "" : "\n")
                                             << (wantsHelp ? std::string(kServerUsage) + kBotUsage + kVersionUsage : "");
        return wantsHelp ? 0 : 2;
    }
    if (botDays > 0 && !(options.seconds > 0 && options.seconds <= kMaxDaySeconds)) {
        std::cerr << "--bot-days needs --seconds, the battle's length in a day, of at most "
                  << static_cast<int>(kMaxDaySeconds) << "\n";
        return 2;
    }
    // Before anything opens the data folder: the settings, the save and our own server all live in it.
    if (!engine::MainLoop::useHome(options, message)) {
        std::cerr << message << "\n";
        return 2;
    }
    UI_Tutorial::setReader(!options.headless && engine::MainLoop::displayAvailable());

    // The network time-out is the data folder's, a balance run's too.
    NetworkManager::configure();
    // A balance run plays a fresh player and never touches the player's own save.
    if (bot) engine::Settings::useFolder(!botHome.empty() ? std::filesystem::path(botHome)
                                                          : std::filesystem::temp_directory_path() /
                                                                ("karbel-bot-" + std::to_string(::getpid())));

    // The server: the one named, else the one of the settings, else our own on loopback.
    if (server.empty()) server = engine::Settings::instance().getString(NetworkManager::kServerSetting);
    if (botDays > 1 && !server.empty()) {
        std::cerr << "--bot-days plays against the game's own server, whose clock it moves: leave out --server\n";
        return 2;
    }
    std::unique_ptr<EmbeddedServer> embedded;
    BalanceBotLobby::Plan plan{std::max(botDays, 1), botDays > 0 ? options.seconds : 0, 0, {}};
    if (server.empty()) {
        embedded = std::make_unique<EmbeddedServer>();
        // A balance run moves its own server's days; a game keeps the real clock.
        if (bot) {
            embedded->useTestClock(engine::Settings::instance().folder() / "server-clock");
            plan.clockStart = EmbeddedServer::kTestClockStart;
            plan.setServerTime = [server = embedded.get()](int64_t seconds) {
                std::string error;
                if (!server->setTime(seconds)) engine::logError("the bot's server clock could not be written");
                if (!server->rivalsPlayDay(seconds, error)) engine::logError("the bot's rivals could not play: " + error);
            };
            if (!embedded->setTime(plan.clockStart)) engine::logError("the bot's server clock could not be written");
        }
        std::string error;
        if (!embedded->start(engine::Settings::instance().folder(), error)) {
            std::cerr << "the game's own server could not start: " << error << "\n";
            return 1;
        }
        server = embedded->root();
        if (bot && !embedded->seedRivals(error)) engine::logError("the bot's rivals could not be made: " + error);
        if (!embedded->keptDatabase().empty()) {
            std::cerr << "the game's own server database was damaged; kept as " << embedded->keptDatabase().string()
                      << ", playing on a fresh one\n";
            SceneLobby::mlst_StartNotices.push_back(
                {"게임 서버", "게임 서버의 데이터 파일이 손상되어 따로 보관하고 새 파일로 시작합니다.",
                 "(" + embedded->keptDatabase().filename().string() + ")"});
        }
    }
    NetworkManager::useServer(server);
    // A run on the fixed clock waits for each answer within its frame, so it plays out the same frames.
    const bool headless = options.headless || !engine::MainLoop::displayAvailable();
    engine::Http::setWaitInPoll(headless || options.frames > 0 || options.seconds > 0);
    // With a window the player may leave the game in the background: notifications come at their time.
    engine::LocalNotifications::instance().setLive(!headless);

    // The lobby reads the local save, signs in and synchronises; the loading scene leads into the battle,
    // which builds its head-up display and screens from the UI.
    IngameUIBuilder::connect();
    engine::SceneManager::add("SceneLobby", [bot, plan](engine::World& world) {
        SceneLobby::build(world);
        if (bot) BalanceBotLobby::attach(world, plan);
    });
    engine::SceneManager::add("SceneLoading", SceneLoading::build);
    // Nobody presses a popup's or a screen's buttons in a battle without a window either: each is declined.
    engine::SceneManager::add("SceneGame", [bot, report, headless](engine::World& world) {
        BattleScene::build(world);
        if (bot) BalanceBot::attach(world, report);
        if (headless || bot) HeadlessAnswers::attach(world);
    });
    // Without a window nobody presses the lobby's buttons: it plays itself through as a new player would
    // (so does a balance run, window or not).
    SceneLobby::mbln_AutoPlay = headless || bot;
    // --seconds counts the battle's time: the lobby and the loading screen lead into it.
    options.playScene = "SceneGame";
    options.seconds *= plan.days;
    const int code = engine::MainLoop::run(options, "SceneLobby", std::cout);
    engine::Http::closeConnections();  // our own server stops at once, with no connection left to wait for
    embedded.reset();
    if (bot && botHome.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(engine::Settings::instance().folder(), ignored);
    }
    return code;
}
