/*
 * Runs several server processes on one database and checks that daily entries, coupon caps and
 * saved progress stay right while requests compete. The first test posts straight to two processes
 * in turn. The second goes through nginx to three processes, kills one during the load, and then
 * compares what the clients saw acknowledged with what is stored. Client threads share atomic
 * counters, and the plain per-player tallies are read after the threads are joined.
 */
#include "Nginx.h"
#include "ServerFixture.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/Database.h"

// Two server processes on one database: the counts that the rules cap hold under concurrent requests.
using MultiProcess = ServerFixture;

TEST_P(MultiProcess, CapsHoldAcrossServerProcesses) {
    ServerProcess second(mstr_Url, mstr_ClockFile);
    ASSERT_TRUE(second.running());
    const ServerProcess* servers[] = {mp_Server.get(), &second};

    const Session s = newPlayer("p", "alpha");
    // Three uses for eight redeemers, so five of the requests below have to be refused.
    ASSERT_EQ(tool({"coupon-add", "FEW", "CASH|1", "--max-uses", "3"}), 0);
    std::vector<Session> redeemers;
    for (int i = 0; i < 8; ++i) redeemers.push_back(newPlayer("r" + std::to_string(i), "r" + std::to_string(i)));

    std::atomic<int> started{0}, redeemed{0};
    std::vector<std::thread> load;
    // All ten starts use the same session, so they compete for one account's entries. Even i goes
    // to the fixture's server and odd i to the second one, five starts each.
    for (int i = 0; i < 10; ++i)
        load.emplace_back([&, i] {
            if (servers[i % 2]->post("/qar/v4/pvp_start.php", s.auth()).value("RESULT", -1) == 0) ++started;
        });
    // These run alongside the starts. Each redeemer is a different player, so what limits them is
    // the coupon's total, not a repeated use by one account.
    for (int i = 0; i < 8; ++i)
        load.emplace_back([&, i] {
            const json req = couponRequest(redeemers[i], "r" + std::to_string(i), "FEW");
            if (servers[i % 2]->post("/coupon/v2/coupon.php", req).value("RESULT", -1) == 0) ++redeemed;
        });
    for (std::thread& t : load) t.join();
    EXPECT_EQ(started, 5);  // the day's entries, however the starts interleave
    EXPECT_EQ(redeemed, 3);
    EXPECT_EQ(call("pvp_ready.php", s.auth())["PVPCOUPON"], 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, MultiProcess, ::testing::Values("sqlite", "postgresql"));

// The deployment of deploy/: nginx in front of three server processes over one PostgreSQL database,
// a mixed load through nginx, and one process killed in the middle of it.
using BehindNginx = ServerFixture;

TEST_P(BehindNginx, OneProcessDiesMidLoadAndNothingAcknowledgedIsLostOrDoubled) {
    // A missing nginx skips the test on a developer's machine but fails it under CI, where a skip
    // could pass unnoticed.
    if (access(Nginx::binary().c_str(), X_OK) != 0) {
        if (std::getenv("CI")) FAIL() << "nginx is not installed (scripts/setup.sh test installs it)";
        GTEST_SKIP() << "nginx is not installed";
    }
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(mstr_Url, mstr_ClockFile, std::vector<std::string>{"--quiet", "--trusted-proxy", "127.0.0.1"}));
        ASSERT_TRUE(servers.back()->running());
    }
    // Declared after the servers, so it is destroyed first and nginx stops before the processes
    // behind it, also when an assertion leaves the test early.
    const Nginx nginx(mstr_Dir, {servers[0]->port(), servers[1]->port(), servers[2]->port()});
    ASSERT_TRUE(nginx.ready());
    auto post = [&](const std::string& path, const json& req) { return postWrapped(nginx.port(), path, req); };

    constexpr int kPlayers = 12, kCouponCap = 5, kEntries = 5;
    ASSERT_EQ(tool({"coupon-add", "CAP", "CASH|10", "--max-uses", std::to_string(kCouponCap)}), 0);
    // What one player's thread knows from its answers. After the load, the stored SAVECNT must lie
    // from lastAcked to lastSent: if 39 was acknowledged and the answer to 40 was lost, both 39
    // and 40 are right.
    struct Player {
        std::string id, name;
        Session s;
        int64_t lastAcked = 0, lastSent = 0;
        int starts = 0, finishes = 0, doubleFinishes = 0, coupons = 0;
    };
    std::vector<Player> players(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
        players[i].id = "lb-" + std::to_string(i);
        players[i].name = "lb" + std::to_string(i);
        players[i].s = newPlayer(players[i].id, players[i].name);
    }

    // Shared by the twelve player threads and the main thread, hence atomic. The number of answers
    // decides when the kill happens.
    std::atomic<int> answered{0}, answeredAfterKill{0};
    std::atomic<bool> killed{false};
    auto play = [&](Player& p) {
        // The session is replaced only by a successful login. After a failed one the old key
        // stays, and the next answer of 98 tries again.
        auto relogin = [&] {
            const json a = post("/qar/v4/login.php", clientInfo(p.id));
            if (a.is_object() && a.value("RESULT", -1) == 0) p.s = {a["SEQ"].get<int64_t>(), a["LOGINKEY"].get<int64_t>()};
        };
        // Returns false for a lost answer, which is not a JSON object. Callers test this before
        // they read RESULT, because value() throws on anything but an object.
        auto counted = [&](const json& a) {
            const bool ok = a.is_object();
            if (ok) {
                ++answered;
                if (killed) ++answeredAfterKill;
                if (a.value("RESULT", -1) == 98) relogin();  // a login whose answer was lost moved the key
            }
            return ok;
        };
        // Forty rounds give each player 40 pushes, 10 start attempts (rounds 4, 8 to 40), 4 coupon
        // attempts (5, 15, 25, 35) and 4 planned logins (10, 20, 30, 40).
        for (int round = 1; round <= 40; ++round) {
            json req = p.s.auth();
            req["PUSHDATA"] = {{"SAVECNT", round}, {"GOLD", round}};
            // Noted before the request goes out, so that a push which commits but loses its answer
            // still lies within the upper bound.
            p.lastSent = round;
            const json pushed = post("/qar/v4/executedata.php", req);
            if (counted(pushed) && pushed.value("RESULT", -1) == 0) p.lastAcked = round;

            if (round % 4 == 0) {
                const json start = post("/qar/v4/pvp_start.php", p.s.auth());
                if (counted(start) && start.value("RESULT", -1) == 0) {
                    ++p.starts;
                    json fin = p.s.auth();
                    fin["PVPTODAY"] = std::to_string(start["PVPTODAY"].get<int64_t>());
                    fin["PVPSCORE"] = start["PVPSCORE"].get<int64_t>() + 50;
                    const json first = post("/qar/v4/pvp_finish.php", fin);
                    const bool finished = counted(first) && first.value("RESULT", -1) == 0;
                    if (finished) ++p.finishes;
                    // When the first answer was lost, the first may not have committed: then this one is the finish.
                    const json again = post("/qar/v4/pvp_finish.php", fin);
                    // Counts only when both answers reported success. If the first was lost and
                    // this one succeeds, neither tally moves, so finishes is a lower bound on what
                    // was committed.
                    if (counted(again) && again.value("RESULT", -1) == 0 && finished) ++p.doubleFinishes;
                }
            }
            if (round % 10 == 5) {
                const json c = post("/coupon/v2/coupon.php", couponRequest(p.s, p.name, "CAP"));
                if (counted(c) && c.value("RESULT", -1) == 0) ++p.coupons;
            }
            if (round % 10 == 0) relogin();
        }
    };
    std::vector<std::thread> load;
    for (Player& p : players) load.emplace_back(play, std::ref(p));
    while (answered < 150) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SIGKILL cannot be caught, so the process gets no chance to complete or answer its open
    // requests. The flag is set afterwards, so answers seen before the kill are not counted as
    // later ones.
    servers[1]->kill(SIGKILL);
    killed = true;
    for (std::thread& t : load) t.join();

    // Pushes, starts and coupon attempts alone make 54 requests a player, 648 for twelve. With the
    // kill due soon after 150 answers, 300 leaves ample room for lost ones.
    EXPECT_GT(answeredAfterKill, 300);  // the load went on through the other two
    int coupons = 0;
    for (Player& p : players) {
        // A fresh login, because the key the thread last held may have been replaced by a login
        // whose answer was lost.
        const Session s = login(p.id);
        const int64_t stored = fetch(s, {"SAVECNT"})["GET"]["SAVECNT"].get<int64_t>();
        EXPECT_GE(stored, p.lastAcked) << p.id;  // no acknowledged push lost
        EXPECT_LE(stored, p.lastSent) << p.id;
        EXPECT_EQ(p.doubleFinishes, 0) << p.id;  // one finish per start
        EXPECT_LE(p.finishes, p.starts) << p.id;
        EXPECT_LE(p.starts, kEntries) << p.id;
        const json ready = call("pvp_ready.php", s.auth());
        EXPECT_EQ(ready["PVPCOUPON"], 0) << p.id;  // ten tries: every entry spent, none twice
        // Each committed finish added 50 to the score of its start: never more finishes than starts.
        EXPECT_LE(ready["PVPSCORE"].get<int64_t>(), 50 * kEntries) << p.id;
        // An acknowledged finish must be stored: three of them mean a score of at least 150, while
        // five entries allow at most 250.
        EXPECT_GE(ready["PVPSCORE"].get<int64_t>(), 50 * p.finishes) << p.id;
        coupons += p.coupons;
    }
    // The cap is exact in the database, whatever answers were lost with the killed process.
    std::string error;
    // Read straight from the database, so the check does not depend on a server's answer.
    auto db = server::openDatabase(mstr_Url, error);
    ASSERT_TRUE(db) << error;
    int64_t uses = -1, counted = -1;
    ASSERT_TRUE(db->transact(server::TxMode::READ, [&](server::DbTx& tx) {
        uses = tx.exec("SELECT uses FROM coupons WHERE code = 'CAP'").rows.at(0).getInt(0);
        counted = tx.exec("SELECT COUNT(*) FROM coupon_uses WHERE code = 'CAP'").rows.at(0).getInt(0);
    }, error)) << error;
    // The coupon's own counter and its rows of uses must agree on five. The clients' tally may be
    // lower, since a use can commit and its answer still be lost.
    EXPECT_EQ(uses, kCouponCap);
    EXPECT_EQ(counted, kCouponCap);
    EXPECT_LE(coupons, kCouponCap);
}

INSTANTIATE_TEST_SUITE_P(Backends, BehindNginx, ::testing::Values("postgresql"));
