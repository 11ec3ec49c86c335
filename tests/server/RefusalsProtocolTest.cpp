#include "ServerFixture.h"

// What the server turns away: coupons asked for by the wrong account or for another game, battle
// scores a fight could not have made, and rewards for a day the player never fought.
using Refusals = ServerFixture;

TEST_P(Refusals, CouponsRefuseABarredAccountAMissingOrForgedKeyAndAnotherGameAndSpendNothing) {
    ASSERT_EQ(tool({"coupon-add", "GIFT-7", "CASH|10"}), 0);
    const Session a = newPlayer("a", "alpha"), barred = newPlayer("b", "beta");
    ASSERT_EQ(tool({"bar", std::to_string(barred.seq)}), 0);
    auto redeem = [&](const Session& s, const std::string& name, const json& changes) {
        json req = {{"USERSEQ", s.seq}, {"GAMENAME", "com.palomint.qar2"}, {"USERNAME", name}, {"CODE", "GIFT-7"}};
        req.update(changes);
        return mp_Server->post("/coupon/v2/coupon.php", req).value("RESULT", -1);
    };
    const struct {
        const char* what;
        const Session& who;
        const char* name;
        json changes;
        int result;
    } cases[] = {
        {"barred account", barred, "beta", json::object(), 1},
        {"barred account with its own key", barred, "beta", {{"LOGINKEY", barred.key}}, 1},
        {"no login key", a, "alpha", json::object(), 98},
        {"forged login key", a, "alpha", {{"LOGINKEY", a.key + 1}}, 98},
        {"login key that is no number", a, "alpha", {{"LOGINKEY", "x"}}, 98},
        {"another game", a, "alpha", {{"GAMENAME", "com.example.other"}, {"LOGINKEY", a.key}}, 1},
        {"no game", a, "alpha", {{"GAMENAME", ""}, {"LOGINKEY", a.key}}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(redeem(c.who, c.name, c.changes), c.result) << c.what;

    // None of them spent the code: the player redeems it once, with the right key.
    EXPECT_EQ(redeem(a, "alpha", {{"LOGINKEY", a.key}}), 0);
    EXPECT_EQ(redeem(a, "alpha", {{"LOGINKEY", a.key}}), 3);
    ASSERT_EQ(tool({"unbar", std::to_string(barred.seq)}), 0);
    EXPECT_EQ(redeem(barred, "beta", {{"LOGINKEY", login("b").key}}), 0);
}

TEST_P(Refusals, ABattleFinishBelowWhatOneDefeatCostsIsRefused) {
    const Session s = newPlayer("a", "alpha");
    auto fight = [&](int64_t score, int64_t seconds = 10) {
        const json started = call("pvp_start.php", s.auth());
        EXPECT_EQ(started.value("RESULT", -1), 0) << started.dump();
        advanceSeconds(seconds);
        json req = s.auth();
        req["PVPTODAY"] = std::to_string(today());
        req["PVPSCORE"] = score;
        return call("pvp_finish.php", req).value("RESULT", -1);
    };
    ASSERT_EQ(fight(150), 0);
    // From 150 a fight can lose one defeat's 20 points at most.
    EXPECT_EQ(fight(129), 999);
    EXPECT_EQ(fight(130), 0);
    EXPECT_EQ(call("pvp_ready.php", s.auth())["PVPSCORE"], 130);

    // From 0 the floor is 0 itself; below it the request is malformed.
    const Session fresh = newPlayer("b", "beta");
    const json started = call("pvp_start.php", fresh.auth());
    ASSERT_EQ(started.value("RESULT", -1), 0);
    json req = fresh.auth();
    req["PVPTODAY"] = std::to_string(today());
    req["PVPSCORE"] = -20;
    EXPECT_EQ(call("pvp_finish.php", req).value("RESULT", -1), 99);
}

TEST_P(Refusals, ABattleRewardNeedsAnEarlierDayOfThePlayersOwn) {
    const json nothing = {{"RESULT", 0}, {"MESSAGE", ""}, {"PVPSCOREOLD", 0}, {"PVPUSERCOUNTOLD", 0}, {"PVPRANKOLD", 0}, {"PVPREWARD", 0}};
    const Session newcomer = newPlayer("a", "alpha");
    EXPECT_EQ(call("pvp_reward.php", newcomer.auth()), nothing);

    // A score of today is no finished day yet, nor is another player's earlier day.
    const Session veteran = newPlayer("b", "beta");
    ASSERT_EQ(call("pvp_start.php", veteran.auth()).value("RESULT", -1), 0);
    advanceSeconds(10);
    json req = veteran.auth();
    req["PVPTODAY"] = std::to_string(today());
    req["PVPSCORE"] = 100;
    ASSERT_EQ(call("pvp_finish.php", req).value("RESULT", -1), 0);
    EXPECT_EQ(call("pvp_reward.php", veteran.auth()), nothing);
    nextDay();
    EXPECT_EQ(call("pvp_reward.php", newcomer.auth()), nothing);
    EXPECT_EQ(call("pvp_reward.php", veteran.auth())["PVPREWARD"], 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, Refusals, ::testing::Values("sqlite", "postgresql"));
