/*
 * Drives the in-game option, rating and quit-rating panels the way a player does and checks what
 * they leave behind. A test shows a panel through the UI manager, presses buttons by their path
 * under it, then reads object states, label texts, the popup and GameData; the journal tells which
 * commands, such as cmd_Exit, were sent. GameData is one object shared by the whole process, so
 * values set in one test can reach the next. Tests about saving overwrite the value in memory and
 * then call load(), so only a written save can bring the expected value back.
 */
#include <gtest/gtest.h>

#include "IngameUIFixture.h"
#include "engine/ui/UIButton.h"
#include "engine/SceneManager.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/UIGrid.h"
#include "engine/window/Input.h"
#include "net/NetworkManager.h"
#include "ui/UI_Evaluation.h"
#include "ui/UI_Option.h"

using engine::GameObject;

namespace {

class OptionPanelsTest : public IngameUITest {
protected:
    OptionPanelsTest() {
        fillMissingCounters();
        option = ui->getUI("UI_Option");
        rating = ui->getUI("UI_Evaluation");
        quit = ui->getUI("UI_QuitEvaluation");
    }
    // Runs even when an ASSERT ended the test early, so switches turned off there do not stay off
    // for the next test.
    ~OptionPanelsTest() override {
        GameData::getInstance().mbln_Effect = true;
        GameData::getInstance().mbln_BGM = true;
    }
    // `button` may be a path such as "Stars/Star4". A failed ASSERT returns from this helper only:
    // the missing button is reported by name and the calling test goes on.
    static void press(GameObject* panel, std::string_view button) {
        GameObject* b = panel->find(button);
        ASSERT_NE(b, nullptr) << button;
        b->getComponent<engine::UIButton>()->click();
    }
    // Adds each star's active flag as 0 or 1, so with Star1 and Star2 lit it returns 2. All five
    // "On" objects have to exist, as the result of find is used unchecked.
    static int litStars(GameObject* panel) {
        int lit = 0;
        for (int i = 1; i <= 5; ++i) lit += panel->find("Stars/Star" + std::to_string(i) + "/On")->activeSelf();
        return lit;
    }
    // Opens the rating panel from the options, as the player does.
    void openRating() {
        ui->showUI("UI_Option");
        press(option, "Grid/btnEvaluation");
    }

    GameObject* option;
    GameObject* rating;
    GameObject* quit;
};

TEST_F(OptionPanelsTest, SoundSwitchesFlipTheStateAndTheirOffMarks) {
    GameData& data = GameData::getInstance();
    data.mbln_BGM = false;  // changed elsewhere: the panel shows it when it opens
    ui->showUI("UI_Option");
    GameObject* effectOff = option->find("btnEffect/Off");
    GameObject* musicOff = option->find("btnMusic/Off");
    EXPECT_FALSE(effectOff->activeSelf());
    EXPECT_TRUE(musicOff->activeSelf());

    // An Off mark shows the opposite of its flag. Effect goes on, off, on while music goes from
    // off to on in between, so a button tied to the wrong flag would fail here.
    press(option, "btnEffect");
    EXPECT_FALSE(data.mbln_Effect);
    EXPECT_TRUE(effectOff->activeSelf());
    press(option, "btnMusic");
    EXPECT_TRUE(data.mbln_BGM);
    EXPECT_FALSE(musicOff->activeSelf());
    press(option, "btnEffect");
    EXPECT_TRUE(data.mbln_Effect);
    EXPECT_FALSE(effectOff->activeSelf());
}

TEST_F(OptionPanelsTest, ClosingSavesAndTheBackKeyCloses) {
    ui->showUI("UI_Option");
    // Set directly and not through the button, so that closing the panel is the step that has to
    // save it.
    GameData::getInstance().mbln_BGM = false;
    press(option, "btnResume");
    EXPECT_EQ(ui->showUICount(), 0);
    // Memory now holds the opposite of what was saved; false after load() can only come from the
    // save.
    GameData::getInstance().mbln_BGM = true;
    GameData::getInstance().load();
    EXPECT_FALSE(GameData::getInstance().mbln_BGM) << "the switch was saved on closing";

    ui->showUI("UI_Option");
    frames(1);
    EXPECT_TRUE(ui->doBackKey());
    EXPECT_EQ(ui->showUICount(), 0);
}

TEST_F(OptionPanelsTest, BackToTheLobbySavesFirst) {
    engine::SceneManager::add("SceneLobby", [](engine::World& w) { w.create("Lobby"); });
    ui->showUI("UI_Option");
    GameData::getInstance().setGold(777);
    press(option, "Grid/btnMainmenu");
    // Gold goes 777, saved, 0, then 777 again from load(); without the zero the check would pass
    // even if nothing had been saved.
    GameData::getInstance().setGold(0);
    GameData::getInstance().load();
    EXPECT_EQ(GameData::getInstance().getGold(), 777u);
    // The button only asks for the scene; the change is carried out here, so the scene checks must
    // follow this call.
    engine::SceneManager::processFrame(world);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "SceneLobby");
    EXPECT_NE(world.find("Lobby"), nullptr);
    engine::SceneManager::clear();
}

TEST_F(OptionPanelsTest, TheDesktopLaysOutTheAndroidButtonsInTheGrid) {
    GameObject* grid = option->find("Grid");
    GameObject* quitButton = grid->find("btnQuit");
    ASSERT_NE(quitButton, nullptr);
    EXPECT_EQ(grid->childCount(), 6) << "four entries, the quit button and the controls";
    // Searched from the grid and not from the panel, so the button must lie inside it. The press
    // raises a question, and the exit command is expected once YES is answered.
    press(grid, "btnQuit");
    ASSERT_TRUE(popup->isShow());
    popup->cmd_YES();
    EXPECT_EQ(journal, (std::vector<std::string>{"cmd_Exit"}));
}

// A stored rating and the number of stars expected to be lit for it: -1 and 0 both give three, 1
// and 5 give themselves.
struct Preselect {
    int rating;
    int stars;
};

TEST_F(OptionPanelsTest, TheRatingPanelPreselectsTheRatingOrThreeStars) {
    for (Preselect p : {Preselect{-1, 3}, Preselect{0, 3}, Preselect{1, 1}, Preselect{5, 5}}) {
        GameData::getInstance().setStar(p.rating);
        openRating();
        EXPECT_EQ(ui->getLastUI(), rating);
        EXPECT_EQ(litStars(rating), p.stars) << p.rating;
        // Both panels are closed so that the next round opens them afresh and the stars are chosen
        // again from the new rating.
        ui->hideUI("UI_Evaluation");
        ui->hideUI("UI_Option");
    }
}

TEST_F(OptionPanelsTest, ClosingTheRatingPanelAtOnceRatesThreeAndPutsOutTheBadges) {
    GameData& data = GameData::getInstance();
    data.setLevel(9);
    data.setStar(-1);
    // Level 9 with no rating lights the badge. The ASSERT below makes sure it was lit, so that
    // finding it dark at the end means closing put it out.
    ui->cmd_RefreshCounter_Evaluation();
    UI_Counter* onOptions = ui->mp_Counters[UIManager::COUNTER_EVALUATION_1];
    ASSERT_TRUE(onOptions->gameObject()->activeSelf());
    openRating();
    press(rating, "btnClose");
    EXPECT_EQ(data.getStar(), 3);
    EXPECT_FALSE(rating->activeSelf());
    EXPECT_FALSE(onOptions->gameObject()->activeSelf());
    EXPECT_FALSE(ui->mp_Counters[UIManager::COUNTER_EVALUATION_2]->gameObject()->activeSelf());
    EXPECT_FALSE(popup->isShow()) << "closing thanks nobody";
}

TEST_F(OptionPanelsTest, StarsChooseTheGradeAndARatingThatCannotGoIsStillKept) {
    openRating();
    // Two and then five: a press replaces the grade chosen before it.
    press(rating, "Stars/Star2");
    EXPECT_EQ(litStars(rating), 2);
    press(rating, "Stars/Star5");
    EXPECT_EQ(litStars(rating), 5);
    press(rating, "btnEvaluation");
    EXPECT_FALSE(rating->activeSelf());
    ASSERT_TRUE(popup->isShow());
    EXPECT_EQ(text(popup->mp_PopupOK, "lblTitle"), "평가하기");
    EXPECT_EQ(GameData::getInstance().getStar(), 5);
    GameData::getInstance().setStar(-1);
    GameData::getInstance().load();
    EXPECT_EQ(GameData::getInstance().getStar(), 5) << "kept in the local save";
}

TEST_F(OptionPanelsTest, TheQuitPanelRatesThenItsThankYouQuits) {
    GameData::getInstance().setStar(-1);
    engine::sendCommand(quit, "init");
    ui->showUI("UI_QuitEvaluation");
    press(quit, "Stars/Star4");
    press(quit, "btnEvaluation");
    EXPECT_EQ(GameData::getInstance().getStar(), 4);
    ASSERT_TRUE(popup->isShow());
    // Rating alone must not quit; the command comes only when the thank-you is confirmed with OK.
    EXPECT_TRUE(journal.empty());
    popup->cmd_OK();
    EXPECT_EQ(journal, (std::vector<std::string>{"cmd_Exit"}));
}

// A grade above 3 that reached the server asks for the store's rating too; the quit panel's thank-you
// quits in every case, the options' one is left out when the store page opens.
TEST_F(OptionPanelsTest, OnlyAGradeAboveThreeOpensTheStorePage) {
    NetworkManager::ensure(world);
    engine::LinkOpener::setHeadless(true);
    // 3 and 4 are the two sides of the limit: 3 opens no page, 4 opens one.
    for (int grade : {3, 4}) {
        SCOPED_TRACE(grade);
        GameData::getInstance().setStar(grade);
        engine::LinkOpener::clearOpened();
        journal.clear();
        ui->showUI("UI_QuitEvaluation");
        // The completion command is sent by hand, so the outcome does not depend on a server's
        // answer.
        engine::sendCommand(quit, "Network_QuitComplete");
        EXPECT_FALSE(quit->activeSelf());
        EXPECT_EQ(engine::LinkOpener::opened().size(), grade > 3 ? 1u : 0u);
        ASSERT_TRUE(popup->isShow());
        popup->cmd_OK();
        EXPECT_EQ(journal, (std::vector<std::string>{"cmd_Exit"}));

        // Cleared again so that the quit panel's link is not counted for the options' panel.
        engine::LinkOpener::clearOpened();
        ui->showUI("UI_Evaluation");
        engine::sendCommand(rating, "Network_Complete");
        EXPECT_FALSE(rating->activeSelf());
        EXPECT_EQ(engine::LinkOpener::opened().size(), grade > 3 ? 1u : 0u);
        EXPECT_EQ(popup->isShow(), grade <= 3);
        // With grade 3 the thank-you is still up; left open, it would satisfy the next round's
        // check that a popup is shown.
        popup->cmd_Close();
    }
}

TEST_F(OptionPanelsTest, LeavingTheQuitPanelRatesNothing) {
    GameData::getInstance().setStar(-1);
    ui->showUI("UI_QuitEvaluation");
    // Five stars are chosen but not submitted, so the stored rating must still be -1 after
    // closing, and after leaving by the exit button too.
    press(quit, "Stars/Star5");
    press(quit, "btnClose");
    EXPECT_FALSE(quit->activeSelf());
    EXPECT_EQ(GameData::getInstance().getStar(), -1);
    EXPECT_FALSE(popup->isShow());

    ui->showUI("UI_QuitEvaluation");
    press(quit, "btnExit");
    EXPECT_EQ(journal, (std::vector<std::string>{"cmd_Exit"}));
    EXPECT_EQ(GameData::getInstance().getStar(), -1);
}

TEST_F(OptionPanelsTest, TheEventPackageClosesByItsCross) {
    GameObject* offer = ui->getUI("UI_EventPackage");
    ui->showUI("UI_EventPackage");
    press(offer, "btnClose");
    EXPECT_EQ(ui->showUICount(), 0);
}

}  // namespace

namespace {

// The language button changes every shown text at once, is kept in the settings, and comes back to Korean
// with the Korean line breaks.
TEST_F(OptionPanelsTest, TheLanguageChoiceChangesTheShownTextsAtOnce) {
    // The label shows the stored level plus one, so 2 reads as "Level 3", or "레벨 3" in Korean.
    GameData::getInstance().setLevel(2);
    ui->refresh_Exp();
    ui->showUI("UI_Option");
    GameObject* hud = ui->getUI("UI_Ingame");
    // Taken before the switch, so that the return to Korean is compared with the exact text, line
    // breaks included.
    const std::string ratingText = text(rating, "lblContents");
    EXPECT_EQ(text(option, "btnResume/Label"), "계속하기");

    press(option, "btnLanguage_en");
    EXPECT_EQ(engine::Settings::instance().getString("LANGUAGE"), "en");
    EXPECT_EQ(text(option, "btnResume/Label"), "Resume");
    EXPECT_EQ(text(option, "Window/lblTitle"), "Options");
    EXPECT_EQ(text(rating, "lblContents"), "Enjoying Karbel?\nTap the stars to rate it.") << "hidden panels too";
    EXPECT_EQ(text(hud, "btnUpgrade/Label"), "Upgrade");
    EXPECT_EQ(text(hud, "lblLevel"), "Level 3") << "texts made from a format are made again";
    EXPECT_TRUE(option->find("btnLanguage_en/Check")->activeSelf());
    EXPECT_FALSE(option->find("btnLanguage_ko/Check")->activeSelf());
    EXPECT_EQ(text(option, "btnLanguage_ko/Label"), "한국어") << "a language keeps its own name";

    press(option, "btnLanguage_ko");
    EXPECT_EQ(engine::Settings::instance().getString("LANGUAGE"), "ko");
    EXPECT_EQ(text(option, "btnResume/Label"), "계속하기");
    EXPECT_EQ(text(rating, "lblContents"), ratingText);
    EXPECT_EQ(text(hud, "lblLevel"), "레벨 3");
    EXPECT_TRUE(option->find("btnLanguage_ko/Check")->activeSelf());
}

}  // namespace

// A controller's Start opens the options over a bare battle, as the ‖ button does, and only then; the
// panel's controls button lists every key and controller button.
TEST_F(OptionPanelsTest, StartOpensTheOptionsWhichListTheControls) {
    // The release of the key is what counts, and a frame has to run before the panel reacts to it.
    engine::Input::releasePauseKey();
    frames(1);
    EXPECT_TRUE(option->activeSelf());
    ui->hideUI("UI_Option");
    ASSERT_FALSE(option->activeSelf());

    popup->show(POPUPTYPE_OK, "골드 부족", "골드가 부족합니다.", nullptr, "", "");
    engine::Input::releasePauseKey();
    frames(1);
    EXPECT_FALSE(option->activeSelf()) << "a popup is up: Start does not open another screen over it";
    popup->cmd_OK();

    ui->showUI("UI_Option");
    press(option, "Grid/btnControls");
    ASSERT_TRUE(popup->isShow());
    const std::string list = text(popup->mp_PopupOK, "lblContents");
    // Some of these names are Korean, so the test needs Korean as the current language.
    for (const char* key : {"방향키", "WASD", "왼쪽 스틱", "Esc", "B", "Start", "F11", "Alt+Enter", "F3"})
        EXPECT_NE(list.find(key), std::string::npos) << key << " in: " << list;
    popup->cmd_OK();
    ui->hideUI("UI_Option");
}
