#include "ServerFixture.h"

#include <atomic>
#include <thread>

// Two server processes on one database: the counts that the rules cap hold under concurrent requests.
using MultiProcess = ServerFixture;

TEST_P(MultiProcess, CapsHoldAcrossServerProcesses) {
    ServerProcess second(mstr_Url, mstr_ClockFile);
    ASSERT_TRUE(second.running());
    const ServerProcess* servers[] = {mp_Server.get(), &second};

    const Session s = newPlayer("p", "alpha");
    ASSERT_EQ(tool({"coupon-add", "FEW", "CASH|1", "--max-uses", "3"}), 0);
    std::vector<Session> redeemers;
    for (int i = 0; i < 8; ++i) redeemers.push_back(newPlayer("r" + std::to_string(i), "r" + std::to_string(i)));

    std::atomic<int> started{0}, redeemed{0};
    std::vector<std::thread> load;
    for (int i = 0; i < 10; ++i)
        load.emplace_back([&, i] {
            if (servers[i % 2]->post("/qar/v4/pvp_start.php", s.auth()).value("RESULT", -1) == 0) ++started;
        });
    for (int i = 0; i < 8; ++i)
        load.emplace_back([&, i] {
            const json req = {{"USERSEQ", redeemers[i].seq}, {"GAMENAME", "com.palomint.qar2"}, {"USERNAME", "r" + std::to_string(i)}, {"CODE", "FEW"}};
            if (servers[i % 2]->post("/coupon/v2/coupon.php", req).value("RESULT", -1) == 0) ++redeemed;
        });
    for (std::thread& t : load) t.join();
    EXPECT_EQ(started, 5);  // the day's entries, however the starts interleave
    EXPECT_EQ(redeemed, 3);
    EXPECT_EQ(call("pvp_ready.php", s.auth())["PVPCOUPON"], 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, MultiProcess, ::testing::Values("sqlite", "postgresql"));
