#include <gtest/gtest.h>

#include <cmath>

#include "engine/Time.h"
#include "ui/IngameUIFixture.h"
#include "engine/ui/UISprite.h"
#include "ui/UI_Backkey.h"

using namespace engine;

TEST_F(IngameUITest, CountdownAnswersNoAfterTenRealSecondsWhilePaused) {
    // Game time stands still, so the countdown can only end if it runs on unscaled time.
    Time::setTimeScale(0);
    popup->show(POPUPTYPE_YESNO, "옵션포", "슬롯이 가득 찼습니다.", scene, "cmd_Shop_Open", "cmd_No");
    popup->cmd_AutoClose(10);
    EXPECT_EQ(text(popup->mp_PopupYESNO, "lblTitle"), "옵션포");
    std::vector<std::string> seen;
    // Ten seconds are 300 frames; the 5 spare ones let the popup close, and the bound ends the
    // loop if it never does.
    for (int frame = 0; frame < 10 * 30 + 5 && popup->isShow(); ++frame) {
        frames(1);
        std::string t = text(popup->mp_PopupYESNO, "lblAutoClose");
        // Keeps a text only when it differs from the last one, turning some 300 readings into one
        // entry per second shown.
        if (seen.empty() || seen.back() != t) seen.push_back(t);
    }
    EXPECT_FALSE(popup->isShow());
    EXPECT_EQ(journal, std::vector<std::string>{"cmd_No"});
    std::vector<std::string> expected;
    // The seconds are rounded up: the text starts at 10 and the popup closes without ever showing
    // 0.
    for (int s = 10; s >= 1; --s) expected.push_back(std::to_string(s) + "초 후 자동으로 닫힙니다.");
    EXPECT_EQ(seen, expected);
    // The fixture has already run one frame, hence the extra 1/30 s; the tolerance is one and a
    // half frames.
    EXPECT_NEAR(Time::unscaledTime(), 10.0f + 1 / 30.0f, 0.05f);
}

TEST_F(IngameUITest, NextPopupHasNoCountdownNorOffer) {
    popup->show(POPUPTYPE_OK, "골드 부족", "골드가 부족합니다.", scene, "cmd_Shop_Open", "");
    popup->cmd_showAD(0);
    popup->cmd_AutoClose(10);
    EXPECT_TRUE(popup->mp_PopupOK->find("PackageAD")->activeSelf());
    popup->cmd_OK();
    EXPECT_EQ(journal, std::vector<std::string>{"cmd_Shop_Open"});

    popup->show(POPUPTYPE_OK, "알림", "두번째", nullptr, "", "");
    EXPECT_FALSE(popup->mp_PopupOK->find("PackageAD")->activeSelf());
    EXPECT_FALSE(popup->mp_PopupOK->find("lblAutoClose")->activeSelf());
    EXPECT_EQ(popup->mf_AutoCloseTime, 0);
    // 400 frames are over 13 s, longer than the first popup's ten, so a countdown left over from
    // it would have closed this one.
    frames(400);
    EXPECT_TRUE(popup->isShow()) << "no countdown runs";
    popup->cmd_OK();  // no receiver: only closes
    EXPECT_FALSE(popup->isShow());
    EXPECT_EQ(journal.size(), 1u);

    popup->show(POPUPTYPE_ARTEFACT_OK, "유물", "획득", scene, "cmd_Exit", "");
    popup->cmd_AutoClose(5);  // the artefact popup has no countdown
    popup->cmd_showAD(0);
    EXPECT_EQ(popup->mlbl_AutoClose, nullptr);
    // 200 frames are over 6 s, past the five asked for.
    frames(200);
    EXPECT_TRUE(popup->isShow());
}

TEST_F(IngameUITest, CloseRunsNothingAndASecondShowReplacesTheFirst) {
    popup->show(POPUPTYPE_YESNO, "보석 부족", "상점으로 가겠습니까?", scene, "cmd_Shop_Open", "");
    popup->cmd_Close();
    EXPECT_FALSE(popup->isShow());
    EXPECT_FALSE(popup->mp_PopupYESNO->activeSelf());
    EXPECT_TRUE(journal.empty());

    popup->show(POPUPTYPE_YESNO, "첫째", "", scene, "cmd_Shop_Open", "cmd_No");
    popup->show(POPUPTYPE_OK, "둘째", "", scene, "cmd_Exit", "");
    EXPECT_FALSE(popup->mp_PopupYESNO->activeSelf()) << "one popup at a time";
    // The first popup was replaced and not answered, so neither of its commands may be in the
    // journal.
    popup->cmd_OK();
    EXPECT_EQ(journal, std::vector<std::string>{"cmd_Exit"});

    // A handler that opens the next popup leaves that one open.
    popup->show(POPUPTYPE_YESNO, "다시", "", scene, "cmd_Again", "");
    // The popup must close before its command goes out: cmd_Again shows the next popup from inside
    // this call, and a later close would take that one down.
    popup->cmd_YES();
    EXPECT_TRUE(popup->isShow());
    EXPECT_TRUE(popup->mp_PopupOK->activeSelf());
    EXPECT_EQ(text(popup->mp_PopupOK, "lblTitle"), "second");
}

// The back key presses the button registered last: the popup's over the panel's, then the panel's.
TEST_F(IngameUITest, BackKeyPressesPopupThenPanelThenAsks) {
    ui->showUI("UI_Option");
    popup->show(POPUPTYPE_YESNO, "질문", "", scene, "cmd_Shop_Open", "cmd_No");
    // The popup takes this press as NO and the panel beneath stays; the second press reaches the
    // panel.
    EXPECT_TRUE(ui->doBackKey());
    EXPECT_EQ(journal, std::vector<std::string>{"cmd_No"});
    EXPECT_TRUE(ui->getUI("UI_Option")->activeSelf());
    EXPECT_TRUE(ui->doBackKey());
    EXPECT_FALSE(ui->getUI("UI_Option")->activeSelf());
    EXPECT_EQ(ui->showUICount(), 0);
    EXPECT_FALSE(ui->doBackKey()) << "nothing registered any more";
}

TEST_F(IngameUITest, BareFieldBackKeyAsksToQuitOrToRate) {
    struct Case {
        int level, star;
        // The rating is asked for above level 10 and only while no star is stored: 11 with -1 or 0
        // asks, 10 does not, and 30 with 4 stars does not.
        bool rating;
    } cases[] = {{11, -1, true}, {11, 0, true}, {10, -1, false}, {30, 4, false}, {0, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameData& data = GameData::getInstance();
        data.setLevel(c.level);
        data.setStar(c.star);
        int saves = data.getSaveCnt();
        UI_Backkey::doBattleBackKey(scene);
        // One press on the bare field saves exactly once, whichever question follows.
        EXPECT_EQ(data.getSaveCnt(), saves + 1);
        EXPECT_EQ(ui->getUI("UI_QuitEvaluation")->activeSelf(), c.rating);
        EXPECT_EQ(popup->isShow(), !c.rating);
        if (!c.rating) {
            EXPECT_EQ(text(popup->mp_PopupYESNO, "lblTitle"), "그만 하실거에요?");
            UI_Backkey::doBattleBackKey(scene);  // back again presses NO
            EXPECT_FALSE(popup->isShow());
            // Emptied so that the check below sees the answer to YES alone.
            journal.clear();
            UI_Backkey::doBattleBackKey(scene);
            popup->cmd_YES();
            EXPECT_EQ(journal, std::vector<std::string>{"cmd_Exit"});
        } else {
            UI_Backkey::doBattleBackKey(scene);  // back again closes the rating panel
            EXPECT_FALSE(ui->getUI("UI_QuitEvaluation")->activeSelf());
        }
        // Each case has to end with nothing open, or the next case's first press would close a
        // leftover and ask nothing.
        EXPECT_EQ(ui->showUICount(), 0);
    }
}

TEST_F(IngameUITest, ALongTextGrowsThePopupSoItsButtonsStayBelowIt) {
    // Positions are centres and y grows upwards, so the lower edge lies half the printed height
    // below: a label at y 20 that prints 60 high ends at -10.
    auto bottomOfText = [&](GameObject* p) {
        const auto* label = p->find("lblContents")->getComponent<UILabel>();
        return p->find("lblContents")->localPosition().y - label->printedSize().y / 2;
    };
    auto topOfButton = [&](GameObject* p, const char* button) {
        return p->find(button)->localPosition().y + p->find(button)->getComponent<UISprite>()->height() / 2;
    };
    popup->show(POPUPTYPE_YESNO, "행성발전", "한 줄", scene, "", "");
    // The button's place under a one-line text is the baseline for both later comparisons.
    const float shortButton = popup->mp_PopupYESNO->find("btnYES")->localPosition().y;
    popup->show(POPUPTYPE_YESNO, "행성발전", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", scene, "", "");
    EXPECT_GT(bottomOfText(popup->mp_PopupYESNO), topOfButton(popup->mp_PopupYESNO, "btnYES"));
    EXPECT_LT(popup->mp_PopupYESNO->find("btnNO")->localPosition().y, shortButton);
    popup->show(POPUPTYPE_YESNO, "행성발전", "한 줄", scene, "", "");
    // Exact equality: the growth is undone completely, so it cannot add up from one popup to the
    // next.
    EXPECT_EQ(popup->mp_PopupYESNO->find("btnYES")->localPosition().y, shortButton) << "a short text takes the popup as built";
}
