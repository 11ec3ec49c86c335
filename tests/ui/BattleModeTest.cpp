// The battle mode, the rankings and the coupons against a real karbel-server, through the game's own
// screens: two players fight, finish and see each other ranked; a new day refills the entries and pays the
// finished day's reward once; coupons are redeemed once, refused when used, expired or used up.
#include <fstream>

#include "NetScreenFixture.h"
#include "ServerProcess.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInput.h"
#include "progression/RankingManager.h"
#include "ui/IngameUIBuilder.h"
#include "ui/UIManager.h"
#include "ui/UI_Coupon.h"
#include "ui/UI_GameOverPVP.h"
#include "ui/UI_Pvp.h"
#include "ui/UI_Ranking.h"

using Json = nlohmann::ordered_json;

namespace {

// This is a whole multiple of 86400, so midnight UTC and nine hours into the server's day. The
// steps of 0 to 120 seconds used below stay far from the day's end, and one step of 86400 lands in
// the next day.
constexpr int64_t kStart = 1767225600;  // 09:00 of a server day

// What it takes to be the same account again on an emptied GameData: become() puts these three
// values back without a new registration.
struct Player {
    int seq = 0;
    int key = 0;
    std::string name;
};

class BattleModeTest : public NetScreenTest {
protected:
    // The clock file is written before the server is started with its path, and the client is
    // pointed at the server's port before a test sends its first request. RankingManager is shared
    // by the whole process, so rankings left by an earlier test are dropped here.
    BattleModeTest() {
        clockFile = (home.path() / "clock").string();
        setClock(kStart);
        server = std::make_unique<ServerProcess>("sqlite:" + (home.path() / "server.db").string(), clockFile);
        NetworkManager::useServer("http://127.0.0.1:" + std::to_string(server->port()) + "/");
        RankingManager::getInstance().reset();
        // The battle's screens as the game builds them; their popup manager is the one answers reach.
        IngameUIBuilder::build(world, caller);
        ui = UIManager::getInstance();
        // UI_Pvp is put together by hand with the two labels that cmd_Refresh fills and the
        // new-day test reads.
        pvpObject = world.create("UI_Pvp");
        pvp = pvpObject->addComponent<UI_Pvp>();
        pvp->mp_PVPCoupon = world.create("lblCoupon", pvpObject)->addComponent<engine::UILabel>();
        pvp->mp_PVPStatus = world.create("lblStatus", pvpObject)->addComponent<engine::UILabel>();
        frames(1);
    }
    // A destructor's body runs before the members are destroyed, so the client's connections are
    // closed while the `server` object still exists.
    ~BattleModeTest() override { engine::Http::closeConnections(); }

    // The temporary stream is closed at the end of its statement, so the new time is in the file
    // before the next request can go out.
    void setClock(int64_t at) {
        now = at;
        std::ofstream(clockFile) << at << "\n";
    }
    void advance(int64_t seconds) { setClock(now + seconds); }

    // A new platform account, registered and logged in.
    Player newPlayer(const std::string& name) {
        // Registration leaves the new account's number and login key in GameData; they are copied
        // out because the next newPlayer() or become() replaces them.
        registerNewPlayer(name);
        const GameData& data = GameData::getInstance();
        return {data.getUserSeq(), data.getLoginKey(), name};
    }
    // That player's device, fresh: what it knows comes from the server.
    void become(const Player& p) {
        // The singleton is overwritten in place, so a `data` reference taken earlier in a test
        // stays valid and sees the new player. Gems, gold, score and entries start again from
        // their defaults, which lets the tests read a balance as the amount just paid.
        GameData::getInstance() = GameData();
        GameData& data = GameData::getInstance();
        data.setUserSeq(p.seq);
        data.setLoginKey(p.key);
        data.mstr_Name = p.name;
    }
    // A whole fight: ready, start, a few intruders destroyed over `seconds`, finish.
    void fight(int intruders, int64_t seconds = 30) {
        // Expects an empty journal on entry, since it compares the whole journal with three
        // answers, and leaves it empty again. The points are added between start and finish, 50
        // for an intruder, so fight(3) adds 150. The clock moves too, because the server checks
        // the score against the fight's length.
        net->send_PVPReady(caller, "cmd_OK", "cmd_Fail");
        settle();
        net->send_PVPStart(caller, "cmd_OK", "cmd_Fail");
        settle();
        advance(seconds);
        GameData::getInstance().mn_PVPScore.add(50 * intruders);
        net->send_PVPFinish(caller, "cmd_OK", "cmd_Fail");
        settle();
        EXPECT_EQ(journal, (std::vector<std::string>{"ok", "ok", "ok"}));
        journal.clear();
    }

    PopupManager* shownPopup() const { return PopupManager::getInstance(); }
    std::string shown(const char* child) const {
        return shownPopup()->mp_PopupOK->find(child)->getComponent<engine::UILabel>()->text();
    }
    static std::string labelOf(engine::GameObject* row, const char* child) {
        return row->find(child)->getComponent<engine::UILabel>()->text();
    }
    // The score's label has a different name on the two screens: lblScore on the result screen,
    // lblPoint on the ranking screen. The caller names it; grade and name are called the same on
    // both.
    std::vector<std::string> rowTexts(engine::GameObject* row, const char* score) const {
        return {labelOf(row, "lblGrade"), labelOf(row, "lblName"), labelOf(row, score)};
    }
    // Runs the server's command-line tool on the database and clock of the running server, so a
    // coupon added here can be redeemed there at once. Returns the tool's exit code, 0 for
    // success.
    int tool(const std::vector<std::string>& args) {
        return runServerTool(args, "sqlite:" + (home.path() / "server.db").string(), nullptr, clockFile);
    }

    std::string clockFile;
    int64_t now = 0;
    std::unique_ptr<ServerProcess> server;
    UIManager* ui = nullptr;
    engine::GameObject* pvpObject = nullptr;
    UI_Pvp* pvp = nullptr;
};

// Follows one day's battle through both screens that show it: the result screen, filled from the
// finish answer, and the ranking screen, which asks the server again for the player it is shown
// to.
TEST_F(BattleModeTest, TwoPlayersFinishAndEachSeesTheOtherRankedInOrder) {
    const Player alpha = newPlayer("알파"), beta = newPlayer("베타");
    GameData& data = GameData::getInstance();

    // The weaker player finishes first, so a list in order of arrival would put 베타 on top. Alpha's
    // 150 points above beta's 100 show that the score decides.
    become(beta);
    fight(2);
    become(alpha);
    fight(3);
    // Five entries a day, less the one that alpha's start used.
    EXPECT_EQ(data.mn_PVPCoupon.get(), 4);
    const Json finish = sentJson();
    EXPECT_TRUE(finish["PVPTODAY"].is_string()) << "the day goes back as text although it came as a number";
    EXPECT_EQ(finish["PVPSCORE"], 150);

    // The finish answer's ranking is on the result screen, best first, the scores as they are.
    ui->showUI(UI_GameOverPVP::kName);
    auto* result = ui->getUI(UI_GameOverPVP::kName)->getComponent<UI_GameOverPVP>();
    const auto& rows = result->mUI_RankingGrid->gameObject()->children();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rowTexts(rows[0], "lblScore"), (std::vector<std::string>{"1", "알파", "150점"}));
    EXPECT_EQ(rowTexts(rows[1], "lblScore"), (std::vector<std::string>{"2", "베타", "100점"}));
    EXPECT_EQ(result->mUI_Score->text(), "150점");
    ui->hideUI(UI_GameOverPVP::kName);

    // Each player's ranking screen on the battle tab: both rows, and the own row at its place.
    auto* ranking = ui->getUI(UI_Ranking::kName)->getComponent<UI_Ranking>();
    // The player is switched before the screen is shown and the tab chosen, so the request goes
    // out under that player's login. The top rows must be the same for both; the own row differs.
    for (const auto& [player, place] : {std::pair{alpha, "1등"}, std::pair{beta, "2등"}}) {
        become(player);
        ui->showUI(UI_Ranking::kName);
        ranking->setMode_PVPMode();
        settle();
        EXPECT_EQ(rowTexts(ranking->mp_Rank1, "lblPoint"), (std::vector<std::string>{"1등", "알파", "대전모드 150점"}));
        EXPECT_EQ(rowTexts(ranking->mp_Rank2, "lblPoint"), (std::vector<std::string>{"2등", "베타", "대전모드 100점"}));
        // With two players ranked, the third row keeps its place number and shows an empty name
        // and 0 points.
        EXPECT_EQ(rowTexts(ranking->mp_Rank3, "lblPoint"), (std::vector<std::string>{"3등", "", "대전모드 0점"}));
        EXPECT_EQ(labelOf(ranking->mp_My, "lblGrade"), place);
        EXPECT_EQ(labelOf(ranking->mp_My, "lblName"), player.name);
        ui->hideUI(UI_Ranking::kName);
    }
    EXPECT_TRUE(ranking->mp_RankButton[RANKTYPE_BATTLE]->find("check")->activeSelf());
    EXPECT_FALSE(ranking->mp_RankButton[RANKTYPE_LEVEL]->find("check")->activeSelf());

    // A player who has not fought today sees the list and no rank of their own; the level ranking counts
    // levels from 1.
    const Player gamma = newPlayer("감마");
    become(gamma);
    // The ranking screen was hidden at the end of the loop; choosing a tab still sends the request
    // and fills the labels.
    ranking->setMode_PVPMode();
    settle();
    EXPECT_EQ(labelOf(ranking->mp_Rank1, "lblName"), "알파");
    EXPECT_EQ(labelOf(ranking->mp_My, "lblGrade"), "-");
    ranking->setMode_Level();
    settle();
    EXPECT_EQ(labelOf(ranking->mp_My, "lblPoint"), "레벨 1");
    EXPECT_NE(labelOf(ranking->mp_My, "lblGrade"), "-");
}

// One confirmed fight of 100 points is the state that both refusals must leave as it was: the
// score, the entries and the single row in the battle ranking.
TEST_F(BattleModeTest, ARefusedFinishShowsItsPopupAndChangesNothingHere) {
    newPlayer("오메가");
    GameData& data = GameData::getInstance();
    fight(2);
    const RankingGroup& battle = RankingManager::getInstance().getGroup(RANKTYPE_BATTLE);
    ASSERT_EQ(battle.countRankData(), 1);

    struct Refusal {
        const char* what;
        bool start;       // a new fight is started first
        int64_t seconds;  // between start and finish
        int gain;
        const char* message;
    };
    // Each case has a single reason to be refused. The first has a plausible 50 points in 30
    // seconds but no open fight; the second has a fresh start but 5000 points in 0 seconds.
    const Refusal refusals[] = {
        {"a second finish of one fight", false, 30, 50, "시작하지 않은 대결입니다."},
        {"more points than the fight's length allows", true, 0, 5000, "대결 점수를 확인할 수 없습니다."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        if (r.start) {
            net->send_PVPStart(caller, "cmd_OK", "cmd_Fail");
            settle();
        }
        // Drops the "ok" of a start made just above, so that what the journal holds later comes
        // from the finish alone.
        journal.clear();
        // Read after the start, so the entry which that start used is already taken off and the
        // later comparison is about the finish alone.
        const int entries = data.mn_PVPCoupon.get();
        advance(r.seconds);
        data.mn_PVPScore.add(r.gain);
        net->send_PVPFinish(caller, "cmd_OK", "cmd_Fail");
        settle();
        EXPECT_TRUE(journal.empty()) << "nothing runs before the player answers the popup";
        EXPECT_EQ(shown("lblTitle"), "대결 모드");
        EXPECT_EQ(shown("lblContents"), r.message);
        // In the first case the local score had gone from 100 to 150, and the refusal takes it
        // back to 100.
        EXPECT_EQ(data.mn_PVPScore.get(), 100) << "the score is what the server last confirmed";
        EXPECT_EQ(data.mn_PVPCoupon.get(), entries) << "the entry is not given back";
        ASSERT_EQ(battle.countRankData(), 1);
        EXPECT_EQ(battle.getRankData(0).nScore, 100);
        // The caller's cmd_Fail is run by the popup's button, not by the arrival of the refusal.
        shownPopup()->cmd_OK();
        EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    }
    // Asks the server afresh: 5 entries less the two starts, the one in fight() and the one in the
    // second refusal, leave 3. The refused finish was not counted there either.
    net->send_PVPReady(caller, "cmd_OK", "cmd_Fail");
    settle();
    EXPECT_EQ(data.mn_PVPCoupon.get(), 3);
    EXPECT_EQ(data.mn_PVPScore.get(), 100);
}

TEST_F(BattleModeTest, ANewDayRefillsTheEntriesAndPaysTheFinishedDayOnce) {
    const Player alpha = newPlayer("알파"), beta = newPlayer("베타");
    GameData& data = GameData::getInstance();
    become(alpha);
    // On the first day there is no finished day behind it, so the claim is answered with a popup
    // and no payment.
    pvp->cmd_Reward();
    settle();
    EXPECT_EQ(shown("lblContents"), "지급 받을 보상이 없습니다.");
    shownPopup()->cmd_OK();
    fight(3);
    become(beta);
    // Five starts in a row use up the day's entries. A start is accepted while the one before it
    // is still unfinished, and its entry is gone all the same; the single finish below belongs to
    // the last start.
    for (int i = 0; i < 5; ++i) {
        net->send_PVPStart(caller, "cmd_OK", "cmd_Fail");
        settle();
    }
    // The score is set, not added to, so beta finishes with exactly 50 points whatever the starts
    // left there.
    data.mn_PVPScore.set(50);
    advance(30);
    net->send_PVPFinish(caller, "cmd_OK", "cmd_Fail");
    settle();
    EXPECT_EQ(data.mn_PVPCoupon.get(), 0);
    // A start with no entry left is refused with the server's word, and the caller hears of it.
    journal.clear();
    net->send_PVPStart(caller, "cmd_OK", "cmd_Fail");
    settle();
    // Unlike a refused finish, a refused start reaches the caller before the popup is answered:
    // "fail" is in the journal ahead of cmd_OK.
    EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    EXPECT_EQ(shown("lblTitle"), "대결 모드");
    EXPECT_EQ(shown("lblContents"), "오늘의 대결 모드 입장 횟수를 모두 사용했습니다.");
    shownPopup()->cmd_OK();

    // With no entry left the result screen offers only its popup.
    journal.clear();
    auto* result = ui->getUI(UI_GameOverPVP::kName)->getComponent<UI_GameOverPVP>();
    // The mode is set to normal first, so that finding it unchanged afterwards shows that the
    // restart did not switch to the battle.
    data.m_GameMode = GAMEMODE_NORMAL;
    result->cmd_Restart();
    // Checked before settle(), which would let a request run to its end and hide that one was
    // sent.
    EXPECT_FALSE(net->isBusy()) << "nothing was sent";
    settle();
    EXPECT_EQ(shown("lblContents"), "대전 모드 입장 횟수가 모두 소모 되었습니다.\n밤 12시가 넘어가면 충전 됩니다.");
    EXPECT_EQ(data.m_GameMode, GAMEMODE_NORMAL);
    shownPopup()->cmd_OK();

    advance(86400);
    net->send_PVPReady(caller, "cmd_OK", "cmd_Fail");
    settle();
    EXPECT_EQ(data.mn_PVPCoupon.get(), 5);
    // No settle() is needed: the labels are written at once from what the ready answer left in
    // GameData.
    pvp->cmd_Refresh();
    EXPECT_EQ(pvp->mp_PVPCoupon->text(), "입장 가능 횟수 : 5회");
    // Nobody has finished a fight on the new day, so beta stands first with 0 points and no
    // expected reward. The 50 points of the day before no longer show here.
    EXPECT_EQ(pvp->mp_PVPStatus->text(), "내랭킹 : 1위\n내점수 : 0점\n백분위 : 0.00%\n예상보상 : -");

    struct Claim {
        const Player* player;
        uint64_t gems;
        const char* text;
    };
    // The finished day had two players: first place with 150 points is paid 100 gems, second place
    // with 50 points is paid 80.
    const Claim claims[] = {
        {&alpha, 100, "대전 모드 보상을 지급 받았습니다.\n\n대전에 참여한 2명중\n150점으로 1위를 하였습니다.\n보상은 다음과 같습니다.\n\n100 보석"},
        {&beta, 80, "대전 모드 보상을 지급 받았습니다.\n\n대전에 참여한 2명중\n50점으로 2위를 하였습니다.\n보상은 다음과 같습니다.\n\n80 보석"},
    };
    for (const Claim& claim : claims) {
        SCOPED_TRACE(claim.player->name);
        // The emptied GameData starts at 0 gems, so the balance after the claim is the reward
        // itself. Alpha has sent no ready on the new day and is paid all the same.
        become(*claim.player);
        pvp->cmd_Reward();
        settle();
        EXPECT_EQ(data.getCash(), claim.gems);
        EXPECT_EQ(shown("lblTitle"), "대전모드 보상");
        EXPECT_EQ(shown("lblContents"), claim.text);
        shownPopup()->cmd_OK();
        // Claimed once: this device and a fresh one alike are told so, and nothing more is paid.
        for (bool freshDevice : {false, true}) {
            if (freshDevice) become(*claim.player);
            pvp->cmd_Reward();
            settle();
            EXPECT_EQ(shown("lblContents"), "오늘의 보상을 지급 받았습니다.");
            // The device that claimed keeps its gems, for example 80 for beta. The fresh one stays
            // at 0, because a refused claim brings no balance with it.
            EXPECT_EQ(data.getCash(), freshDevice ? 0u : claim.gems);
            shownPopup()->cmd_OK();
        }
    }
}

TEST_F(BattleModeTest, CouponsAreRedeemedOnceAndRefusedWhenUsedExpiredOrUsedUp) {
    // A reward is written as name and amount in turn: this one pays 100 gems and 5000 gold. The
    // second coupon expires 60 seconds after the start of the test, the third has one use for all
    // players together.
    ASSERT_EQ(tool({"coupon-add", "GIFT-100", "CASH|100|GOLD|5000"}), 0);
    ASSERT_EQ(tool({"coupon-add", "SOON-OLD", "CASH|1", "--expires", std::to_string(kStart + 60)}), 0);
    ASSERT_EQ(tool({"coupon-add", "ONLY1", "CASH|7", "--max-uses", "1"}), 0);
    const Player alpha = newPlayer("알파"), beta = newPlayer("베타");
    GameData& data = GameData::getInstance();
    auto* coupon = ui->getUI(UI_Coupon::kName)->getComponent<UI_Coupon>();
    auto use = [&](const std::string& code) {
        ui->showUI(UI_Coupon::kName);
        enterCoupon(coupon, code);
        settle();
    };

    become(alpha);
    use("gift-100");  // typed in lower case
    EXPECT_EQ(data.getCash(), 100u);
    EXPECT_EQ(data.getGold(), 5000u);
    EXPECT_EQ(shown("lblTitle"), "쿠폰");
    // rfind with position 0 matches at the very start or not at all, so this is a test for the
    // prefix.
    EXPECT_EQ(shown("lblContents").rfind("쿠폰 사용이 완료 됐습니다.\n\n", 0), 0u) << shown("lblContents");
    EXPECT_NE(shown("lblContents").find("100보석"), std::string::npos) << shown("lblContents");
    EXPECT_FALSE(ui->getUI(UI_Coupon::kName)->activeSelf());
    // The server holds the gems too: a fresh device gets them back.
    become(alpha);
    net->cmd_RecvData("CASH", caller, "cmd_OK", "cmd_Fail");
    settle();
    EXPECT_EQ(data.getCash(), 100u);

    struct Refused {
        const Player* player;
        const char* code;
        int64_t later;
        const char* message;
    };
    // The order matters. Alpha must take the single use of ONLY1 before beta tries it, and the
    // expired coupon comes last because the clock does not go back: 120 seconds is past its limit
    // of 60. A null message marks the case that succeeds.
    const Refused refused[] = {
        {&alpha, "GIFT-100", 0, "이미 사용한 쿠폰입니다."},
        {&alpha, "ONLY1", 0, nullptr},  // the one use there is
        {&beta, "ONLY1", 0, "모두 소진된 쿠폰입니다."},
        {&beta, "NO-SUCH-CODE", 0, "존재하지 않는 쿠폰입니다."},
        {&beta, "SOON-OLD", 120, "사용 기간이 지난 쿠폰입니다."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.code);
        // Starts from 0 gems in each case, so 7 is the payment of ONLY1 alone and 0 means that
        // nothing was paid.
        become(*r.player);
        advance(r.later);
        use(r.code);
        EXPECT_EQ(shown("lblTitle"), "쿠폰");
        if (!r.message) {
            EXPECT_EQ(data.getCash(), 7u);
            continue;
        }
        EXPECT_EQ(shown("lblContents"), r.message);
        EXPECT_EQ(data.getCash(), 0u) << "nothing is paid";
        EXPECT_TRUE(ui->getUI(UI_Coupon::kName)->activeSelf()) << "the screen stays for another try";
        shownPopup()->cmd_OK();
    }
}

}  // namespace
