#include "ServerFixture.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "server/SqliteDatabase.h"

// A write load of save pushes, the server killed with SIGKILL in the middle of it and started again
// on the same database: every push that was answered with result 0 is still there, whole.
using Crash = ServerFixture;

TEST_P(Crash, EveryAnsweredPushSurvivesAKill) {
    constexpr int kPlayers = 4;
    std::vector<Session> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(newPlayer("crash-" + std::to_string(i), "crash" + std::to_string(i)));

    std::atomic<int> answered{0};
    std::atomic<bool> stop{false};
    std::vector<int64_t> lastAnswered(kPlayers, 0);
    std::vector<std::thread> load;
    for (int i = 0; i < kPlayers; ++i) {
        load.emplace_back([&, i] {
            // Each push sets the counter and two more keys to the same number, so a torn push would show.
            for (int64_t n = 1; n <= 2000 && !stop; ++n) {
                const json a = push(players[i], {{"SAVECNT", n}, {"GOLD", n}, {"CANNON_DATA", std::to_string(n)}});
                if (a.is_object() && a.value("RESULT", -1) == 0) {
                    lastAnswered[i] = n;
                    ++answered;
                } else {
                    break;  // the server is gone
                }
            }
        });
    }
    while (answered < 200) std::this_thread::yield();
    mp_Server->kill(SIGKILL);
    stop = true;
    for (std::thread& t : load) t.join();

    mp_Server->start();
    ASSERT_TRUE(mp_Server->running());
    expectAnsweredPushesStored("crash-", lastAnswered);
}

INSTANTIATE_TEST_SUITE_P(Backends, Crash, ::testing::Values("sqlite", "postgresql"));

// The disk refuses a sync of the log (fdatasync itself fails, through a preloaded stand-in) in the
// middle of a push load: the server ends at once with its own exit code and answers no push of the
// group it could not sync, neither as stored nor as failed; started again, it has every push it
// answered.
using LogSync = ServerFixture;

TEST_P(LogSync, AFailedSyncEndsTheServerAndEveryAnsweredPushIsStored) {
    constexpr int kPlayers = 4;
    std::vector<Session> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(newPlayer("sync-" + std::to_string(i), "sync" + std::to_string(i)));
    mp_Server->kill(SIGTERM);

    const std::string trigger = mstr_Dir + "/fail-log-sync", log = mstr_Dir + "/server.log";
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    // The stand-in comes before the sanitizers' runtime, which the server loads itself.
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
    setenv("LD_PRELOAD", KARBEL_FAIL_LOG_SYNC, 1);
    setenv("KARBEL_FAIL_LOG_SYNC", trigger.c_str(), 1);
    auto failing = std::make_unique<ServerProcess>(mstr_Url, mstr_ClockFile, std::vector<std::string>{}, log);
    unsetenv("LD_PRELOAD");
    unsetenv("KARBEL_FAIL_LOG_SYNC");
    if (asan.empty()) unsetenv("ASAN_OPTIONS");
    else setenv("ASAN_OPTIONS", asan.c_str(), 1);
    ASSERT_TRUE(failing->running());

    std::atomic<int> answered{0};
    std::vector<int64_t> lastAnswered(kPlayers, 0);
    std::vector<json> lastAnswer(kPlayers);
    std::vector<std::thread> load;
    for (int i = 0; i < kPlayers; ++i) {
        load.emplace_back([&, i] {
            for (int64_t n = 1; n <= 5000; ++n) {
                const json a = postWrapped(failing->port(), "/qar/v4/executedata.php",
                                           json{{"SEQ", players[i].seq}, {"LOGINKEY", players[i].key}, {"LOGDATA", "sync"},
                                                {"PUSHDATA", {{"SAVECNT", n}, {"GOLD", n}, {"CANNON_DATA", std::to_string(n)}}}});
                lastAnswer[i] = a;
                if (!a.is_object() || a.value("RESULT", -1) != 0) break;
                lastAnswered[i] = n;
                ++answered;
            }
        });
    }
    while (answered < 100) std::this_thread::yield();
    std::ofstream{trigger};
    for (std::thread& t : load) t.join();
    // Every client has lost its connection: the process has ended, unless it goes on (then it is killed).
    EXPECT_EQ(failing->kill(SIGKILL), server::kExitLogSyncFailed);
    for (int i = 0; i < kPlayers; ++i) EXPECT_TRUE(lastAnswer[i].is_null()) << "answered after the failed sync: " << lastAnswer[i];
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("cannot sync the log"), std::string::npos) << said;

    mp_Server->start();
    ASSERT_TRUE(mp_Server->running());
    expectAnsweredPushesStored("sync-", lastAnswered);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, LogSync, ::testing::Values("sqlite"));
