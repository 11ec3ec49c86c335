#include "ServerFixture.h"

#include <signal.h>

#include <atomic>
#include <thread>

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
    for (int i = 0; i < kPlayers; ++i) {
        const Session s = login("crash-" + std::to_string(i));
        const json got = fetch(s, {"SAVECNT", "GOLD", "CANNON_DATA"})["GET"];
        const int64_t stored = got["SAVECNT"].get<int64_t>();
        EXPECT_GE(stored, lastAnswered[i]) << "player " << i;
        EXPECT_LE(stored, lastAnswered[i] + 1) << "player " << i;  // at most the one push in flight
        EXPECT_EQ(got["GOLD"], stored);
        EXPECT_EQ(got["CANNON_DATA"], std::to_string(stored));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Crash, ::testing::Values("sqlite", "postgresql"));
