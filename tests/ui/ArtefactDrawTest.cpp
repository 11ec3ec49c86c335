/*
 * Drives the upgrade screen's artefact purchases through their commands and popup answers, and
 * checks the gems, the levels, the pushed save fields with their log, and the reveal screen. A
 * test sets the balance, gives a buy command, reads the question and calls yes(), whose confirm
 * step pays and draws. Some tests then call the confirm step a second time, or change the balance
 * while the question is open, because it has to hold without trusting the question. Cards have to
 * be given time to turn before the reveal screen's buttons are checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/BattleScene.h"
#include "engine/Commands.h"
#include "engine/Localization.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "progression/CannonManager.h"
#include "ui/PopupManager.h"
#include "net/ServerSave.h"
#include "ui/UIManager.h"
#include "ui/UI_Artefact.h"
#include "ui/UI_Upgrade.h"
#include "ui/UpgradeFixture.h"

using engine::GameObject;

namespace {

// The upgrade screen open on its artefact page.
class ArtefactDrawTest : public UpgradeFixture {
protected:
    ArtefactDrawTest() {
        viewer = ui->getUI("UI_Artefact")->getComponent<UI_Artefact>();
        open();
        // Cleared after open(), so that pushes[0] in a test is the first push the test itself
        // causes.
        pushes.clear();
    }

    // Goes by the popup's type alone; a type other than OK and YESNO is read from the artefact
    // popup.
    GameObject* shownPopup() const {
        switch (popup->m_PopupType) {
            case POPUPTYPE_OK: return popup->mp_PopupOK;
            case POPUPTYPE_YESNO: return popup->mp_PopupYESNO;
            default: return popup->mp_PopupArtefactOK;
        }
    }
    std::string popupText() const { return text(shownPopup(), "lblContents"); }
    std::string popupHeader() const { return text(shownPopup(), "lblTitle"); }
    // Answers the open question with YES.
    void yes() {
        // A failed ASSERT leaves only this helper: the calling test goes on and fails again at its
        // own checks.
        ASSERT_TRUE(popup->isShow());
        ASSERT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
        popup->cmd_YES();
    }
    // Lets every card turn.
    void revealAll() { seconds(1 + 0.4 * 10); }
    int levels() const { return cannons.getTotalArtefact(); }
    // Leaves `left` levels to draw in all: artefacts from the last one up are filled to their maximum.
    void leaveRoom(int left) {
        // Counts the room as if every artefact stood at level 0, so it has to be called before any
        // level is set.
        int room = 0;
        for (const CannonArtefactInfo& a : cannons.mlst_CannonArtefacts) room += a.mn_LevelMax;
        for (int i = cannons.countArtefact() - 1; i >= 0 && room > left; --i) {
            CannonArtefactInfo* a = cannons.getArtefact(i);
            // With two artefacts of maximum 10 and left = 9, room starts at 20: the last takes
            // min(10, 11) = 10, the one before it min(10, 1) = 1, and 9 remain.
            const int take = std::min(a->mn_LevelMax, room - left);
            a->setLevel(take);
            room -= take;
        }
    }
    // A card without a picture gives an empty name, so the list keeps one entry per card.
    std::vector<std::string> cardPictures() const {
        std::vector<std::string> names;
        for (UI_Artefact_Item* card : viewer->cards()) names.push_back(card->mp_Next ? card->mp_Next->name() : "");
        return names;
    }

    UI_Artefact* viewer = nullptr;
};

}  // namespace

TEST_F(ArtefactDrawTest, TheFirstOpeningShowsTheArtefactListWithLevelsAndExplanations) {
    EXPECT_EQ(upgrade->mn_Page, 3);
    EXPECT_TRUE(upgrade->mp_Artefact->activeSelf());
    cannons.getArtefact(2)->setLevel(3);
    // setLevel changes only the data here; the refresh brings the list up to date before it is
    // read.
    upgrade->cmd_Refresh();
    GameObject* grid = upgrade->mp_Artefact->find("Scroll View/Grid");
    // The grid has one child per artefact in the same order, so child(2) shows getArtefact(2).
    ASSERT_EQ(grid->childCount(), cannons.countArtefact());
    EXPECT_EQ(text(grid->child(0), "lblName"), "시간의 모래시계") << "no level shown at level 0";
    EXPECT_EQ(text(grid->child(2), "lblName"), "행운의 클로버 Lv.3");
    EXPECT_EQ(text(grid->child(2), "lblExplain"), "아이템 획득 확률 +30%");
    EXPECT_EQ(grid->child(2)->find("image")->name(), "image");
    EXPECT_FALSE(grid->child(2)->find("lblAbility")->activeSelf());
}

TEST_F(ArtefactDrawTest, TheTargetedBuyTakesExactly22GemsOnceAndRefusesAFullArtefact) {
    // Exactly the price, so the purchase must go through at the limit and leave 0.
    data.setCash(22);
    upgrade->mp_Artefact->find("Scroll View/Grid")->child(4)->getComponent<engine::UIButton>()->click();
    EXPECT_EQ(popupText(), "자력 코어 아티팩트를 구매하는데 22보석이 필요합니다.");
    yes();
    EXPECT_EQ(data.getCash(), 0u);
    EXPECT_EQ(cannons.getArtefact(4)->getLevel(), 1);
    EXPECT_EQ(data.getArtefactMax(), 1) << "the ranking total follows";
    ASSERT_GE(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|CASH|ARTEFACT_DATA|USER_ARTEFACT");
    // The log gives the balance after paying, 22 - 22 = 0 gems, and the level reached.
    EXPECT_EQ(pushes[0].log, "유물구매:1개 골드(0) 보석(0) 유물정보(자력 코어), 레벨(1)");
    EXPECT_FALSE(viewer->gameObject()->activeSelf()) << "a chosen buy is not revealed";

    data.setCash(100);
    upgrade->cmd_ArtefactBuySelect(5);
    yes();
    upgrade->cmd_ArtefactBuySelectDo();  // a second YES of the same question
    // 100 - 22 = 78; a second payment would leave 56.
    EXPECT_EQ(data.getCash(), 78u) << "paid once";
    EXPECT_EQ(cannons.getArtefact(5)->getLevel(), 1);

    cannons.getArtefact(4)->setLevel(cannons.getArtefact(4)->mn_LevelMax);
    data.setCash(100);
    upgrade->cmd_ArtefactBuySelect(4);
    // A plain OK notice rather than a question, so there is no YES that could pay.
    EXPECT_EQ(popup->m_PopupType, POPUPTYPE_OK);
    EXPECT_EQ(popupText(), "아티팩트가 가득 차서 구입할 수 없습니다.");
    EXPECT_EQ(data.getCash(), 100u);
}

TEST_F(ArtefactDrawTest, ADrawTheGemsDoNotCoverIsRefusedWithTheShopQuestionAlsoWhenTheyWentWhileAsking) {
    struct Case {
        const char* what;
        // The second balance is one gem short of the price in each row: 19 against 20 for one
        // draw, 189 against 190 for ten.
        uint64_t gemsAtQuestion, gemsAtYes;
        bool ten;
    } cases[] = {
        {"one draw, too few from the start", 19, 19, false},
        {"one draw, spent while asking", 40, 19, false},
        {"ten draws, spent while asking", 200, 189, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pushes.clear();
        data.setCash(c.gemsAtQuestion);
        if (c.ten)
            upgrade->cmd_ArtefactBuy_10();
        else
            upgrade->cmd_ArtefactBuy_1();
        // Changes the balance behind the open question, so a check made only when asking would let
        // the draw through.
        data.setCash(c.gemsAtYes);
        yes();
        EXPECT_EQ(data.getCash(), c.gemsAtYes) << "nothing spent";
        EXPECT_EQ(levels(), 0);
        EXPECT_TRUE(pushes.empty());
        EXPECT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
        EXPECT_EQ(popupHeader(), "아티팩트");
        // The YES command and its receiver tell this question from the draw's own: YES now leads
        // to the shop.
        EXPECT_EQ(popup->mstr_MessageYES, "cmd_Shop_Open");
        EXPECT_EQ(popup->mp_Receiver.get(), ui->gameObject());
        // Dismisses the shop question so that the next row starts without it.
        popup->cmd_NO();
    }
}

TEST_F(ArtefactDrawTest, TenDrawsArePaidOnceAndEachRetryCostsFiveLessDownTo170) {
    data.setCash(2000);
    upgrade->cmd_ArtefactBuy_10();
    EXPECT_EQ(popupText(), "아티팩트를 10개 생성 하겠습니까?\n생성에는 190개의 보석이 필요합니다.");
    yes();
    upgrade->cmd_ArtefactBuy_10_Confirm();  // a double click on YES
    EXPECT_EQ(data.getCash(), 1810u) << "paid once";
    EXPECT_EQ(levels(), 10);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|CASH|ARTEFACT_DATA|USER_ARTEFACT");
    // rfind from position 0 tests for a prefix; what follows it depends on the artefacts drawn.
    EXPECT_EQ(pushes[0].log.rfind("유물뽑기:10개 골드(0) 보석(1810) 유물정보((", 0), 0u) << pushes[0].log;

    uint64_t cash = 1810;
    // 190 falls by 5 with each retry, and 170 appears twice to show that the price stops there.
    for (int price : {185, 180, 175, 170, 170}) {
        // The retry button is offered only after the last card has turned, 1 + 0.4 * 10 = 5
        // seconds at most.
        revealAll();
        EXPECT_EQ(text(viewer->gameObject(), "btn_Retry/lblPrice"), std::to_string(price));
        ASSERT_TRUE(viewer->gameObject()->find("btn_Retry")->activeSelf());
        viewer->cmd_Retry();
        EXPECT_EQ(popupText(), "아티팩트를 10개 생성 하겠습니까?\n생성에는 " + std::to_string(price) + "개의 보석이 필요합니다.");
        yes();
        cash -= uint64_t(price);
        EXPECT_EQ(data.getCash(), cash);
    }
    // The first ten and five retries of ten.
    EXPECT_EQ(levels(), 60);
    upgrade->cmd_ArtefactBuy_10();
    EXPECT_EQ(popupText(), "아티팩트를 10개 생성 하겠습니까?\n생성에는 190개의 보석이 필요합니다.")
        << "the main button starts again at 190";
}

TEST_F(ArtefactDrawTest, TheRevealShowsTheDrawsInDrawingOrderAsTheLogRecordsThem) {
    // Room for ten levels on two artefacts only: each is drawn several times.
    for (CannonArtefactInfo& a : cannons.mlst_CannonArtefacts) a.setLevel(a.mn_LevelMax);
    // Five free levels here and five on artefact 6 make exactly ten, so the draws must use up
    // both.
    cannons.getArtefact(1)->setLevel(cannons.getArtefact(1)->mn_LevelMax - 5);
    cannons.getArtefact(6)->setLevel(cannons.getArtefact(6)->mn_LevelMax - 5);
    data.setCash(200);
    upgrade->cmd_ArtefactBuy_10();
    yes();
    ASSERT_EQ(pushes.size(), 1u);
    // The log's detail lists "(name,lvN)" per draw: each artefact's levels rise through the list.
    std::vector<std::string> logged;
    std::map<std::string, int> lastLevel;
    const std::string& log = pushes[0].log;
    // Starts at the second parenthesis of "((" and stops when no further one follows an entry.
    // Without "((", npos + 1 wraps to 0, the loop ends at the log's first character, and the size
    // check below fails.
    for (size_t at = log.find("((") + 1; at < log.size() && log[at] == '(';) {
        const size_t comma = log.find(',', at), close = log.find(')', comma);
        logged.push_back(log.substr(at + 1, comma - at - 1));
        // In "(name,lv6)" the comma is followed by "lv", so the number begins at comma + 3.
        const int level = std::stoi(log.substr(comma + 3, close - comma - 3));
        // An artefact's first draw lifts it from 10 - 5 = 5 to 6; each later one must be exactly
        // one higher than its last.
        EXPECT_EQ(level, lastLevel.count(logged.back()) ? lastLevel[logged.back()] + 1 : 6) << log;
        lastLevel[logged.back()] = level;
        at = close + 1;
    }
    ASSERT_EQ(logged.size(), 10u) << log;
    // Turns the logged names into picture names through the artefact list, keeping the drawing
    // order and the repeats.
    std::vector<std::string> expected;
    for (const std::string& name : logged)
        for (const CannonArtefactInfo& a : cannons.mlst_CannonArtefacts)
            if (a.mstr_Name == name) expected.push_back(a.mstr_Prefab);
    EXPECT_EQ(cardPictures(), expected);
    std::vector<std::string> captions;
    for (UI_Artefact_Item* card : viewer->cards()) captions.push_back(card->mp_lblName->text());
    EXPECT_EQ(captions, logged);
    EXPECT_EQ(viewer->cards()[0]->mp_Before->color(), UI_Artefact::kBuyColor);
}

TEST_F(ArtefactDrawTest, AFreeDrawUsesATicketNotGemsAndOffersNoRetry) {
    // Enough gems for a paid draw, so an unchanged balance shows that the ticket paid.
    data.setCash(500);
    data.setFreeArtefact(1);
    upgrade->cmd_ArtefactBuy_Free();
    EXPECT_EQ(popupText(), "아티팩트를 1개 생성 하겠습니까?\n무료로 생성할 수 있습니다.");
    yes();
    // The only ticket is gone by now, so this call must neither draw nor fall back on gems.
    upgrade->cmd_ArtefactBuy_Free_Confirm();  // a double click on YES
    EXPECT_EQ(data.getCash(), 500u);
    EXPECT_EQ(data.getFreeArtefact(), 0);
    EXPECT_EQ(levels(), 1);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].fields, "SAVECNT|ARTEFACT_DATA|FREE_ARTEFACT|USER_ARTEFACT");
    EXPECT_EQ(pushes[0].log.rfind("유물뽑기:무료 골드(0) 보석(500) 아티팩트권(0) 유물정보(", 0), 0u) << pushes[0].log;
    ASSERT_EQ(viewer->cards().size(), 1u);
    EXPECT_EQ(viewer->cards()[0]->mp_Before->color(), UI_Artefact::kFreeColor);
    // A single card turns after one second, and the close button comes with it.
    seconds(1.2);
    EXPECT_TRUE(viewer->gameObject()->find("btn_Close")->activeSelf());
    EXPECT_FALSE(viewer->gameObject()->find("btn_Retry")->activeSelf());
    viewer->cmd_Close();

    // Without a ticket the player gets a notice instead of a question, though 500 gems would cover
    // a draw.
    upgrade->cmd_ArtefactBuy_Free();
    EXPECT_EQ(popup->m_PopupType, POPUPTYPE_ARTEFACT_OK);
    EXPECT_EQ(data.getCash(), 500u);
    EXPECT_EQ(levels(), 1);
}

TEST_F(ArtefactDrawTest, WithNineLevelsLeftTenDrawsAreRefusedWhileSingleDrawsFillThemUp) {
    leaveRoom(9);
    // Confirms the limit leaveRoom() set up: nine levels fit and ten do not.
    ASSERT_TRUE(cannons.canMakeArtefactCount(9));
    ASSERT_FALSE(cannons.canMakeArtefactCount(10));
    data.setCash(1000);
    // Not zero, since leaveRoom() has filled the other levels.
    const int before = levels();
    upgrade->cmd_ArtefactBuy_10();
    EXPECT_EQ(popup->m_PopupType, POPUPTYPE_OK);
    EXPECT_EQ(popupText(), "아티팩트를 생성할 슬롯이 부족합니다.");
    EXPECT_EQ(data.getCash(), 1000u);
    popup->cmd_OK();
    for (int i = 0; i < 9; ++i) {
        upgrade->cmd_ArtefactBuy_1();
        yes();
        viewer->cmd_Close();
    }
    EXPECT_EQ(levels(), before + 9);
    EXPECT_EQ(data.getCash(), 1000u - 9 * 20);
    // The nine draws took all the room there was, so whichever artefacts they hit, each one must
    // now be full.
    for (const CannonArtefactInfo& a : cannons.mlst_CannonArtefacts) EXPECT_EQ(a.getLevel(), a.mn_LevelMax);
    upgrade->cmd_ArtefactBuy_1();
    EXPECT_EQ(popupText(), "아티팩트를 생성할 슬롯이 부족합니다.");
}
