#include "ServerFixture.h"

#include "server/Database.h"

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

// The rules that turn on the server's day: attendance, the daily package and the battle mode.
using Daily = ServerFixture;

namespace {

// The save counter is the same in every claim, so only the place and the day decide whether it
// counts.
json attendance(int64_t count, int64_t last) { return {{"SAVECNT", 1}, {"ATTENTION", count}, {"ATTENTIONLAST", last}}; }

}  // namespace

TEST_P(Daily, AttendanceMovesOnePlacePerServerDay) {
    const Session s = newPlayer("p", "alpha");
    // Reads the state back from the server, because an ignored claim is visible only there.
    auto stored = [&] {
        const json g = fetch(s, {"ATTENTION", "ATTENTIONLAST"})["GET"];
        return std::pair(g["ATTENTION"].get<int64_t>(), g["ATTENTIONLAST"].get<int64_t>());
    };
    push(s, attendance(1, today()));
    EXPECT_EQ(stored(), std::pair(int64_t(1), today()));
    push(s, attendance(2, today()));      // a second place on the same day
    push(s, attendance(2, today() + 1));  // a claim dated by the client
    EXPECT_EQ(stored().first, 1);

    nextDay();
    push(s, attendance(3, today()));  // skipping a place
    EXPECT_EQ(stored().first, 1);
    // Each place needs its own day. The day is not advanced after place 7, so the bonus place 8 is
    // claimed on that same day.
    for (int64_t place = 2; place <= 7; ++place) {
        push(s, attendance(place, today()));
        EXPECT_EQ(stored().first, place);
        if (place < 7) nextDay();
    }
    push(s, attendance(8, today()));  // the bonus needs no new day
    EXPECT_EQ(stored(), std::pair(int64_t(8), today()));

    nextDay();
    const json in = call("login.php", clientInfo("p"));
    EXPECT_EQ(in["ATTENTION"], 8);
    EXPECT_EQ(in["ATTENTIONLAST"], today() - 1);
    // The login above replaced the key, so the old session can no longer push.
    const Session again{in["SEQ"].get<int64_t>(), in["LOGINKEY"].get<int64_t>()};
    push(again, attendance(1, today()));  // a finished cycle starts over
    EXPECT_EQ(fetch(again, {"ATTENTION"})["GET"]["ATTENTION"], 1);
}

// A device keeps the day of its login: a claim made just after midnight names the day before.
TEST_P(Daily, AClaimAfterMidnightTakesThePlaceOfTheDayItNamesWhileItIsFree) {
    const Session s = newPlayer("p", "alpha");
    auto stored = [&] {
        const json g = fetch(s, {"ATTENTION", "ATTENTIONLAST"})["GET"];
        return std::pair(g["ATTENTION"].get<int64_t>(), g["ATTENTIONLAST"].get<int64_t>());
    };
    auto pastMidnight = [&] { setTime((today() + 1) * 86400 - 9 * 3600 + 300); };
    const int64_t first = today();
    push(s, attendance(1, first));
    pastMidnight();
    push(s, attendance(2, first));  // the day before already had its place
    EXPECT_EQ(stored(), std::pair(int64_t(1), first));
    nextDay();
    pastMidnight();  // logged in on the day before, unclaimed: its place is still free
    ASSERT_EQ(push(s, attendance(2, today() - 1)).value("RESULT", -1), 0);
    EXPECT_EQ(stored(), std::pair(int64_t(2), today() - 1));
    push(s, attendance(3, today()));  // and today has its own
    EXPECT_EQ(stored(), std::pair(int64_t(3), today()));
    nextDay();
    nextDay();
    // Only the day before is still open: a login two days old is refused whole, with what the server
    // holds, so the device can take its grant back.
    json old = attendance(4, today() - 2);
    old["CASH"] = 999;
    const json refused = push(s, old);
    EXPECT_EQ(refused.value("RESULT", -1), 3);
    EXPECT_FALSE(refused.value("MESSAGE", "").empty());
    EXPECT_EQ(refused["TODAY"], today());
    EXPECT_EQ(refused["ATTENTION"], 3);
    EXPECT_EQ(refused["ATTENTIONLAST"], today() - 2);
    EXPECT_EQ(stored().first, 3);
    EXPECT_FALSE(fetch(s, {"CASH"})["GET"].contains("CASH"));

    for (int64_t place = 4; place <= 7; ++place) {
        push(s, attendance(place, today()));
        if (place < 7) nextDay();
    }
    ASSERT_EQ(stored(), std::pair(int64_t(7), today()));
    push(s, attendance(8, today() - 1));  // the bonus may not date the last claim back
    EXPECT_EQ(stored(), std::pair(int64_t(7), today()));
    push(s, attendance(8, today()));
    EXPECT_EQ(stored(), std::pair(int64_t(8), today()));
}

// Every claim the rules do not take is refused, never answered as done; a resend of a claim taken
// under its request id is answered as the first time.
TEST_P(Daily, AClaimTheServerCannotTakeIsRefusedAndAResentOneIsAnsweredAsTaken) {
    const Session s = newPlayer("p", "alpha");
    auto claim = [&](int64_t count, int64_t last, const char* id) {
        json request = s.auth();
        request["PUSHDATA"] = attendance(count, last);
        if (id) request["REQID"] = id;
        return call("executedata.php", request).value("RESULT", -1);
    };
    const char* first = "0000000000000000000000000000a001";
    ASSERT_EQ(claim(1, today(), first), 0);
    const struct {
        const char* what;
        int64_t count, last;
        const char* id;
        int result;
    } cases[] = {
        {"the same claim resent under its id", 1, today(), first, 0},
        {"the same claim under a new id", 1, today(), "0000000000000000000000000000a002", 3},
        {"a second place on the same day", 2, today(), nullptr, 3},
        {"a day dated by the device", 2, today() + 1, nullptr, 3},
        {"the bonus before the seventh", 8, today(), nullptr, 3},
        {"a count without its day", 2, -1, nullptr, 3},
    };
    for (const auto& c : cases) {
        json request = s.auth();
        request["PUSHDATA"] = c.last < 0 ? json{{"SAVECNT", 1}, {"ATTENTION", c.count}} : attendance(c.count, c.last);
        if (c.id) request["REQID"] = c.id;
        EXPECT_EQ(call("executedata.php", request).value("RESULT", -1), c.result) << c.what;
    }
    EXPECT_EQ(fetch(s, {"ATTENTION"})["GET"]["ATTENTION"], 1);
}

// The login pays the daily package's due days; its request id keeps what it paid, so a resend (the
// answer lost, the device restarted) is told the same days with a login key of its own, and pays
// nothing again.
TEST_P(Daily, AResentLoginIsToldTheSamePaymentWithANewKeyAndPaysOnce) {
    const Session s = newPlayer("p", "alpha");
    const std::string grant = "DAILYCASH|15|DAILYARTEFACT|1";
    ASSERT_EQ(push(s, {{"SAVECNT", 1}, {"DAILYREWARD", grant}, {"DAILYCOUNT", 29}}).value("RESULT", -1), 0);
    auto loginWith = [&](const std::string& id) {
        json request = clientInfo("p");
        request["REQID"] = id;
        return call("login.php", request);
    };
    const std::string id = "00000000000000000000000000000b01";
    nextDay();
    const json first = loginWith(id);
    ASSERT_EQ(first.value("RESULT", -1), 0);
    EXPECT_EQ(first["DAILYCOUNT"], 1);
    const json resent = loginWith(id);
    EXPECT_EQ(resent["DAILYCOUNT"], 1);
    EXPECT_EQ(resent["DAILYREWARD"], grant);
    EXPECT_NE(resent["LOGINKEY"], first["LOGINKEY"]);
    // The resend's key is the session's; the lost answer's is no longer.
    const Session fresh{resent["SEQ"].get<int64_t>(), resent["LOGINKEY"].get<int64_t>()};
    EXPECT_EQ(fetch(fresh, {"SAVECNT"}).value("RESULT", -1), 0);
    EXPECT_EQ(fetch(Session{fresh.seq, first["LOGINKEY"].get<int64_t>()}, {"SAVECNT"}).value("RESULT", -1), 98);

    // Still the same days on a later day; the next login of its own pays the days after them.
    nextDay();
    EXPECT_EQ(loginWith(id)["DAILYCOUNT"], 1);
    const json next = loginWith("00000000000000000000000000000b02");
    EXPECT_EQ(next["DAILYCOUNT"], 1);
    EXPECT_EQ(next["DAILYREWARD"], grant);
    EXPECT_EQ(loginWith("00000000000000000000000000000b03")["DAILYCOUNT"], 0);
    // A login without an id is served as before.
    nextDay();
    EXPECT_EQ(call("login.php", clientInfo("p"))["DAILYCOUNT"], 1);

    // What is kept under the ids holds no login key.
    std::string error;
    const auto db = server::openDatabase(mstr_Url, error);
    ASSERT_TRUE(db) << error;
    std::vector<std::string> kept;
    ASSERT_TRUE(db->transact(server::TxMode::READ, [&](server::DbTx& tx) {
        for (const server::DbRow& row : tx.exec("SELECT answer FROM request_ids WHERE seq = ?", {s.seq}).rows)
            kept.push_back(row.getText(0));
    }, error)) << error;
    EXPECT_EQ(kept.size(), 2u);
    for (const std::string& answer : kept) {
        EXPECT_EQ(answer.find("LOGINKEY"), std::string::npos) << answer;
        EXPECT_EQ(answer.find(std::to_string(first["LOGINKEY"].get<int64_t>())), std::string::npos) << answer;
    }
}

// Copies of one login at two server processes at once, as a resend behind a load balancer may come:
// each is given a key of its own and the same days, which are paid once.
TEST_P(Daily, CopiesOfOneLoginAtTwoProcessesPayItsDaysOnce) {
    ServerProcess second(mstr_Url, mstr_ClockFile);
    ASSERT_TRUE(second.running());
    const ServerProcess* servers[] = {mp_Server.get(), &second};
    const Session s = newPlayer("p", "alpha");
    ASSERT_EQ(push(s, {{"SAVECNT", 1}, {"DAILYREWARD", "DAILYCASH|15|DAILYARTEFACT|1"}, {"DAILYCOUNT", 29}}).value("RESULT", -1), 0);
    constexpr int kCopies = 6;
    for (int round = 0; round < 3; ++round) {
        nextDay();
        json login = clientInfo("p");
        login["REQID"] = "00000000000000000000000000000c0" + std::to_string(round);
        std::atomic<int> ready{0};
        std::vector<json> answers(kCopies);
        std::vector<std::thread> copies;
        for (int i = 0; i < kCopies; ++i)
            copies.emplace_back([&, i] {
                ++ready;
                while (ready < kCopies) std::this_thread::yield();
                answers[i] = servers[i % 2]->post("/qar/v4/login.php", login);
            });
        for (std::thread& t : copies) t.join();
        std::set<int64_t> keys;
        for (const json& a : answers) {
            EXPECT_EQ(a.value("DAILYCOUNT", -1), 1) << "round " << round << ": " << a.dump();
            keys.insert(a.value("LOGINKEY", int64_t(0)));
        }
        EXPECT_EQ(keys.size(), size_t(kCopies)) << "a key for each copy";
    }
    EXPECT_EQ(call("login.php", clientInfo("p"))["DAILYCOUNT"], 0);
}

TEST_P(Daily, DailyPackagePaysEachDueDayOnceAndOnlyAsTheShopSellsIt) {
    const Session s = newPlayer("p", "alpha");
    const std::string grant = "DAILYCASH|15|DAILYARTEFACT|1";
    // The count of 29 is the days still to come; the day of purchase is not paid again by the
    // login that follows.
    ASSERT_EQ(push(s, {{"SAVECNT", 1}, {"DAILYREWARD", grant}, {"DAILYCOUNT", 29}, {"DAILYSTART", ""}}).value("RESULT", -1), 0);
    auto loginDaily = [&] {
        const json a = call("login.php", clientInfo("p"));
        return std::tuple(a["DAILYEFFECT"].get<int>(), a["DAILYCOUNT"].get<int>(), a["DAILYREWARD"].get<std::string>());
    };
    EXPECT_EQ(loginDaily(), std::tuple(1, 0, std::string()));  // the purchase paid today
    nextDay();
    EXPECT_EQ(loginDaily(), std::tuple(1, 1, grant));
    EXPECT_EQ(loginDaily(), std::tuple(1, 0, std::string()));
    // Missed days add up: the next login pays all three at once.
    setTime(now() + 3 * 86400);
    EXPECT_EQ(loginDaily(), std::tuple(1, 3, grant));

    // A second purchase while one runs does not extend it; the end pays only the days left.
    const Session current = login("p");
    // One day and then three have been paid, leaving 29 - 4 = 25. If this purchase extended the
    // package, the login 60 days later would report more than 25.
    push(current, {{"DAILYREWARD", grant}, {"DAILYCOUNT", 29}});
    setTime(now() + 60 * 86400);
    // 60 days have passed but only 25 were left, so the payment stops there and the effect ends
    // with it.
    EXPECT_EQ(loginDaily(), std::tuple(0, 25, grant));
    EXPECT_EQ(loginDaily(), std::tuple(0, 0, std::string()));

    // A grant string or day count the shop does not sell is ignored.
    const Session other = newPlayer("q", "beta");
    // The string and the count must both match what is sold: a count of 30 is one too many, and a
    // grant without the artefact part is not enough.
    push(other, {{"DAILYREWARD", "DAILYCASH|9999"}, {"DAILYCOUNT", 29}});
    push(other, {{"DAILYREWARD", grant}, {"DAILYCOUNT", 3000}});
    push(other, {{"DAILYREWARD", grant}, {"DAILYCOUNT", 30}});
    push(other, {{"DAILYREWARD", "DAILYCASH|15"}, {"DAILYCOUNT", 29}});
    nextDay();
    const json in = call("login.php", clientInfo("q"));
    EXPECT_EQ(in["DAILYEFFECT"], 0);
    EXPECT_EQ(in["DAILYCOUNT"], 0);
}

TEST_P(Daily, WithoutTheShopTablesNoDailyPackageStarts) {
    const std::string noAssets = mstr_Dir + "/no-assets";
    std::filesystem::create_directory(noAssets);
    // Assigning the new process directly would start it while the old one still existed, with both
    // on the same database and clock file.
    mp_Server.reset();
    mp_Server = std::make_unique<ServerProcess>(mstr_Url, mstr_ClockFile, std::vector<std::string>{"--assets", noAssets});
    ASSERT_TRUE(mp_Server->running());
    const Session s = newPlayer("p", "alpha");
    // The same purchase starts a package in the test above; here it is accepted with result 0 and
    // simply grants nothing.
    ASSERT_EQ(push(s, {{"SAVECNT", 1}, {"DAILYREWARD", "DAILYCASH|15|DAILYARTEFACT|1"}, {"DAILYCOUNT", 29}}).value("RESULT", -1), 0);
    nextDay();
    const json in = call("login.php", clientInfo("p"));
    EXPECT_EQ(in["DAILYEFFECT"], 0);
    EXPECT_EQ(in["DAILYCOUNT"], 0);
}

TEST_P(Daily, BattleModeEntriesFinishesAndTheFrozenSeason) {
    const Session a = newPlayer("a", "alpha");
    const Session b = newPlayer("b", "beta");
    const json ready = call("pvp_ready.php", a.auth());
    EXPECT_EQ(ready, json({{"RESULT", 0}, {"MESSAGE", ""}, {"PVPCOUPON", 5}, {"PVPSCORE", 0}, {"PVPMYRANK", 0}, {"PVPUSERCOUNT", 0}}));

    // The day is passed as JSON so that a test can send it as text or as a number.
    auto finish = [&](const Session& s, const json& day, int64_t score) {
        json req = s.auth();
        req["PVPTODAY"] = day;
        req["PVPSCORE"] = score;
        return call("pvp_finish.php", req);
    };
    EXPECT_EQ(finish(a, std::to_string(today()), 50).value("RESULT", -1), 999);  // no fight was started

    const json started = call("pvp_start.php", a.auth());
    ASSERT_EQ(started.value("RESULT", -1), 0);
    EXPECT_EQ(started["PVPTODAY"], today());
    EXPECT_EQ(started["PVPCOUPON"], 4);
    // The score is weighed against the time fought: 150 passes after 30 s and 100 after 5 s, while
    // 100000 with no time gone is refused.
    advanceSeconds(30);
    const json done = finish(a, std::to_string(today()), 150);
    ASSERT_EQ(done.value("RESULT", -1), 0) << done.dump();
    // A ranking row holds the zero-based place, the SEQ, the name and the score.
    EXPECT_EQ(done["RANKDATA"], json::parse(R"([[0,)" + std::to_string(a.seq) + R"(,"alpha",150]])"));
    EXPECT_EQ(finish(a, std::to_string(today()), 200).value("RESULT", -1), 999);  // one finish per start

    // A score the fight could not have made is refused, and that start is spent.
    ASSERT_EQ(call("pvp_start.php", b.auth()).value("RESULT", -1), 0);
    EXPECT_EQ(finish(b, std::to_string(today()), 100000).value("RESULT", -1), 999);
    ASSERT_EQ(call("pvp_start.php", b.auth()).value("RESULT", -1), 0);
    advanceSeconds(5);
    EXPECT_EQ(finish(b, today(), 100).value("RESULT", -1), 0);  // the day may also come as a number

    // Two entries are already spent, one of them on the refused score, so three more reach the
    // limit of five. Starts that are never finished count too.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(call("pvp_start.php", b.auth()).value("RESULT", -1), 0);
    EXPECT_EQ(call("pvp_start.php", b.auth()).value("RESULT", -1), 999);  // five entries a day
    const json standing = call("pvp_ready.php", b.auth());
    EXPECT_EQ(standing["PVPMYRANK"], 1);
    EXPECT_EQ(standing["PVPUSERCOUNT"], 2);

    // A fight started before the rollover cannot score into the finished day.
    ASSERT_EQ(call("pvp_start.php", a.auth()).value("RESULT", -1), 0);
    // The day is kept before the clock moves, so the late finish names the day its fight began on
    // and is still refused.
    const int64_t season = today();
    nextDay();
    EXPECT_EQ(finish(a, std::to_string(season), 400).value("RESULT", -1), 999);

    EXPECT_EQ(call("pvp_ready.php", b.auth())["PVPCOUPON"], 5);  // refilled
    const json reward = call("pvp_reward.php", a.auth());
    // The finished day still shows 150, not the late 400. PVPREWARD 1 means a reward is waiting
    // and 2 that it has been claimed.
    EXPECT_EQ(reward, json({{"RESULT", 0}, {"MESSAGE", ""}, {"PVPSCOREOLD", 150}, {"PVPUSERCOUNTOLD", 2}, {"PVPRANKOLD", 0}, {"PVPREWARD", 1}}));
    EXPECT_EQ(call("pvp_reward.php", b.auth())["PVPRANKOLD"], 1);
    // A client may move the reward from waiting to claimed once there is one, but the push after
    // this shows it cannot move it back.
    push(a, {{"SAVECNT", 1}, {"PVPREWARD", 2}});
    EXPECT_EQ(call("pvp_reward.php", a.auth())["PVPREWARD"], 2);
    push(a, {{"SAVECNT", 2}, {"PVPREWARD", 1}});  // claimed stays claimed
    EXPECT_EQ(call("pvp_reward.php", a.auth())["PVPREWARD"], 2);
}

// Barred players leave the day's list; they leave its count, ranks, freeze and reward tiers with it.
TEST_P(Daily, BarredPlayersAreOutOfTheBattleCountsAndTheFrozenDay) {
    const Session a = newPlayer("a", "alpha"), b = newPlayer("b", "beta"), c = newPlayer("c", "gamma"), d = newPlayer("d", "delta");
    auto fight = [&](const Session& s, int64_t score) {
        ASSERT_EQ(call("pvp_start.php", s.auth()).value("RESULT", -1), 0);
        advanceSeconds(60);
        json req = s.auth();
        req["PVPTODAY"] = std::to_string(today());
        req["PVPSCORE"] = score;
        ASSERT_EQ(call("pvp_finish.php", req).value("RESULT", -1), 0);
    };
    // Large scores share a counting bucket, where the ranks are counted one by one.
    fight(a, 2001);
    fight(b, 2000);
    fight(c, 2002);
    fight(d, 100);
    ASSERT_EQ(tool({"bar", std::to_string(c.seq)}), 0);
    const json ready = call("pvp_ready.php", a.auth());
    EXPECT_EQ(ready["PVPMYRANK"], 0);
    EXPECT_EQ(ready["PVPUSERCOUNT"], 3);
    EXPECT_EQ(call("pvp_ready.php", d.auth())["PVPMYRANK"], 2);
    const json ranking = call("ranking.php", {{"SEQ", a.seq}, {"RANKTYPE", "BATTLE"}, {"MYVALUE", 0}});
    EXPECT_EQ(ranking["RANKDATA"][0][1], a.seq);
    EXPECT_EQ(ranking["MYRANK"], 0);

    nextDay();
    const json reward = call("pvp_reward.php", a.auth());
    EXPECT_EQ(reward["PVPRANKOLD"], 0);
    EXPECT_EQ(reward["PVPUSERCOUNTOLD"], 3);
    EXPECT_EQ(call("pvp_reward.php", d.auth())["PVPRANKOLD"], 2);
    // Let back in after the freeze, the player has no place in that day and nothing to claim.
    ASSERT_EQ(tool({"unbar", std::to_string(c.seq)}), 0);
    EXPECT_EQ(call("pvp_reward.php", login("c").auth()),
              json({{"RESULT", 0}, {"MESSAGE", ""}, {"PVPSCOREOLD", 0}, {"PVPUSERCOUNTOLD", 0}, {"PVPRANKOLD", 0}, {"PVPREWARD", 0}}));
}

TEST_P(Daily, TheTimeZoneOptionSetsWhereTheDayTurns) {
    // 20:00 UTC: already the next day in the default +09:00, still this one at UTC and west of it.
    setTime(kFirstDay * 86400 + 20 * 3600);
    const struct {
        const char* zone;
        // The day turns at the exact minute: 20:00 plus 4:00 is midnight and already the next day,
        // while 3:59 gives 23:59 and stays on this one.
        int64_t day;
    } zones[] = {{nullptr, kFirstDay + 1}, {"+09:00", kFirstDay + 1}, {"+00:00", kFirstDay}, {"-05:30", kFirstDay},
                 {"+04:00", kFirstDay + 1}, {"+03:59", kFirstDay}};
    // All these servers share one database, so each zone registers a player of its own.
    char player = 'a';
    for (const auto& z : zones) {
        std::vector<std::string> options;
        // Without a zone no option is passed at all, which tests the default.
        if (z.zone) options = {"--time-zone", z.zone};
        ServerProcess server(mstr_Url, mstr_ClockFile, options);
        ASSERT_TRUE(server.running()) << (z.zone ? z.zone : "default");
        const std::string who = std::string("zone") + player++;
        auto ask = [&](const std::string& page, const json& req) { return server.post("/qar/v4/" + page, req); };
        ASSERT_EQ(ask("login.php", clientInfo(who)).value("RESULT", -1), 777);
        json reg = {{"SEQ", 0}, {"LOGINKEY", 0}, {"NAME", who}};
        reg.update(clientInfo(who));
        ASSERT_EQ(ask("nicknameregist.php", reg).value("RESULT", -1), 0);
        const json in = ask("login.php", clientInfo(who));
        const json started = ask("pvp_start.php", {{"SEQ", in["SEQ"]}, {"LOGINKEY", in["LOGINKEY"]}});
        EXPECT_EQ(started["PVPTODAY"], z.day) << (z.zone ? z.zone : "default");
    }
    // The server must refuse to start instead of guessing. A second sign inside the hours or
    // minutes matters because common number parsers would accept "-3" there.
    for (const char* bad : {"+15:00", "+09:60", "0900", "+-3:00", "+03:-30", "+09:00x", ""}) {
        ServerProcess server(mstr_Url, mstr_ClockFile, {"--time-zone", bad});
        EXPECT_FALSE(server.running()) << "\"" << bad << "\" is no zone";
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Daily, ::testing::Values("sqlite", "postgresql"));
