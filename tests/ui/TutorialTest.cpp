/*
 * Checks the tutorial pages both when asked for directly and when events of a built battle offer
 * them. A request reaches cmd_Show with a page number: a seen page is dropped, one asked for while
 * another is up waits in mlst_TutorialQueue, and closing a page brings up the next. GameData holds
 * the record of seen pages and outlives a test, so both fixtures reset it first. Other tests
 * measure each arrow and ring against the page's box, and the last one covers the event package.
 */
#include <gtest/gtest.h>

#include <functional>

#include "IngameUIFixture.h"
#include "battle/BattleScene.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "engine/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "ui/UI_Tutorial.h"

using engine::GameObject;

namespace {

class TutorialTest : public IngameUITest {
protected:
    TutorialTest() {
        GameData::getInstance().setTutorialString("");
        panel = ui->getUI("UI_Tutorial");
        tutorial = panel->getComponent<UI_Tutorial>();
    }
    // The page on show, -1 for none; the panel is shown exactly while one is.
    int shownPage() const {
        // Goes through all pages instead of stopping at the first, because this helper also
        // checks: a second active page, or a panel that is out of step with its page or not the
        // last UI, fails the test at the call.
        int shown = -1;
        for (size_t i = 0; i < tutorial->mlst_Tutorials.size(); ++i)
            if (tutorial->mlst_Tutorials[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one page at a time";
                shown = static_cast<int>(i);
            }
        EXPECT_EQ(panel->activeSelf(), shown >= 0);
        EXPECT_EQ(ui->getLastUI() == panel, shown >= 0);
        return shown;
    }
    bool seen(int type) const { return GameData::getInstance().getTutorialState(type) == TUTORIALSTATE_COMPLETE; }
    // Presses the page's own button, so its link to the panel is tested too. A page must be on
    // show, since the -1 for none is no index into the list.
    void closePage() {
        GameObject* page = tutorial->mlst_Tutorials[static_cast<size_t>(shownPage())].get();
        page->find("Window/btnClose")->getComponent<engine::UIButton>()->click();
    }

    GameObject* panel;
    UI_Tutorial* tutorial;
};

TEST_F(TutorialTest, EveryTypeHasItsPageWithASentenceAndAClose) {
    ASSERT_EQ(tutorial->mlst_Tutorials.size(), static_cast<size_t>(TUTORIALTYPE_GAMEOVER + 1));
    for (const auto& page : tutorial->mlst_Tutorials) {
        EXPECT_NE(text(page.get(), "Window/lblContents"), "") << page->name();
        EXPECT_NE(page->find("Window/btnClose"), nullptr) << page->name();
    }
}

TEST_F(TutorialTest, APageSeenOnceIsNeverShownAgainAndIsSeenAsItShows) {
    tutorial->cmd_Show(TUTORIALTYPE_ITEM);
    EXPECT_EQ(shownPage(), TUTORIALTYPE_ITEM);
    EXPECT_TRUE(seen(TUTORIALTYPE_ITEM)) << "marked when shown, not when closed";
    // Kept in the local save at once.
    GameData::getInstance().setTutorialString("");
    // The record in memory has just been overwritten, so the page can count as seen after this
    // load only if cmd_Show had already written the save.
    GameData::getInstance().load();
    EXPECT_TRUE(seen(TUTORIALTYPE_ITEM));

    closePage();
    EXPECT_EQ(shownPage(), -1);
    EXPECT_EQ(ui->showUICount(), 0);
    tutorial->cmd_Show(TUTORIALTYPE_ITEM);
    EXPECT_EQ(shownPage(), -1);
    EXPECT_EQ(ui->showUICount(), 0);
}

TEST_F(TutorialTest, PagesAskedForMeanwhileQueueOnceEachAndFollowInOrder) {
    GameData::getInstance().setTutorialState(TUTORIALTYPE_SHOP, TUTORIALSTATE_COMPLETE);
    tutorial->cmd_Show(TUTORIALTYPE_BEGIN);
    tutorial->cmd_Show(TUTORIALTYPE_LEVELUP);
    tutorial->cmd_Show(TUTORIALTYPE_BOSSMONSTER);
    tutorial->cmd_Show(TUTORIALTYPE_LEVELUP);
    tutorial->cmd_Show(TUTORIALTYPE_SHOP);  // seen already: not queued
    tutorial->cmd_Show(TUTORIALTYPE_BEGIN);  // on show, so seen: not queued
    // Of the six calls the first opens its page, two are queued and three are dropped: the
    // repeated LEVELUP, the seen SHOP and the BEGIN on show.
    EXPECT_EQ(tutorial->mlst_TutorialQueue, (std::vector<int>{TUTORIALTYPE_LEVELUP, TUTORIALTYPE_BOSSMONSTER}));
    EXPECT_EQ(shownPage(), TUTORIALTYPE_BEGIN);
    EXPECT_FALSE(seen(TUTORIALTYPE_LEVELUP)) << "a waiting page is not seen yet";

    closePage();
    EXPECT_EQ(shownPage(), TUTORIALTYPE_LEVELUP);
    EXPECT_TRUE(seen(TUTORIALTYPE_LEVELUP));
    EXPECT_FALSE(seen(TUTORIALTYPE_BOSSMONSTER));
    closePage();
    EXPECT_EQ(shownPage(), TUTORIALTYPE_BOSSMONSTER);
    closePage();
    EXPECT_EQ(shownPage(), -1);
    EXPECT_TRUE(tutorial->mlst_TutorialQueue.empty());
}

TEST_F(TutorialTest, ANumberThatIsNoPageShowsNothing) {
    // Commands carry their argument as text. The cases hold numbers outside the list on both sides
    // and texts that are no number; a word read as 0 would open the first page.
    for (const char* type : {"16", "-1", "99", "", "two"}) {
        engine::sendCommand(panel, "cmd_Show", type);
        EXPECT_EQ(shownPage(), -1) << type;
        EXPECT_EQ(ui->showUICount(), 0) << type;
    }
    engine::sendCommand(panel, "cmd_Show", "5");
    EXPECT_EQ(shownPage(), 5);
    engine::sendCommand(panel, "cmd_Show", "99");  // leaves the page on show alone
    EXPECT_EQ(shownPage(), 5);
}

TEST_F(TutorialTest, TheBackKeyClosesThePage) {
    tutorial->cmd_Show(TUTORIALTYPE_OVERHIT);
    frames(1);
    EXPECT_TRUE(ui->doBackKey());
    EXPECT_EQ(shownPage(), -1);
}

TEST_F(TutorialTest, ANobodyWatchingRunShowsNoPageAndKeepsThemForLater) {
    // The switch is static, so it is turned back on for the tests that follow. The refused page
    // must stay unmarked, or a later request would drop it.
    UI_Tutorial::setReader(false);
    tutorial->cmd_Show(TUTORIALTYPE_BEGIN);
    UI_Tutorial::setReader(true);
    EXPECT_EQ(shownPage(), -1);
    EXPECT_FALSE(seen(TUTORIALTYPE_BEGIN));
}

// Distance from a point to a rectangle given by its centre and size (0 inside).
float distanceToBox(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 size) {
    // Each axis counts only what exceeds half the size, and 0 within it. For a box at (0, 0) of
    // 100 x 60 and a point at (80, 70) that is 30 and 40, so the distance is 50.
    float dx = std::max(std::abs(p.x - centre.x) - size.x / 2, 0.0f);
    float dy = std::max(std::abs(p.y - centre.y) - size.y / 2, 0.0f);
    return std::hypot(dx, dy);
}

TEST_F(TutorialTest, ThePointerNeverCoversThePagesBoxOrItsButton) {
    int pointed = 0;
    for (const auto& page : tutorial->mlst_Tutorials) {
        GameObject* arrow = page->find("Arrow");
        if (!arrow) continue;
        ++pointed;
        auto* box = page->find("Window")->getComponent<engine::UISprite>();
        auto* bob = arrow->getComponent<engine::TweenPosition>();
        // Arrow, ring and window are direct children of the page, so their local positions compare
        // without conversion. A page with an arrow must have a ring as well.
        GameObject* ring = page->find("Highlight");
        const float arrowReach = arrow->getComponent<engine::UISprite>()->height() / 2;
        for (engine::Vec2 end : {bob->from, bob->to})
            EXPECT_GT(distanceToBox(end, box->gameObject()->localPosition(), box->localSize()), arrowReach) << page->name();
        const float ringRadius = ring->getComponent<engine::UISprite>()->width() / 2;
        EXPECT_GT(distanceToBox(ring->localPosition(), box->gameObject()->localPosition(), box->localSize()), ringRadius)
            << page->name();
    }
    // Pages without an arrow are skipped, so this lower bound keeps the test from passing with
    // nothing measured, for instance after the child is renamed.
    EXPECT_GE(pointed, 5);
}

// A page that rings a control of the field gives way to a screen opened over the battle (the coupon, the
// ranking): neither its ring nor its dim lies over that screen's controls; it comes back once the screen is
// closed. A page about a screen itself (no ring) stays over it.
TEST_F(TutorialTest, APageRingingTheFieldWaitsWhileAnotherScreenIsOpen) {
    for (const char* screen : {"UI_Coupon", "UI_Ranking"}) {
        SCOPED_TRACE(screen);
        ASSERT_NE(ui->getUI(screen), nullptr);
        // The first round leaves both pages seen; without a new record the second screen's round
        // would get no page at all.
        GameData::getInstance().setTutorialString("");
        tutorial->cmd_Show(TUTORIALTYPE_BEGIN);
        GameObject* page = tutorial->mlst_Tutorials[TUTORIALTYPE_BEGIN].get();
        ASSERT_NE(page->find("Highlight"), nullptr);
        ui->showUI(screen);
        frames(1);
        EXPECT_FALSE(page->activeInHierarchy());
        EXPECT_FALSE(panel->find("Dim")->activeInHierarchy()) << "the dim would take the screen's presses";
        // The screen is hidden before closePage, which goes through shownPage and so expects the
        // panel to be the last UI while a page is active.
        ui->hideUI(screen);
        frames(1);
        EXPECT_TRUE(page->activeInHierarchy());
        closePage();

        ui->showUI(screen);
        tutorial->cmd_Show(TUTORIALTYPE_SHOP);
        frames(1);
        EXPECT_TRUE(tutorial->mlst_Tutorials[TUTORIALTYPE_SHOP]->activeInHierarchy());
        closePage();
        ui->hideUI(screen);
    }
}

// Drawn as it is on screen, turned and at every point of its bob, the arrow never reaches the page's "확인"
// button (the test above holds only the arrow's centre line).
TEST_F(TutorialTest, TheBobbingArrowNeverReachesTheOkButton) {
    for (const auto& page : tutorial->mlst_Tutorials) {
        GameObject* arrow = page->find("Arrow");
        if (!arrow) continue;
        SCOPED_TRACE(page->name());
        // Activated by hand and not through cmd_Show, so no page is queued or marked as seen on
        // the way.
        page->setActive(true);
        auto* bob = arrow->getComponent<engine::TweenPosition>();
        const engine::UIRect ok =
            engine::boundsOf(page->find("Window/btnClose")->getComponent<engine::UISprite>()->worldCorners());
        for (int step = 0; step <= 10; ++step) {
            arrow->setLocalPosition(bob->from + (bob->to - bob->from) * (step / 10.0f));
            const engine::UICorners quad = arrow->getComponent<engine::UISprite>()->worldCorners();
            for (engine::Vec2 corner : quad) EXPECT_FALSE(ok.contains(corner)) << "step " << step;
            // The other direction is needed too: a turned arrow can cover a corner of the button
            // while its own four corners all lie outside it.
            for (engine::Vec2 corner : {engine::Vec2{ok.xMin, ok.yMin}, {ok.xMin, ok.yMax}, {ok.xMax, ok.yMin},
                                        engine::Vec2{ok.xMax, ok.yMax}})
                EXPECT_FALSE(engine::pointInQuad(quad, corner)) << "step " << step;
        }
        page->setActive(false);
    }
}

// The real battle offers each page where the player first meets its subject.
class BattleTutorialTest : public EngineTest {
protected:
    BattleTutorialTest() {
        useOwnSettingsFolder();
        engine::Localization::instance().setLanguage("ko");
        GameData::getInstance() = GameData();
        // At speed 100 the running battle has a time scale of 1, the value expected once the first
        // page is closed.
        GameData::getInstance().setCurrentSpeed(100);
    }
    // The save count has to be in place before the scene is built, because the event package is
    // decided as it starts. Both pointers are null until this has run.
    void start(int saves = 0) {
        GameData::getInstance().setSaveCnt(saves);
        BattleScene::build(world);
        frames(1);
        ui = UIManager::getInstance();
        tutorial = ui->getUI("UI_Tutorial")->getComponent<UI_Tutorial>();
    }
    ~BattleTutorialTest() override { GameData::getInstance() = GameData(); }
    // Unlike the other fixture's helper, this one checks nothing and asks for the state in the
    // hierarchy, so a page under a hidden parent counts as not shown.
    int shownPage() const {
        for (size_t i = 0; i < tutorial->mlst_Tutorials.size(); ++i)
            if (tutorial->mlst_Tutorials[i]->activeInHierarchy()) return static_cast<int>(i);
        return -1;
    }
    UIManager* ui = nullptr;
    UI_Tutorial* tutorial = nullptr;
};

TEST_F(BattleTutorialTest, TheFirstBattleOpensOnTheSteeringPageAndHoldsTheBattleUnderIt) {
    start();
    EXPECT_EQ(shownPage(), TUTORIALTYPE_BEGIN);
    frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "a page is a screen: the battle waits";
    tutorial->cmd_Close();
    frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(BattleTutorialTest, EachSubjectOffersItsPage) {
    start();
    SceneGame* scene = SceneGame::getInstance();
    GameObject* hud = ui->getUI("UI_Ingame");
    // The rows run in order on one battle. No page stands in two rows, since a page once seen
    // would not open again.
    struct Offer {
        const char* what;
        std::function<void()> act;
        int page;
    } offers[] = {
        {"bomb button, no bomb in stock", [&] { engine::sendCommand(hud, "cmd_Item_Bomb"); }, TUTORIALTYPE_ITEM_BOMB},
        {"electro button", [&] { engine::sendCommand(hud, "cmd_Item_Electro"); }, TUTORIALTYPE_ITEM_ELECTO},
        {"overhit item button", [&] { engine::sendCommand(hud, "cmd_Item_Overhit"); }, TUTORIALTYPE_ITEM_OVERHIT5X},
        {"upgrade button", [&] { engine::sendCommand(hud, "cmd_Upgrade_Open"); }, TUTORIALTYPE_ARTEFACT},
        {"shop", [&] { ui->cmd_Shop_Open(); }, TUTORIALTYPE_SHOP},
        {"option-cannon tab", [&] { engine::sendCommand(ui->getUI("UI_Upgrade"), "cmd_CategorySet_1"); },
         TUTORIALTYPE_OPTIONCANNON},
        {"boss", [&] { scene->setBossMode(BOSSMODE_WAIT); }, TUTORIALTYPE_BOSSMONSTER},
        {"2x overhit", [&] { scene->getPlayer()->setOverhit2X(); }, TUTORIALTYPE_OVERHIT},
        {"game over", [&] { scene->getPlayer()->GameOver(); }, TUTORIALTYPE_GAMEOVER},
        {"an intruder is due",
         [&] {
             GameData::getInstance().setLevel(5);
             // A wait of 0.01 seconds is shorter than one frame of 1/30, so it can run out within
             // the two frames.
             scene->mf_OtherPlayerRegen = 0.01f;
             frames(2);
         },
         TUTORIALTYPE_OTHERUSER},
    };
    GameData::getInstance().setItem_Bomb(0);
    for (const Offer& o : offers) {
        // Clears what the last row left, or the opening page in the first round: the page first,
        // then the screens until getLastUI gives null. The assertion then ensures that a page
        // found afterwards comes from this row's action.
        tutorial->cmd_Close();
        while (GameObject* open = ui->getLastUI()) ui->hideUI(open->name());  // the screens the offers opened
        ASSERT_EQ(shownPage(), -1) << o.what;
        o.act();
        EXPECT_EQ(shownPage(), o.page) << o.what;
    }
}

class EventPackageTest : public BattleTutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(EventPackageTest, GreetsOnlyAPlayerWhoSavedMoreThanFiveTimes) {
    // The first page saves (one more save) before the offer is decided; a returning player has seen it.
    GameData::getInstance().setTutorialState(TUTORIALTYPE_BEGIN, TUTORIALSTATE_COMPLETE);
    // The parameters 5 and 6 lie on either side of the limit. Had the opening page been shown, its
    // save would turn 5 into 6 and bring the greeting.
    start(GetParam());
    EXPECT_EQ(ui->getUI("UI_EventPackage")->activeSelf(), GetParam() > 5);
}
INSTANTIATE_TEST_SUITE_P(SaveCounts, EventPackageTest, ::testing::Values(5, 6));

}  // namespace
