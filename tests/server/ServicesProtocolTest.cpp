/*
 * Plays whole scenarios against a running server and checks its answers for rankings, other
 * players' bases, coupons and promotions. A test makes its accounts with newPlayer(), sets their
 * stored state through push() or the operator commands, and then asks the pages about it. The
 * commands work on the same database while the server runs. Steps within a test build on each
 * other: earlier pushes, redeemed coupons and clock steps decide the later answers, so they cannot
 * be reordered freely.
 */
#include "ServerFixture.h"
#include "server/LayoutCheck.h"

#include <set>

// Rankings, other players' bases, coupons and the cross-promotion service.
using Services = ServerFixture;

TEST_P(Services, RankingsShowTheTopAndTheStoredFigureOfTheAsker) {
    const Session a = newPlayer("a", "alpha"), b = newPlayer("b", "beta"), c = newPlayer("c", "gamma");
    push(a, {{"USER_LEVEL", 10}, {"USER_KILL", 7}});
    push(b, {{"USER_LEVEL", 30}});
    push(c, {{"USER_LEVEL", 30}, {"USER_KILL", 9}});
    auto ranking = [&](const Session& s, const char* type) {
        // No player has the figure 999, so an answer that merely echoed the request would be
        // noticed.
        return call("ranking.php", {{"SEQ", s.seq}, {"RANKTYPE", type}, {"MYVALUE", 999}});
    };
    const json level = ranking(a, "LEVEL");
    ASSERT_EQ(level.value("RESULT", -1), 0);
    EXPECT_EQ(level["RANKTYPE"], "LEVEL");
    // A row is rank, SEQ, name and figure. Ranks count the players strictly above, from 0: two
    // stand above alpha, so it has rank 2, not 1. The comparison also fixes the order among
    // equals, beta before gamma.
    const json rows = {{0, b.seq, "beta", 30}, {0, c.seq, "gamma", 30}, {2, a.seq, "alpha", 10}};
    EXPECT_EQ(level["RANKDATA"], rows);  // equal figures share a rank
    EXPECT_EQ(level["MYRANK"], 2);
    EXPECT_EQ(level["MYVALUE"], 10);  // the stored level, not the figure the request carried
    const json kill = ranking(c, "KILL");
    EXPECT_EQ(kill["RANKDATA"][0], json({0, c.seq, "gamma", 9}));
    EXPECT_EQ(kill["MYRANK"], 0);
    // An unknown ranking type is refused with RESULT 1.
    EXPECT_EQ(ranking(a, "SPEED").value("RESULT", -1), 1);

    // Large figures are counted in buckets; the asker's own bucket is still counted exactly.
    push(a, {{"USER_KILL", 100000}});
    // 100000 and 100001 differ by one, so bucket totals alone might not separate a from b; c
    // stands far above both.
    push(b, {{"USER_KILL", 100001}});
    push(c, {{"USER_KILL", 250000}});
    EXPECT_EQ(ranking(a, "KILL")["MYRANK"], 2);
    EXPECT_EQ(ranking(b, "KILL")["MYRANK"], 1);
    EXPECT_EQ(ranking(c, "KILL")["MYRANK"], 0);
    // Now only b, with 100001, is above a, whose rank goes from 2 to 1 while b's goes from 1 to 0.
    push(c, {{"USER_KILL", 100000}});  // moving down takes the player out of the higher bucket
    EXPECT_EQ(ranking(a, "KILL")["MYRANK"], 1);
    EXPECT_EQ(ranking(b, "KILL")["MYRANK"], 0);
    // Nobody pushed a battle figure; the list must still be there, as an empty array.
    EXPECT_EQ(ranking(a, "BATTLE")["RANKDATA"], json::array());
}

TEST_P(Services, OtherBasesComeNearestTheAskedLevel) {
    const Session me = newPlayer("me", "me");
    // Level 5 is only two away from the 3 asked for below, so the asker would turn up in the
    // answer if it were not left out.
    push(me, {{"SETINFO", sampleLayout()}, {"SETLEVEL", 5}});
    std::vector<Session> players;
    for (int level = 0; level < 12; ++level) {
        players.push_back(newPlayer("p" + std::to_string(level), "p" + std::to_string(level)));
        // USER_LEVEL is the base's level plus 20, which lets the checks work out which player a
        // row belongs to. It also shows that nearness goes by SETLEVEL: by USER_LEVEL the order
        // would be 0, 1, 2 and so on.
        push(players.back(), {{"SETINFO", sampleLayout(level + 1)}, {"SETLEVEL", level}, {"USER_LEVEL", level + 20}});
    }
    newPlayer("empty", "empty");  // no layout yet
    // Below the weakest base the server made itself (every main slot counts, 7 at least): only players.
    json req = me.auth();
    req["LEVEL"] = 3;
    req["FORCE"] = 0;
    const json a = call("getotheruser.php", req);
    ASSERT_EQ(a.value("RESULT", -1), 0);
    const json& bases = a["USERINFO"];
    ASSERT_EQ(bases.size(), 8u);
    std::vector<int64_t> levels;
    for (const json& base : bases) {
        EXPECT_NE(base["SEQ"], me.seq);
        // For p4 the row says 24, and 24 - 20 + 1 = 5, the layout number pushed for it.
        EXPECT_EQ(base["SETINFO"], sampleLayout(base["USER_LEVEL"].get<int>() - 20 + 1));
        EXPECT_FALSE(base.contains("USERID"));
        levels.push_back(base["USER_LEVEL"].get<int64_t>() - 20);
    }
    // The distances from 3 are 0, 1, 1, 2, 2, 3, 3, 4; of two equally near bases the higher level
    // comes first.
    EXPECT_EQ(levels, (std::vector<int64_t>{3, 4, 2, 5, 1, 6, 0, 7})) << "a player before a generated base at 7";
}

TEST_P(Services, APlayerAloneMeetsGeneratedBasesThatNeverRankAndPlayersComeFirst) {
    const Session me = newPlayer("me", "me");
    json req = me.auth();
    req["LEVEL"] = 7;
    req["FORCE"] = 0;
    const json alone = call("getotheruser.php", req)["USERINFO"];
    ASSERT_EQ(alone.size(), 8u) << "a new database has bases of its own";
    std::set<std::string> names;
    for (const json& base : alone) {
        // Generated bases have negative numbers, which keeps them apart from accounts.
        EXPECT_LT(base["SEQ"].get<int64_t>(), 0) << "no account's number";
        EXPECT_TRUE(server::layoutBuildsBase(base["SETINFO"].get<std::string>()));
        EXPECT_GE(base["USER_LEVEL"].get<int64_t>(), 0);
        names.insert(base["NAME"].get<std::string>());
    }
    EXPECT_GT(names.size(), 4u) << "named, and not all alike";
    const json ranks = call("ranking.php", {{"SEQ", me.seq}, {"RANKTYPE", "LEVEL"}, {"MYVALUE", 0}});
    EXPECT_EQ(ranks["RANKDATA"].size(), 1u) << "only the player ranks";

    // A player's base at the very level of the nearest generated one comes before it.
    const int64_t nearest = call("getotheruser.php", req)["USERINFO"][0]["SEQ"];
    // The nearest generated base was noted before this player exists, so it can be recognised one
    // place further down in the mixed answer.
    const Session rival = newPlayer("rival", "rival");
    push(rival, {{"SETINFO", sampleLayout()}, {"SETLEVEL", 7}});
    const json mixed = call("getotheruser.php", req)["USERINFO"];
    ASSERT_EQ(mixed.size(), 8u);
    EXPECT_EQ(mixed[0]["SEQ"], rival.seq);
    EXPECT_EQ(mixed[1]["SEQ"], nearest);

    std::string out;
    ASSERT_EQ(tool({"seed-bases", "30"}, &out), 0);
    EXPECT_NE(out.find("made 30 generated bases"), std::string::npos) << out;
    // A count of zero and a count that is not a number must both make the command fail.
    EXPECT_NE(tool({"seed-bases", "0"}), 0);
    EXPECT_NE(tool({"seed-bases", "many"}), 0);
}

TEST_P(Services, CouponsExpireRunOutAndServeEachAccountOnce) {
    ASSERT_EQ(tool({"coupon-add", "WELCOME-1", "CASH|100", "--max-uses", "2"}), 0);
    ASSERT_EQ(tool({"coupon-add", "SHORT", "GOLD|5", "--days", "1"}), 0);
    // A code that exists already cannot be added again, and the next line shows that a code with a
    // space is refused.
    EXPECT_NE(tool({"coupon-add", "WELCOME-1", "CASH|1"}), 0);
    EXPECT_NE(tool({"coupon-add", "BAD CODE", "CASH|1"}), 0);
    const Session a = newPlayer("a", "alpha"), b = newPlayer("b", "beta"), c = newPlayer("c", "gamma");
    auto redeem = [&](const Session& s, const std::string& name, const std::string& code) {
        return mp_Server->post("/coupon/v2/coupon.php", couponRequest(s, name, code));
    };
    // Typed in lower case, the code still matches.
    const json ok = redeem(a, "alpha", "welcome-1");
    EXPECT_EQ(ok, json({{"RESULT", 0}, {"MESSAGE", ""}, {"REWARD", "CASH|100"}}));
    // Only one of the two uses is gone here, so 3 can only mean that this account has had it.
    // After b takes the second use, c gets 4: run out.
    EXPECT_EQ(redeem(a, "alpha", "WELCOME-1").value("RESULT", -1), 3);
    EXPECT_EQ(redeem(b, "beta", "WELCOME-1").value("RESULT", -1), 0);
    EXPECT_EQ(redeem(c, "gamma", "WELCOME-1").value("RESULT", -1), 4);
    EXPECT_EQ(redeem(c, "gamma", "NOPE").value("RESULT", -1), 1);
    EXPECT_EQ(redeem(c, "someone", "SHORT").value("RESULT", -1), 98);  // the name must be the account's
    // Two days on, the one-day coupon is past its end, and the attempts made so far are outside
    // the minute that the limit below counts.
    setTime(now() + 2 * 86400);
    EXPECT_EQ(redeem(c, "gamma", "SHORT").value("RESULT", -1), 2);

    int limited = 0;
    // The clock is not stepped in the loop, so all twelve attempts fall in one minute: ten are
    // looked up and two get RESULT 5.
    for (int i = 0; i < 12; ++i) limited += redeem(b, "beta", "NOPE" + std::to_string(i)).value("RESULT", -1) == 5;
    EXPECT_EQ(limited, 2);  // ten attempts a minute
    advanceSeconds(61);
    EXPECT_EQ(redeem(b, "beta", "NOPE").value("RESULT", -1), 1);
}

TEST_P(Services, PromotionPaysOncePerPlayerAndGame) {
    ASSERT_EQ(tool({"promo-add", "com.example.one", "One", "http://127.0.0.1/one.png", "--featured", "2", "--position", "1"}), 0);
    ASSERT_EQ(tool({"promo-add", "com.example.two", "Two", "http://127.0.0.1/two.png", "--position", "2"}), 0);
    // This is the package that asks below as MyPackage, so three are stored and two listed.
    ASSERT_EQ(tool({"promo-add", "com.palomint.qark2", "Self", "x"}), 0);
    std::string listed;
    ASSERT_EQ(tool({"promo-list"}, &listed), 0);
    EXPECT_NE(listed.find("com.example.two"), std::string::npos);
    newPlayer("user-1", "alpha");
    const std::string base = "/promo/GetList.php?ID=palomint&MyPackage=com.palomint.qark2&User=user-1";
    const json list = mp_Server->get(base + "&Type=GetList_V2");
    ASSERT_EQ(list["list"].size(), 2u);  // the asking game is not promoted to itself
    EXPECT_EQ(list["list"][0], json({{"AppName", "One"}, {"Package", "com.example.one"}, {"Icon", "http://127.0.0.1/one.png"},
                                     {"Featured", "2"}, {"Result", 1}}));
    // SetPoint answers 1 the first time and 0 on a repeat; the list then shows the same change in
    // that entry's Result.
    EXPECT_EQ(mp_Server->get(base + "&Type=SetPoint&Package=com.example.one")["Result"], 1);
    EXPECT_EQ(mp_Server->get(base + "&Type=SetPoint&Package=com.example.one")["Result"], 0);
    EXPECT_EQ(mp_Server->get(base + "&Type=GetList_V2")["list"][0]["Result"], 0);
    // Each of these three requests has one thing wrong: an unknown package (-3), another ID (-1),
    // an unknown user (-2). The last two name com.example.two, which is listed and not yet paid,
    // so the package is not the cause.
    EXPECT_EQ(mp_Server->get(base + "&Type=SetPoint&Package=com.example.nine")["Result"], -3);
    EXPECT_EQ(mp_Server->get("/promo/GetList.php?Type=SetPoint&ID=other&User=user-1&Package=com.example.two")["Result"], -1);
    EXPECT_EQ(mp_Server->get("/promo/GetList.php?Type=SetPoint&ID=palomint&User=nobody&Package=com.example.two")["Result"], -2);
}

INSTANTIATE_TEST_SUITE_P(Backends, Services, ::testing::Values("sqlite", "postgresql"));
