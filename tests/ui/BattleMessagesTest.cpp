// The ranking and coupon answers a real server never gives, and the coupon screen's checks before it asks,
// against a scripted server.
#include "NetScreenFixture.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInput.h"
#include "progression/RankingManager.h"
#include "ui/IngameUIBuilder.h"
#include "ui/UIManager.h"
#include "ui/UI_Coupon.h"
#include "ui/UI_Pvp.h"
#include "ui/UI_Ranking.h"

using Json = nlohmann::ordered_json;

namespace {

// Builds the whole in-game UI on a scripted server. A test sets the reply with answer(), triggers
// a request through a screen or the network object, and lets settle() deliver it before reading
// labels, ranking groups or the popup. The request log grows through the test, so checks on it
// compare counts.
class BattleMessagesTest : public NetScreenTest {
protected:
    // Order matters here: the screens can be looked up only after the UI is built. The sequence 12
    // and login key 34 are set so that tests can expect them in the requests they compare.
    BattleMessagesTest() {
        NetworkManager::useServer(server.root());
        RankingManager::getInstance().reset();
        IngameUIBuilder::build(world, caller);
        ui = UIManager::getInstance();
        ranking = ui->getUI(UI_Ranking::kName)->getComponent<UI_Ranking>();
        coupon = ui->getUI(UI_Coupon::kName)->getComponent<UI_Coupon>();
        frames(1);
        GameData::getInstance().setUserSeq(12);
        GameData::getInstance().setLoginKey(34);
    }
    // Every request gets this same answer, whatever its page or body, until the next call replaces
    // the script. The answer is captured by value, so the caller's object may go away.
    void answer(Json a) {
        server.script = [a](const std::string&, const std::string&) { return ScriptedServer::wrapped(a); };
    }
    // Entry i holds a rank from zero, a sequence, a name and a falling score: entry 2 is {2, 102,
    // "p2", 998}. Own rank and value travel apart from the entries, so a test can set them
    // independently.
    static Json rankingAnswer(const char* type, int entries, int myRank = 4, int myValue = 9) {
        Json rows = Json::array();
        for (int i = 0; i < entries; ++i) rows.push_back(Json::array({i, 100 + i, "p" + std::to_string(i), 1000 - i}));
        return {{"RESULT", 0}, {"MESSAGE", ""}, {"RANKTYPE", type}, {"RANKDATA", rows}, {"MYRANK", myRank}, {"MYVALUE", myValue}};
    }
    static std::string labelOf(engine::GameObject* row, const char* child) {
        return row->find(child)->getComponent<engine::UILabel>()->text();
    }
    // Only active children count, so an inactive row under the grid would not be mistaken for a
    // filled one.
    size_t templateRows() const {
        size_t n = 0;
        for (engine::GameObject* row : ranking->mp_Grid->gameObject()->children()) n += row->activeSelf() ? 1 : 0;
        return n;
    }
    size_t couponRequests() {
        size_t n = 0;
        for (const auto& r : server.requests()) n += r.page == "coupon.php" ? 1 : 0;
        return n;
    }
    PopupManager* shownPopup() const { return PopupManager::getInstance(); }
    // Reads the label whether or not the popup is open, so text from an earlier message could
    // still be there.
    std::string shown(const char* child) const {
        return shownPopup()->mp_PopupOK->find(child)->getComponent<engine::UILabel>()->text();
    }

    ScriptedServer server;
    UIManager* ui = nullptr;
    UI_Ranking* ranking = nullptr;
    UI_Coupon* coupon = nullptr;
};

// Ranks arrive counted from zero, so an entry's 0 becomes 1. Levels are raised by one as well: 4
// becomes 5, and "40", sent as a string, becomes 41. Kill scores stay as sent. An empty name is
// replaced by the unregistered label.
TEST_F(BattleMessagesTest, RankingEntriesCountFromOneAndTheLevelFromOne) {
    GameData::getInstance().setLevel(6);
    Json level = rankingAnswer("LEVEL", 0, 0, 6);
    level["RANKDATA"] = Json::array({Json::array({0, 17, "", 4}), Json::array({1, 9, "구", "40"})});
    answer(level);
    net->send_Ranking(RANKTYPE_LEVEL, caller, "cmd_OK", "cmd_Fail");
    const Json sent = sentJson();
    settle();
    EXPECT_EQ(sent, Json({{"SEQ", 12}, {"RANKTYPE", "LEVEL"}, {"MYVALUE", 6}}));
    RankingGroup& group = RankingManager::getInstance().getGroup(RANKTYPE_LEVEL);
    ASSERT_EQ(group.countRankData(), 2);
    const RankingItem& first = group.getRankData(0);
    EXPECT_EQ((std::tuple{first.nRank, first.nSeq, first.strName, first.nScore}), (std::tuple{1, 17, std::string("(미등록)"), 5}));
    EXPECT_EQ(group.getRankData(1).nScore, 41);
    // The player's own rank 0 stays 0, unlike an entry's, while the own level is still raised from
    // 6 to 7. The sequence is the player's own, as the answer carries none.
    EXPECT_EQ((std::tuple{group.getMine().nRank, group.getMine().nSeq, group.getMine().nScore}), (std::tuple{0, 12, 7}));

    Json kill = rankingAnswer("KILL", 0, 2, 40);
    kill["RANKDATA"] = Json::array({Json::array({2, 9, "킬러", 40})});
    answer(kill);
    net->send_Ranking(RANKTYPE_KILL, caller, "cmd_OK", "cmd_Fail");
    settle();
    const RankingItem& killer = RankingManager::getInstance().getGroup(RANKTYPE_KILL).getRankData(0);
    EXPECT_EQ((std::pair{killer.nRank, killer.nScore}), (std::pair{3, 40}));
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "ok"}));
}

// The first three entries go to fixed rows and the others to rows in the grid, so 50 entries leave
// 47 there. Third place is entry 2, with 1000 - 2 = 998 points.
TEST_F(BattleMessagesTest, TheRankingScreenFillsFixedRowsThenTemplateRowsAndClearsOnSwitching) {
    answer(rankingAnswer("ARTEFACT", 50));
    ranking->setMode_Artefact();
    settle();
    EXPECT_EQ(templateRows(), 47u);
    EXPECT_EQ(labelOf(ranking->mp_Rank3, "lblPoint"), "아티팩트 998개");
    EXPECT_EQ(labelOf(ranking->mp_My, "lblGrade"), "5등");

    // Switching clears at once, before the next answer comes.
    answer(rankingAnswer("COMPOSE", 2, 0, 0));
    ranking->setMode_Compose();
    frames(1);  // the destroyed rows are gone at the frame's end
    EXPECT_EQ(ranking->mp_Grid->gameObject()->children().size(), 0u);
    settle();
    // Two entries fill the first two fixed rows. The third keeps its grade but shows an empty name
    // and a zero score, with nothing left over from the previous ranking.
    EXPECT_EQ(labelOf(ranking->mp_Rank2, "lblName"), "p1");
    EXPECT_EQ(labelOf(ranking->mp_Rank3, "lblGrade"), "3등");
    EXPECT_EQ(labelOf(ranking->mp_Rank3, "lblName"), "");
    EXPECT_EQ(labelOf(ranking->mp_Rank3, "lblPoint"), "합성 0레벨");
    EXPECT_EQ(labelOf(ranking->mp_My, "lblGrade"), "-") << "nothing merged: no rank of one's own";
}

TEST_F(BattleMessagesTest, ARefusedRankingShowsItsPopupOnlyForCodeOne) {
    for (int code : {1, 7}) {
        SCOPED_TRACE(code);
        journal.clear();
        // Closed in each round, so that a popup from code 1 cannot be taken for one raised by code
        // 7.
        shownPopup()->cmd_Close();
        answer({{"RESULT", code}, {"MESSAGE", "no"}});
        ranking->setMode_Kill();
        settle();
        EXPECT_EQ(shownPopup()->isShow(), code == 1);
        if (code == 1) {
            EXPECT_EQ(shown("lblContents"), "랭킹 데이터를 가지고 오지 못했습니다.");
        }
        EXPECT_EQ(labelOf(ranking->mp_Rank1, "lblName"), "") << "the rows stay cleared";
    }
}

TEST_F(BattleMessagesTest, TheCouponScreenSendsOnlyCodesOfUpToSixteenLettersDigitsAndDashes) {
    answer({{"RESULT", 0}, {"MESSAGE", ""}, {"REWARD", "CASH|1"}});
    struct Case {
        const char* typed;
        bool sent;
        // A null popup is checked only for codes that are not sent; after a sent one, the popup
        // state is left open.
        const char* popup;  // null: none
    };
    const Case cases[] = {
        {"ABCDEFGH-1234567", true, nullptr},            // 16 characters
        {"ABCDEFGH-12345678", false, "코드가 너무 깁니다."},  // 17
        {"ABC DEF", false, nullptr},                      // a space: silently not sent
        {"쿠폰코드", false, nullptr},                        // Hangul: not a code
        {"가나다라마바사아자차카타", false, nullptr},              // 12 syllables are 36 bytes, still not too long
        {"", false, "쿠폰 코드를 입력해 주세요"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        shownPopup()->cmd_Close();
        ui->showUI(UI_Coupon::kName);
        const size_t before = couponRequests();
        enterCoupon(coupon, c.typed);
        if (c.sent) {
            Json sent = sentJson();
            // The request id is checked for its length alone, then removed so that the other
            // fields can be compared exactly.
            EXPECT_EQ(sent.value("REQID", "").size(), 32u);
            sent.erase("REQID");
            EXPECT_EQ(sent, Json({{"USERSEQ", 12}, {"GAMENAME", "com.palomint.qar2"}, {"USERNAME", ""},
                                  {"CODE", c.typed}, {"LOGINKEY", 34}}));
        }
        settle();
        EXPECT_EQ(couponRequests(), before + (c.sent ? 1 : 0));
        if (c.popup) {
            EXPECT_EQ(shown("lblContents"), c.popup);
        } else if (!c.sent) {
            EXPECT_FALSE(shownPopup()->isShow());
        }
    }
    // The placeholder left in the label is no code.
    shownPopup()->cmd_Close();
    ui->showUI(UI_Coupon::kName);
    const size_t before = couponRequests();
    // init() puts the prompt back into the label that also shows the typed code, so using the
    // coupon now must send nothing.
    coupon->init();
    EXPECT_EQ(coupon->mp_lblCouponCode->text(), "쿠폰번호를 입력해 주세요.");
    coupon->cmd_Use();
    settle();
    EXPECT_EQ(couponRequests(), before);
    // While the field is still being typed in, the caret in its label is no part of the code.
    coupon->mp_Input->onSelect();
    coupon->mp_Input->insert("XY-1");
    coupon->cmd_Use();
    EXPECT_EQ(sentJson()["CODE"], "XY-1");
    settle();
}

// The screen is made by hand with just the two labels it fills, and reads its figures from
// GameData without a request. The percentile divides the rank from zero by the player count: 1 of
// 3 gives 33.33%, while the rank is shown as 2. With no players it is 0.00% and the reward is a
// dash.
TEST_F(BattleMessagesTest, TheBattleModeScreenShowsRankShareAndExpectedReward) {
    auto* pvp = world.create("UI_Pvp")->addComponent<UI_Pvp>();
    pvp->mp_PVPCoupon = world.create("lblCoupon", pvp->gameObject())->addComponent<engine::UILabel>();
    pvp->mp_PVPStatus = world.create("lblStatus", pvp->gameObject())->addComponent<engine::UILabel>();
    struct Case {
        int entries, rank, players, score;
        const char* status;
    };
    // The first two cases differ only in entries left: at 30 the rank becomes a dash, while score,
    // percentile and reward stay.
    const Case cases[] = {
        {29, 9, 100, 300, "내랭킹 : 10위\n내점수 : 300점\n백분위 : 9.00%\n예상보상 : 20 보석"},
        {30, 9, 100, 300, "내랭킹 : -위\n내점수 : 300점\n백분위 : 9.00%\n예상보상 : 20 보석"},
        {5, 0, 0, 0, "내랭킹 : 1위\n내점수 : 0점\n백분위 : 0.00%\n예상보상 : -"},
        {5, 1, 3, 50, "내랭킹 : 2위\n내점수 : 50점\n백분위 : 33.33%\n예상보상 : 80 보석"},
    };
    GameData& data = GameData::getInstance();
    for (const Case& c : cases) {
        data.mn_PVPCoupon.set(c.entries);
        data.mn_PVPRank.set(c.rank);
        data.mn_PVPUserCount.set(c.players);
        data.mn_PVPScore.set(c.score);
        pvp->cmd_Refresh();
        EXPECT_EQ(pvp->mp_PVPCoupon->text(), "입장 가능 횟수 : " + std::to_string(c.entries) + "회");
        EXPECT_EQ(pvp->mp_PVPStatus->text(), c.status);
    }
}

}  // namespace
