/*
 * Drives the shop screen through its commands and row buttons and checks the outcome in GameData,
 * the managers, the popup and the captured save requests. The first fixture installs a three-entry
 * catalogue and a save sender that only stores requests, so a save counts as confirmed when a test
 * calls confirmPush. A purchase runs from the click, through a yes/no popup for packages and whole
 * skins, to the change in GameData and a stored request. Rows are rebuilt after a purchase, so
 * tests let a frame pass and fetch them again before reading them. The skin fixture builds on this
 * with an empty skin collection and a fixed random seed.
 */
#include <gtest/gtest.h>

#include "IngameUIFixture.h"
#include "engine/Random.h"
#include "engine/platform/Store.h"
#include "engine/ui/UIButton.h"
#include "net/GameListManager.h"
#include "progression/SkinManager.h"
#include "net/ServerSave.h"
#include "ui/ShopManager.h"
#include "shared/UIFormat.h"
#include "ui/UI_Artefact.h"
#include "ui/UI_Shop.h"

namespace {

// The product id also serves as the shown name, which is why a row label can be compared with
// "cash550". The contents string decides what is paid out: "CASH|550" adds 550 gems. The price
// text is the same for all entries, so it can't tell rows apart.
ShopItem entry(int index, SHOPITEMTYPE type, const char* product, const char* contents, bool repurchase,
             const char* picture) {
    ShopItem item;
    item.mn_Index = index;
    item.m_Type = type;
    item.mstr_Prefab = picture;
    item.mstr_Name = product;
    item.mstr_Price = "₩1,000";
    item.mstr_Purchase = product;
    item.mstr_Product = contents;
    item.mbln_Repurchase = repurchase;
    return item;
}

class UI_ShopTest : public IngameUITest {
protected:
    UI_ShopTest() {
        // The store and the settings are reached through instance() and outlive a fixture, so
        // purchases left by one test would still be there in the next. They are brought to a known
        // start before the catalogue is set.
        engine::Store::instance().reset();
        engine::Settings::instance().deleteKey(ShopManager::kDeliveredSetting);
        engine::Settings::instance().deleteKey("STORE_UNCONSUMED");
        // Two gem packs that can be bought again and one package that can't: the smallest set that
        // shows whether a row buys its own entry and whether a package stays bought.
        ShopManager::getInstance()->setCatalogue({entry(0, SHOPITEMTYPE_CASH, "cash100", "CASH|100", true, "shop_cash_0"),
                                                  entry(1, SHOPITEMTYPE_CASH, "cash550", "CASH|550", true, "shop_cash_1"),
                                                  entry(2, SHOPITEMTYPE_PACKAGE, "starter", "CASH|200", false, "shop_package_0")});
        // From here on each save request lands in pushes, where a test can read its fields and log
        // or confirm it later.
        setSaveSender([this](const SaveRequest& r) { pushes.push_back(r); });
        panel = ui->getUI(UI_Shop::kName);
        shop = panel->getComponent<UI_Shop>();
    }
    ~UI_ShopTest() override {
        // The sender captured this fixture, so it has to be removed before pushes is destroyed; a
        // later save would otherwise write into a dead object.
        setSaveSender({});
        engine::Store::instance().reset();
    }
    engine::GameObject* grid(engine::GameObject* page) const { return page->find("Scroll View/Grid"); }
    // The live rows of a page (rows being replaced are nameless until the frame ends).
    std::vector<engine::GameObject*> rows(engine::GameObject* page) const {
        std::vector<engine::GameObject*> live;
        for (engine::GameObject* r : grid(page)->children())
            if (!r->name().empty()) live.push_back(r);
        return live;
    }
    // Goes through the row's own UIButton rather than calling the shop, so the link between a row
    // and its entry is tested as well.
    static void click(engine::GameObject* row, std::string_view button) {
        row->find(button)->getComponent<engine::UIButton>()->click();
    }
    // The server confirms the last push.
    void confirmPush() {
        // ASSERT leaves only this helper, not the calling test; it is here to keep back() from
        // being used on an empty vector.
        ASSERT_FALSE(pushes.empty());
        engine::sendCommand(pushes.back().receiver, pushes.back().success);
    }
    // The popup has separate panels for a plain message and for a question, and the type tells
    // which one holds the current text. A match says what was last asked, not that the popup is
    // still open.
    std::string popupText() const {
        engine::GameObject* p = popup->m_PopupType == POPUPTYPE_OK ? popup->mp_PopupOK : popup->mp_PopupYESNO;
        return text(p, "lblContents");
    }

    engine::GameObject* panel = nullptr;
    UI_Shop* shop = nullptr;
    std::vector<SaveRequest> pushes;
};

TEST_F(UI_ShopTest, EachTabShowsItsPageAloneAndAnUnknownTabNone) {
    // Pages and tabs stand in the order of the mode numbers 0 to 3, so the loop index below can be
    // compared with the mode directly. A new mode must be added at the same place in both arrays.
    const std::array<engine::GameObject*, 4> pages = {shop->mp_CashShop, shop->mp_PackageShop, shop->mp_FreeArtefactShop,
                                                      shop->mp_Skin};
    const std::array<engine::GameObject*, 4> tabs = {shop->mp_CashButton, shop->mp_PackageButton,
                                                     shop->mp_FreeArtefactButton, shop->mp_SkinButton};
    // Switched on by hand first, so that finding them off later proves setMode hid them and not
    // that they started hidden.
    for (engine::GameObject* t : tabs) t->find("Counter")->setActive(true);
    // 4 and -1 lie just outside the range: no page index equals them, so all four pages and check
    // marks must be off, while m_Mode still keeps the number given.
    for (int mode : {0, 1, 2, 3, 4, -1}) {
        shop->setMode(mode);
        EXPECT_EQ(shop->m_Mode, mode);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pages[size_t(i)]->activeSelf(), i == mode) << "mode " << mode << " page " << i;
            EXPECT_EQ(tabs[size_t(i)]->find("check")->activeSelf(), i == mode) << "mode " << mode << " tab " << i;
            EXPECT_FALSE(tabs[size_t(i)]->find("Counter")->activeSelf());
        }
    }

    // The openers choose the tab: the shop's own opens on packages while one is on offer.
    ui->cmd_Shop_Open();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(shop->m_Mode, SHOPMODE_PACKAGE);
    // The 0 counts within the packages, since the starter entry itself carries index 2. One
    // purchase date on an entry that can't be bought again is enough to take it off offer, so the
    // next opening falls back to the gem packs.
    ShopManager::getInstance()->getItem(SHOPITEMTYPE_PACKAGE, 0)->mlst_Purchased = {"2026-01-01-00-00-00"};
    ui->cmd_Shop_Open();
    EXPECT_EQ(shop->m_Mode, SHOPMODE_CASH) << "no package left to buy";
    ui->cmd_Shop_Skin_Open();
    EXPECT_EQ(shop->m_Mode, SHOPMODE_SKIN);
    ui->cmd_Shop_FreeArtefact_Open();
    EXPECT_EQ(shop->m_Mode, SHOPMODE_FREEARTEFACT);
    ui->cmd_Shop_Package_Open();
    EXPECT_EQ(shop->m_Mode, SHOPMODE_PACKAGE);
    shop->cmd_Close();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UI_ShopTest, TheFreeGemsTabIsOnlyForKorean) {
    EXPECT_TRUE(shop->mp_FreeArtefactButton->activeSelf());
    engine::Localization::instance().setLanguage("en");
    // Whether the button shows is settled in onCreated, so it has to run again after the language
    // changes.
    shop->onCreated();
    EXPECT_FALSE(shop->mp_FreeArtefactButton->activeSelf());
    ui->cmd_Shop_FreeArtefact_Open();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(popup->isShow());
    // The language lives in a singleton and other tests here compare Korean text. The checks above
    // are EXPECTs, so a failed one still reaches this line.
    engine::Localization::instance().setLanguage("ko");
}

TEST_F(UI_ShopTest, GemPackAndPackageRowsBuyTheirOwnEntry) {
    // The store is told in advance to confirm, so a purchase completes inside the click and the
    // gems can be checked on the next line.
    engine::Store::instance().setAnswer(engine::Store::Answer::CONFIRM);
    shop->setMode(SHOPMODE_CASH);
    std::vector<engine::GameObject*> cash = rows(shop->mp_CashShop);
    ASSERT_EQ(cash.size(), 2u);
    EXPECT_EQ(text(cash[1], "lblExplain"), "cash550");
    EXPECT_EQ(text(cash[1], "Button/lblPrice"), "₩1,000");
    EXPECT_NE(cash[1]->find("Picture"), nullptr) << "the pack's picture, found by its name";
    click(cash[1], "Button");
    // 0 + 550: the gems are credited before the save is confirmed.
    EXPECT_EQ(GameData::getInstance().getCash(), 550u);
    confirmPush();
    frames(1);
    EXPECT_EQ(rows(shop->mp_CashShop).size(), 2u) << "the delivered purchase refilled the tab, not added to it";

    shop->setMode(SHOPMODE_PACKAGE);
    std::vector<engine::GameObject*> packages = rows(shop->mp_PackageShop);
    ASSERT_EQ(packages.size(), 1u);
    // A package row leaves its text label empty; the name appears in the question instead.
    EXPECT_EQ(text(packages[0], "lblExplain"), "");
    EXPECT_FALSE(packages[0]->find("Button/lblComplete")->activeSelf());
    click(packages[0], "Button");
    // Unlike a gem pack, a package asks before buying, so the balance moves only after cmd_YES:
    // 550 + 200 = 750.
    EXPECT_EQ(popupText(), "starter\n\n위 패키지 상품을 구매하겠습니까?");
    popup->cmd_YES();
    EXPECT_EQ(GameData::getInstance().getCash(), 750u);
    confirmPush();
    frames(1);
    packages = rows(shop->mp_PackageShop);
    EXPECT_TRUE(packages[0]->find("Button/lblComplete")->activeSelf()) << "bought once, for good";
    // With repurchase false and one delivery on record, the click ends in a message instead of a
    // second question.
    click(packages[0], "Button");
    EXPECT_EQ(popupText(), "구매가 완료된 상품입니다.");
}

TEST_F(UI_ShopTest, RecommendedGamesShowTheirStateAndAPaidOneRefuses) {
    GameListManager* games = GameListManager::getInstance();
    shop->setMode(SHOPMODE_FREEARTEFACT);
    // Choosing the tab only starts the request. The page stays empty until the list arrives, which
    // the test plays by hand below.
    EXPECT_EQ(games->getState(), GAMELIST_STATE_TOCLIST_REQ) << "the list is asked for when the tab first needs it";
    EXPECT_TRUE(rows(shop->mp_FreeArtefactShop).empty());

    // The index does three jobs: it names the game, becomes its state (0, 1 or 2) and marks game 1
    // as featured. Row i is therefore expected to show state i.
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_unique<GameListItem>();
        item->mstr_Name = "game" + std::to_string(i);
        item->mstr_PackageName = "com.example.g" + std::to_string(i);
        item->mbln_Featured = i == 1;
        item->m_State = static_cast<GAMELISTITEM_STATE>(i);
        // The manager takes ownership here; item is empty after the move and must not be used
        // again.
        games->addTocList(std::move(item));
    }
    // The receiver is set before the completion runs, because the page is expected to be full
    // straight after that call.
    games->mp_Receiver = engine::Handle<engine::GameObject>::of(panel);
    games->cmd_TocList_Request_Complete();  // the list arrived: checked, and the tab filled
    EXPECT_EQ(games->getState(), GAMELIST_STATE_WAIT);
    std::vector<engine::GameObject*> list = rows(shop->mp_FreeArtefactShop);
    ASSERT_EQ(list.size(), 3u);
    // Header, done mark and arrows follow the state, while the last column follows the featured
    // flag; they coincide for game 1 only because the loop above set both.
    struct Shown {
        const char* header;
        bool done, arrows, featured;
    } shown[] = {{"설치", false, false, false}, {"보상받기", false, true, true}, {"완료", true, false, false}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(text(list[i], "Button/lblHeader"), shown[i].header);
        EXPECT_EQ(list[i]->find("Button/Sprite/Sprite")->activeSelf(), shown[i].done) << i;
        EXPECT_EQ(list[i]->find("Button/ArrowLeft")->activeSelf(), shown[i].arrows) << i;
        EXPECT_EQ(list[i]->find("Button/ArrowRight")->activeSelf(), shown[i].arrows) << i;
        EXPECT_EQ(list[i]->find("Recommend")->activeSelf(), shown[i].featured) << i;
        EXPECT_EQ(text(list[i], "lblExplain"), "game" + std::to_string(i));
    }

    click(list[2], "Button");
    EXPECT_EQ(popupText(), "이미 보상 지급이 완료된 게임입니다.\n게임당 한번만 보상을 받을 수 있습니다.");
    // The installed one asks the service; with no server in this scene the reward fails.
    click(list[1], "Button");
    EXPECT_EQ(popupText(), "설치를 실패 했습니다.\n마켓에서 게임을 정상적으로 설치후에 게임으로 돌아오면\n무료 보석을 얻을 수 있습니다.");
    // Neither the game already rewarded nor the failed reward may pay anything.
    EXPECT_EQ(GameData::getInstance().getCash(), 0u);
}

class UI_ShopSkinTest : public UI_ShopTest {
protected:
    UI_ShopSkinTest() {
        // The collection is a singleton, so it is emptied here and again in the destructor; blocks
        // owned from another test would change what is left to draw. The member reference is
        // already bound when this body runs.
        skins.resetSkin();
        // A fixed seed makes the draws repeat from run to run.
        engine::Random::seed(7);
        viewer = shop->mp_SkinResult->getComponent<UI_Artefact>();
    }
    ~UI_ShopSkinTest() override { skins.resetSkin(); }
    SkinManager& skins = SkinManager::getInstance();
    UI_Artefact* viewer = nullptr;
};

TEST_F(UI_ShopSkinTest, OneRandomBlockCostsTenGemsAndNothingLeftToDrawCostsNothing) {
    GameData& data = GameData::getInstance();
    // One gem short of the price of 10, so the draw must be refused without giving a block.
    data.setCash(9);
    shop->cmd_Skin_BuyOne();
    EXPECT_EQ(popup->m_PopupType, POPUPTYPE_YESNO);
    EXPECT_EQ(popupText(), "보석이 부족합니다.\n상점으로 이동해서 구입하겠습니까?\n\nTIP. 상점에서 무료 보석을 획득할 수도 있습니다.");
    // The popup stores its answer as a command name and a receiver: pressing yes would send
    // cmd_Shop_Open to the UI manager's object.
    EXPECT_EQ(popup->mstr_MessageYES, "cmd_Shop_Open");
    EXPECT_EQ(popup->mp_Receiver.get(), ui->gameObject());
    EXPECT_EQ(skins.getHaveCount(), 0);
    popup->cmd_Close();

    // Exactly the price: 10 - 10 leaves 0, so a balance equal to the price is enough.
    data.setCash(10);
    shop->cmd_Skin_BuyOne();
    EXPECT_EQ(data.getCash(), 0u);
    EXPECT_EQ(skins.getHaveCount(), 1);
    EXPECT_EQ(viewer->mlst_Items.size(), 1u);
    EXPECT_EQ(viewer->mn_RetryPrice, 10);
    ASSERT_FALSE(pushes.empty());
    EXPECT_EQ(pushes.back().fields, "SAVECNT|CASH|SKIN_DATA");
    // rfind with position 0 is a "starts with" test. The name of the drawn block follows the
    // bracket, so only the fixed head and the closing bracket are compared.
    EXPECT_EQ(pushes.back().log.rfind("스킨뽑기: 1개(", 0), 0u) << pushes.back().log;
    EXPECT_EQ(pushes.back().log.back(), ')') << "no blank before the bracket";

    // Once every group is fully owned, the draw has to stop before charging: the 100 gems stay and
    // no save is requested.
    for (int g = 0; g < skins.getCount(); ++g) skins.getItem(g)->setAllHave();
    data.setCash(100);
    pushes.clear();
    shop->cmd_Skin_BuyOne();
    EXPECT_EQ(popupText(), "더이상 구입할 수 있는 블록이 없습니다.");
    EXPECT_EQ(data.getCash(), 100u);
    EXPECT_TRUE(pushes.empty());
}

TEST_F(UI_ShopSkinTest, TenBlocksCostLessWithEachRetryDownToEighty) {
    GameData& data = GameData::getInstance();
    // Enough for all five draws of this test: 95 + 90 + 85 + 80 + 95 = 445.
    data.setCash(1000);
    shop->cmd_Skin_BuyTen();
    std::vector<uint64_t> charged{1000 - data.getCash()};
    // This holds the price offered for the next retry, so each entry must equal the following
    // entry in charged.
    std::vector<int> retryPrices{viewer->mn_RetryPrice};
    EXPECT_EQ(viewer->mlst_Items.size(), 10u);
    for (int i = 0; i < 3; ++i) {
        const uint64_t before = data.getCash();
        engine::sendCommand(viewer->mp_RetryReceiver, viewer->mstr_RetryMethod);  // the viewer's retry button
        charged.push_back(before - data.getCash());
        retryPrices.push_back(viewer->mn_RetryPrice);
    }
    // Each retry costs 5 less than the draw before it until 80. After the fourth draw the offer
    // stays at 80 instead of falling to 75.
    EXPECT_EQ(charged, (std::vector<uint64_t>{95, 90, 85, 80}));
    EXPECT_EQ(retryPrices, (std::vector<int>{90, 85, 80, 80}));
    // Four draws of ten gave 40 different blocks, so no draw returned one already owned.
    EXPECT_EQ(skins.getHaveCount(), 40);
    shop->cmd_Skin_BuyTen();
    // 350 is 95 + 90 + 85 + 80. Pressing the shop's own button drops the discount, leaving 1000 -
    // 350 - 95 = 555.
    EXPECT_EQ(data.getCash(), 1000u - 350 - 95) << "the button starts again at 95";
}

TEST_F(UI_ShopSkinTest, RowsFollowTheOpenedGroupsAndWearingTheWornTakesItOff) {
    // Row i shows the group at position i of this list, so row 1 is group 2. The gap at 1 exposes
    // any mix-up of row number and group number.
    skins.mlst_Open = {0, 2};
    shop->setMode(SHOPMODE_SKIN);
    std::vector<engine::GameObject*> list = rows(shop->mp_Skin);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(text(list[1], "lblName"), skins.getItem(2)->getName());
    EXPECT_EQ(text(list[1], "BtnBuy/lblReward"), std::to_string(skins.getItem(2)->mn_Price));

    // The second row's buy button buys group 2.
    GameData& data = GameData::getInstance();
    data.setCash(10000);
    click(list[1], "BtnBuy");
    EXPECT_EQ(popupText(), fillFormat("{0} 스킨의 블록을 전부 구매하는데 {1}보석이 필요합니다.\n구매 하겠습니까?",
                                      {skins.getItem(2)->mstr_Name, std::to_string(skins.getItem(2)->mn_Price)}));
    popup->cmd_YES();
    EXPECT_EQ(skins.getItem(2)->countNotHave(), 0);
    // The group in the other row must stay untouched.
    EXPECT_EQ(skins.getItem(0)->countHave(), 0);
    EXPECT_EQ(data.getCash(), 10000u - uint64_t(skins.getItem(2)->mn_Price));
    // The logged balance is the one after paying, followed by the group number and its name.
    EXPECT_EQ(pushes.back().log, fillFormat("스킨구입:보석({0}), 2-{1}", {std::to_string(data.getCash()), skins.getItem(2)->mstr_Name}));
    EXPECT_EQ(popupText(), "스킨 구입이 완료 되었습니다.");
    frames(1);
    // The purchase rebuilt the rows, so the old pointers are replaced before the next click.
    list = rows(shop->mp_Skin);
    EXPECT_TRUE(list[1]->find("BtnBuy/lblComplete")->activeSelf());
    click(list[1], "BtnBuy");
    EXPECT_EQ(popupText(), "모든 블럭이 이미 구입된 스킨입니다.");

    // A skin without blocks cannot be worn; the worn one, pressed again, comes off.
    click(list[0], "BtnUse");
    EXPECT_EQ(popupText(), "스킨 뽑기를 이용해서\n블럭을 획득 후에 사용 할 수 있습니다.");
    // -1 means that no skin is worn; the refused press must leave it so.
    EXPECT_EQ(skins.getUse(), -1);
    click(list[1], "BtnUse");
    EXPECT_EQ(skins.getUse(), 2);
    frames(1);
    list = rows(shop->mp_Skin);
    EXPECT_TRUE(list[1]->find("BtnUse/imgCheck")->activeSelf());
    click(list[1], "BtnUse");
    EXPECT_EQ(skins.getUse(), -1);

    // Too few gems for a whole skin: the shop is offered.
    data.setCash(1);
    click(list[0], "BtnBuy");
    // The balance is judged after the answer, so even with 1 gem the question comes first and the
    // shop offer follows it.
    popup->cmd_YES();
    EXPECT_EQ(popup->mstr_MessageYES, "cmd_Shop_Open");
    EXPECT_EQ(skins.getItem(0)->countHave(), 0);
    EXPECT_EQ(data.getCash(), 1u);
}

}  // namespace
