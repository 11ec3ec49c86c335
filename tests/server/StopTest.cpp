#include "RawConnection.h"
#include "ServerFixture.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

// The server told to stop (SIGTERM, SIGINT): it takes no new connection, answers every request it
// has, and ends with exit code 0; a second signal ends it at once.
using Stop = ServerFixture;

namespace {

using namespace std::chrono_literals;

// A push sent up to the middle of its body: the server has its request but not all of it.
std::string halfAndRest(const std::string& whole, std::string& rest) {
    rest = whole.substr(whole.size() - 20);
    return whole.substr(0, whole.size() - 20);
}

}  // namespace

TEST_P(Stop, UnderLoadEveryAnsweredPushIsStoredAndEveryRequestUnderWayIsAnswered) {
    constexpr int kPlayers = 4;
    std::vector<Session> players;
    for (int i = 0; i < kPlayers + 1; ++i) players.push_back(newPlayer("stop-" + std::to_string(i), "stop" + std::to_string(i)));

    // Under way when the signal comes: one request half sent, and a connection that waits idle.
    const Session& slow = players[kPlayers];
    json request = slow.auth();
    request["PUSHDATA"] = {{"SAVECNT", 1}, {"GOLD", 77}};
    request["LOGDATA"] = "slow";
    RawConnection halfSent(mp_Server->port()), idle(mp_Server->port());
    ASSERT_TRUE(halfSent.open() && idle.open());
    std::string rest;
    ASSERT_TRUE(halfSent.send(halfAndRest(RawConnection::post("/qar/v4/executedata.php", request), rest)));

    std::atomic<int> answered{0};
    std::vector<int64_t> lastAnswered(kPlayers, 0);
    std::vector<json> lastAnswer(kPlayers);
    std::vector<std::thread> load;
    for (int i = 0; i < kPlayers; ++i) {
        load.emplace_back([&, i] {
            for (int64_t n = 1; n <= 5000; ++n) {
                const json a = push(players[i], {{"SAVECNT", n}, {"GOLD", n}, {"CANNON_DATA", std::to_string(n)}});
                lastAnswer[i] = a;
                if (!a.is_object() || a.value("RESULT", -1) != 0) break;  // refused (no connection), or a failure
                lastAnswered[i] = n;
                ++answered;
            }
        });
    }
    while (answered < 200) std::this_thread::yield();
    const int port = mp_Server->port();
    mp_Server->signal(SIGTERM);

    // No new connection; the idle one is closed; the half-sent request is finished and answered.
    EXPECT_TRUE(idle.closedWithin(5s));
    EXPECT_FALSE(RawConnection(port).open());
    ASSERT_TRUE(halfSent.send(rest));
    const std::string answer = halfSent.answer(10s);
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    const json a = RawConnection::unwrapped(answer);
    EXPECT_TRUE(a.is_object() && a.value("RESULT", -1) == 0) << answer;
    for (std::thread& t : load) t.join();
    EXPECT_EQ(mp_Server->wait(), 0);
    for (int i = 0; i < kPlayers; ++i) EXPECT_TRUE(lastAnswer[i].is_null()) << "the last push was refused, not failed: " << lastAnswer[i];

    mp_Server->start();
    ASSERT_TRUE(mp_Server->running());
    expectAnsweredPushesStored("stop-", lastAnswered);
    EXPECT_EQ(fetch(login("stop-" + std::to_string(kPlayers)), {"GOLD"})["GET"]["GOLD"], 77);
}

TEST_P(Stop, TheStopIsBoundedAndASecondSignalEndsItAtOnce) {
    const Session s = newPlayer("stop-1", "stop1");
    json request = s.auth();
    request["PUSHDATA"] = {{"GOLD", 5}};
    std::string rest;
    const std::string half = halfAndRest(RawConnection::post("/qar/v4/executedata.php", request), rest);
    const struct {
        const char* what;
        std::vector<std::string> options;
        int second;  // 0: none
        int code;
        std::chrono::milliseconds atLeast, atMost;
    } cases[] = {
        {"bounded", {"--stop-timeout", "1"}, 0, 0, 900ms, 5s},
        {"second signal", {}, SIGINT, 128 + SIGINT, 0ms, 5s},
    };
    for (const auto& c : cases) {
        ServerProcess server(mstr_Url, mstr_ClockFile, c.options);
        ASSERT_TRUE(server.running()) << c.what;
        RawConnection stalled(server.port());  // never finishes its request
        ASSERT_TRUE(stalled.send(half)) << c.what;
        std::this_thread::sleep_for(100ms);
        const auto start = std::chrono::steady_clock::now();
        server.signal(SIGTERM);
        if (c.second) {
            std::this_thread::sleep_for(300ms);
            server.signal(c.second);
        }
        EXPECT_EQ(server.wait(), c.code) << c.what;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, c.atLeast) << c.what;
        EXPECT_LE(took, c.atMost) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Stop, ::testing::Values("sqlite", "postgresql"));
