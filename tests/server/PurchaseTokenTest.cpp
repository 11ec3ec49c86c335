#include "ServerFixture.h"

// A store purchase carries its token in the push that delivers it; the server pays each token out once.
using PurchaseToken = ServerFixture;

TEST_P(PurchaseToken, AReplayedTokenIsRefusedAndStoresNothing) {
    const Session s = newPlayer("p", "alpha");
    const Session other = newPlayer("q", "beta");
    auto cash = [&](const Session& who) { return fetch(who, {"CASH"})["GET"]["CASH"]; };
    const json bought = {{"SAVECNT", 2}, {"CASH", 100}, {"SHOP_DATA", "1|1|t|0"}, {"PURCHASE_TOKEN", "test-aaaa"}};
    ASSERT_EQ(push(s, bought).value("RESULT", -1), 0);
    EXPECT_EQ(cash(s), 100);

    json again = bought;
    again["SAVECNT"] = 3;
    again["CASH"] = 200;
    const json refused = push(s, again);
    EXPECT_EQ(refused.value("RESULT", -1), 3);
    EXPECT_EQ(refused.value("MESSAGE", ""), "이미 지급된 구매입니다.");
    EXPECT_EQ(cash(s), 100) << "the whole push is refused";
    EXPECT_EQ(fetch(s, {"SAVECNT"})["GET"]["SAVECNT"], 2);
    EXPECT_EQ(push(other, again).value("RESULT", -1), 3) << "nor does another account's replay pay";

    again["PURCHASE_TOKEN"] = "test-bbbb";
    EXPECT_EQ(push(s, again).value("RESULT", -1), 0);
    EXPECT_EQ(cash(s), 200);
    // Pushes without a token are not touched.
    EXPECT_EQ(push(s, {{"SAVECNT", 4}, {"CASH", 150}}).value("RESULT", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, PurchaseToken, ::testing::Values("sqlite", "postgresql"));
