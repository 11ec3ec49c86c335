#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BaseFixture.h"
#include "battle/BattleScene.h"
#include "engine/Commands.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "progression/CannonManager.h"
#include "progression/CannonOptionItem.h"
#include "ui/PopupManager.h"
#include "ui/ShopManager.h"
#include "ui/UIManager.h"
#include "ui/UI_Artefact.h"
#include "ui/UI_Upgrade.h"

using engine::GameObject;

namespace {

// Records the commands a screen sends it.
class Listener : public engine::Component {
public:
    std::vector<std::string> heard;
    void cmd_Again() { heard.push_back("cmd_Again"); }
    void cmd_Ended() { heard.push_back("cmd_Ended"); }
    const engine::CommandMap* commands() const override {
        // One map serves all Listener objects, since it holds member pointers and no instance.
        static const engine::CommandMap map =
            engine::CommandMap::of<Listener>({{"cmd_Again", &Listener::cmd_Again}, {"cmd_Ended", &Listener::cmd_Ended}});
        return &map;
    }
};

// The battle scene as the game builds it, with the upgrade screen's reveal screen.
class ArtefactRevealTest : public BaseFixture {
protected:
    // The language and the artefact data are loaded before the scene is built, and one frame runs
    // before its screens are looked up.
    ArtefactRevealTest() {
        engine::Localization::instance().setLanguage("ko");
        CannonManager::getInstance().load();
        BattleScene::build(world);
        frames(1);
        ui = UIManager::getInstance();
        viewer = ui->getUI("UI_Artefact")->getComponent<UI_Artefact>();
        listener = world.create("Listener")->addComponent<Listener>();
    }

    // The viewer filled with the pictures of artefacts 0, 1, ... n-1, shown and started.
    void draw(int n, int retryPrice) {
        viewer->reset();
        viewer->setBuy();
        // A price of 0 leaves the retry offer out altogether.
        if (retryPrice > 0) viewer->setRetry(listener->gameObject(), "cmd_Again", retryPrice);
        for (int i = 0; i < n; ++i) viewer->addArtefact("img_Artefact_" + std::to_string(i), "name" + std::to_string(i));
        viewer->show();
        viewer->finish();
    }
    int revealed() const {
        int n = 0;
        // Adds each card's flag as 0 or 1. It gives a number, not which cards turned; the order is
        // checked through the pictures.
        for (UI_Artefact_Item* card : viewer->cards()) n += card->isRevealed();
        return n;
    }
    bool shown(const char* child) const { return viewer->gameObject()->find(child)->activeSelf(); }

    UIManager* ui = nullptr;
    UI_Artefact* viewer = nullptr;
    Listener* listener = nullptr;
};

}  // namespace

TEST_F(ArtefactRevealTest, CardsTurnInOrderOnRealTimeAndTheLastShowsCloseAndRetry) {
    draw(10, 185);
    // Stops scaled time. If the reveal ran on it, no card would turn in the waits below.
    engine::Time::setTimeScale(0);  // an open screen holds the battle; the reveal goes on
    ASSERT_EQ(viewer->cards().size(), 10u);
    for (UI_Artefact_Item* card : viewer->cards()) {
        EXPECT_TRUE(card->mp_Before->gameObject()->activeSelf());
        EXPECT_FALSE(card->mp_Next->activeSelf());
        EXPECT_FALSE(card->mp_lblName->gameObject()->activeSelf());
    }
    EXPECT_FALSE(shown("btn_Close"));
    EXPECT_FALSE(shown("btn_Retry"));

    // Checks then fall between the turns: card i turns at 1 + 0.4 i and is counted at 1.1 + 0.4 i.
    // For card 9 that is 4.6 and 4.7 seconds.
    seconds(0.9);
    EXPECT_EQ(revealed(), 0) << "the first card waits a second";
    // Card i turns between 1 + 0.4 i and the next card's time.
    for (int i = 0; i < 10; ++i) {
        seconds(0.2);
        EXPECT_EQ(revealed(), i + 1) << "at card " << i;
        seconds(0.2);
        // The last card is left out because the close button appears together with it.
        if (i < 9) {
            EXPECT_FALSE(shown("btn_Close")) << "at card " << i;
        }
    }
    const std::vector<UI_Artefact_Item*> cards = viewer->cards();
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->mp_Next->name(), "img_Artefact_" + std::to_string(i));
        EXPECT_EQ(cards[i]->mp_lblName->text(), "name" + std::to_string(i));
        EXPECT_FALSE(cards[i]->mp_Before->gameObject()->activeSelf());
        EXPECT_TRUE(cards[i]->mp_Next->activeSelf());
        EXPECT_EQ(cards[i]->mp_Before->color(), UI_Artefact::kBuyColor);
    }
    EXPECT_TRUE(shown("btn_Close"));
    EXPECT_TRUE(shown("btn_Retry"));
    EXPECT_EQ(viewer->gameObject()->find("btn_Retry/lblPrice")->getComponent<engine::UILabel>()->text(), "185");
}

TEST_F(ArtefactRevealTest, AFreeDrawOffersNoRetryAndAResetForgetsTheLastOne) {
    draw(1, 20);
    // Comes while the first fill is still waiting to turn, so both its card and its retry price of
    // 20 must be dropped.
    viewer->reset();  // the next fill offers no retry of its own
    viewer->setColor(UI_Artefact::kFreeColor);
    viewer->addArtefact("img_Artefact_3", "free");
    viewer->finish();
    seconds(1.2);
    ASSERT_EQ(viewer->cards().size(), 1u) << "the cards of the earlier fill are gone";
    EXPECT_EQ(viewer->cards()[0]->mp_Before->color(), UI_Artefact::kFreeColor);
    EXPECT_TRUE(shown("btn_Close"));
    EXPECT_FALSE(shown("btn_Retry"));
    EXPECT_EQ(viewer->mn_RetryPrice, 0);
}

TEST_F(ArtefactRevealTest, RetryRunsTheDrawAgainOnlyWhenTheGemsCoverIt) {
    PopupManager* popup = PopupManager::getInstance();
    GameData::getInstance().setCash(184);
    draw(2, 185);
    seconds(1.6);
    viewer->cmd_Retry();
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_TRUE(viewer->gameObject()->activeSelf()) << "refused: the results stay";
    ASSERT_TRUE(popup->isShow());
    EXPECT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
    EXPECT_EQ(popup->mstr_MessageYES, "cmd_Buy");
    EXPECT_EQ(popup->mp_Receiver.get(), viewer->gameObject());
    // The question names what YES buys, the shop's first event offer, at the catalogue's price.
    const std::string asked = popup->mp_PopupYESNO->find("lblContents")->getComponent<engine::UILabel>()->text();
    EXPECT_EQ(asked, "보석이 부족합니다.\n이벤트 상품을 판매 하고 있습니다.\n융합 아티팩트 이벤트를 ₩3,300에 판매합니다.\n"
                     "구매하겠습니까?");
    const ShopItem* offer = ShopManager::getInstance()->getItem(SHOPITEMTYPE_EVENT, 0);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->mstr_Name, "융합 아티팩트 이벤트");
    EXPECT_EQ(offer->getPriceString(), "₩3,300");
    EXPECT_EQ(viewer->gameObject()->find("btn_Buy/Label")->getComponent<engine::UILabel>()->text(),
              "융합 아티팩트 이벤트 구매")
        << "the screen's own buy button names it too";
    popup->cmd_NO();

    GameData::getInstance().setCash(185);
    viewer->cmd_Retry();
    EXPECT_EQ(listener->heard, std::vector<std::string>{"cmd_Again"});
    EXPECT_FALSE(viewer->gameObject()->activeSelf());
    EXPECT_TRUE(viewer->cards().empty());
    EXPECT_EQ(viewer->mn_RetryPrice, 0);
    EXPECT_NE(ui->getLastUI(), viewer->gameObject()) << "no longer holds the battle";
}

TEST_F(ArtefactRevealTest, ReadyMadePicturesMoveIntoTheirCardsAndClosingRunsTheEndHandlerOnce) {
    std::vector<GameObject*> pictures;
    viewer->reset();
    for (int i = 0; i < 3; ++i) {
        pictures.push_back(world.create("block" + std::to_string(i)));
        // This form of addArtefact takes an existing object in place of a picture name. The viewer
        // moves that very object under the card, as the pointer and parent checks below show, and
        // makes no copy.
        viewer->addArtefact(pictures.back(), "block " + std::to_string(i));
    }
    EXPECT_FALSE(pictures[0]->activeInHierarchy()) << "parked out of sight until its card turns";
    viewer->show();
    // Used in place of finish() to name a command that is sent when the screen is closed.
    viewer->UIFinish(listener->gameObject(), "cmd_Ended");
    // Three cards need 1.8 seconds: 1 + 0.4 * 2.
    seconds(2.0);
    const std::vector<UI_Artefact_Item*> cards = viewer->cards();
    ASSERT_EQ(cards.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cards[i]->mp_Next, pictures[i]);
        EXPECT_EQ(pictures[i]->parent(), cards[i]->gameObject());
        EXPECT_TRUE(pictures[i]->activeInHierarchy());
    }
    EXPECT_TRUE(shown("btn_Close"));
    EXPECT_FALSE(shown("btn_Retry"));

    ASSERT_TRUE(ui->getLastUI() == viewer->gameObject()) << "shown as one of the scene's screens";
    viewer->cmd_Close();
    EXPECT_FALSE(viewer->gameObject()->activeSelf());
    EXPECT_NE(ui->getLastUI(), viewer->gameObject());
    EXPECT_EQ(listener->heard, std::vector<std::string>{"cmd_Ended"});
    // A later fill of the same screen that names no end handler runs none.
    viewer->addArtefact("img_Artefact_0", "x");
    // No reset() came before this fill, so the earlier cmd_Close() must itself have forgotten the
    // end handler; otherwise "cmd_Ended" would be heard twice.
    viewer->show();
    viewer->finish();
    seconds(1.2);
    viewer->cmd_Close();
    EXPECT_EQ(listener->heard, std::vector<std::string>{"cmd_Ended"});
}

// The shop's skin draws share the viewer with the artefact draws, but not its upgrade screen: closing a skin
// draw leaves the upgrade screen as it was (a new option cannon keeps its "!" for the player to see), while
// closing an artefact draw still refreshes it.
TEST_F(ArtefactRevealTest, OnlyAnArtefactDrawRefreshesTheUpgradeScreenOnClosing) {
    auto* upgrade = ui->getUI("UI_Upgrade")->getComponent<UI_Upgrade>();
    upgrade->mn_Page = 1;  // the option-cannon page, where a refresh marks new cannons seen
    CannonOptionItem* fresh = CannonManager::getInstance().makeCannonOption(0);
    ASSERT_TRUE(fresh->mbln_New);
    GameData::getInstance().setCash(100);
    ui->cmd_Shop_Skin_Open();
    engine::sendCommand(ui->getUI("UI_Shop"), "cmd_Skin_BuyOne");
    ASSERT_TRUE(viewer->gameObject()->activeSelf());
    seconds(2);
    viewer->cmd_Close();
    EXPECT_TRUE(fresh->mbln_New) << "the skin draw reached into the upgrade screen";
    ui->hideUI("UI_Shop");

    ui->showUI("UI_Upgrade");
    GameData::getInstance().setFreeArtefact(1);
    upgrade->cmd_ArtefactBuy_Free();
    PopupManager::getInstance()->cmd_YES();
    ASSERT_TRUE(viewer->gameObject()->activeSelf());
    seconds(2);
    upgrade->mn_Page = 1;  // the draw went to the artefact page; its refresh is the same call
    viewer->cmd_Close();
    EXPECT_FALSE(fresh->mbln_New);
}

// The back key during a reveal does nothing (the upgrade screen behind it stays open); once the cards are
// all turned it closes the reveal, and then the upgrade screen.
TEST_F(ArtefactRevealTest, TheBackKeyWaitsForTheRevealThenClosesIt) {
    ui->showUI("UI_Upgrade");
    GameObject* upgrade = ui->getUI("UI_Upgrade");
    draw(3, 0);
    seconds(0.5);
    EXPECT_TRUE(ui->doBackKey());
    frames(1);
    EXPECT_TRUE(upgrade->activeSelf());
    EXPECT_TRUE(viewer->gameObject()->activeSelf());
    seconds(2);
    ASSERT_TRUE(shown("btn_Close"));
    ui->doBackKey();
    frames(1);
    EXPECT_FALSE(viewer->gameObject()->activeSelf());
    EXPECT_TRUE(upgrade->activeSelf());
    ui->doBackKey();
    frames(1);
    EXPECT_FALSE(upgrade->activeSelf());
}
