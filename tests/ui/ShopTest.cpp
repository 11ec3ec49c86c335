/*
 * Tests the shop from its catalogue to the delivered goods: purchase records and their save
 * string, which entries are on offer, the store's answers, and the package offer inside popups. A
 * purchase goes from ShopManager to the Store, and a confirmed one comes back to be credited to
 * GameData, recorded on its ShopItem and pushed as a save, which the fixture catches instead of
 * sending. Purchases the store still holds as unconsumed are picked up by deliverUnconsumed(),
 * which must credit each token once. Store, Settings, Localization, GameData and the artefacts are
 * shared objects, so tests set them to a known state or put changed values back.
 */
#include <gtest/gtest.h>

#include <set>

#include "IngameUIFixture.h"
#include "engine/Random.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Store.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonManager.h"
#include "ui/PackageAD.h"
#include "net/ServerSave.h"
#include "ui/ShopManager.h"
#include "ui/TavAdManager.h"

using engine::Store;

namespace {

// Builds a catalogue entry whose name and store product are the same text. The contents are pairs
// of a kind and a number, so "CASH|200|GOLD|500" gives 200 gems and 500 gold.
ShopItem row(int index, SHOPITEMTYPE type, const char* product, const char* contents, bool repurchase = false,
             bool subscription = false) {
    ShopItem item;
    item.mn_Index = index;
    item.m_Type = type;
    item.mstr_Name = product;
    item.mstr_Price = "₩1,000";
    item.mstr_PriceEx = "$0.99";
    item.mstr_Purchase = product;
    item.mstr_Product = contents;
    item.mbln_Repurchase = repurchase;
    item.mbln_FlatSumSystem = subscription;
    return item;
}

// Gives each test a small catalogue of its own and a list of the saves it would have pushed.
class ShopTest : public IngameUITest {
protected:
    ShopTest() {
        Store::instance().reset();
        // Delivered tokens and unconsumed purchases are kept in the settings. Without deleting
        // both, a purchase from an earlier test could be delivered here or be taken for one
        // already paid out.
        engine::Settings::instance().deleteKey(ShopManager::kDeliveredSetting);
        engine::Settings::instance().deleteKey("STORE_UNCONSUMED");
        shop = ShopManager::getInstance();
        // Two gem packs that sell again, a one-time package and an event row. The last row has a
        // type the shop does not handle and has to be dropped. Items are later looked up by their
        // place within their type, so the package is number 0 there although its index is 2.
        shop->setCatalogue({row(0, SHOPITEMTYPE_CASH, "cash100", "CASH|100", true),
                            row(1, SHOPITEMTYPE_CASH, "cash550", "CASH|550", true),
                            row(2, SHOPITEMTYPE_PACKAGE, "starter", "CASH|200|GOLD|500"),
                            row(3, SHOPITEMTYPE_EVENT, "event", "CASH|30", true), row(4, SHOPITEMTYPE(7), "odd", "")});
        setSaveSender([this](const SaveRequest& r) { pushes.push_back(r); });
    }
    ~ShopTest() override {
        // The sender holds a pointer to this fixture, so it must be taken off before the fixture
        // goes.
        setSaveSender({});
        Store::instance().reset();
    }
    ShopItem* cash(int i) { return shop->getItem(SHOPITEMTYPE_CASH, i); }
    ShopItem* package(int i) { return shop->getItem(SHOPITEMTYPE_PACKAGE, i); }

    ShopManager* shop = nullptr;
    std::vector<SaveRequest> pushes;
};

TEST_F(ShopTest, TheSaveStringListsEachGemPackAndPackagesRecords) {
    EXPECT_EQ(shop->getCount(SHOPITEMTYPE_CASH), 2);
    EXPECT_EQ(shop->getCount(SHOPITEMTYPE_EVENT), 1);
    EXPECT_EQ(shop->getCount(7), 0) << "a row of another type is dropped";
    EXPECT_EQ(shop->getItem(7, 0), nullptr);
    // The string holds the number of gem packs, then a record count for each, followed by the same
    // for packages. Here that is 2 packs with 0 and 0 records, and 1 package with 0. The event row
    // has no place in it.
    EXPECT_EQ(shop->getSaveString(), "2|0|0|1|0");

    // Read in order: 2 packs, the first with 1 record (the date), the second with 0, then 1
    // package with 2 records, a and b.
    shop->setSaveString("2|1|2024-01-02-03-04-05|0|1|2|a|b");
    EXPECT_EQ(cash(0)->mlst_Purchased, std::vector<std::string>{"2024-01-02-03-04-05"});
    EXPECT_EQ(package(0)->mlst_Purchased.size(), 2u);
    EXPECT_EQ(shop->getSaveString(), "2|1|2024-01-02-03-04-05|0|1|2|a|b");

    shop->setSaveString("2|0|0|1|x");  // broken: a count that is no number
    EXPECT_EQ(package(0)->mlst_Purchased.size(), 2u) << "a broken string changes nothing";
    // The third pack's record z must be read past although no such pack exists, or the package
    // counts after it would be taken from the wrong place. Packages a and b are gone because a
    // readable string replaces all records.
    shop->setSaveString("3|0|0|1|z|2|0|0");  // a gem pack and a package more than the catalogue holds
    EXPECT_EQ(shop->getSaveString(), "2|0|0|1|0");
    // A record is put in first, so that the next call has something to clear.
    shop->setSaveString("2|1|t|0|1|0");
    shop->setSaveString("NULL");
    EXPECT_EQ(shop->getSaveString(), "2|0|0|1|0");

    // The player's save carries it.
    GameData& data = GameData::getInstance();
    // The record r belongs to the second gem pack, so it must come back on cash(1) after the save
    // is loaded.
    shop->setSaveString("2|0|1|r|1|0");
    const std::string saved = data.save_string();
    shop->setSaveString("");
    ASSERT_TRUE(data.load_string(saved));
    EXPECT_EQ(cash(1)->mlst_Purchased, std::vector<std::string>{"r"});
}

TEST_F(ShopTest, OfferedEntriesPricesAndArtefactRoom) {
    // A purchase record blocks only an entry that is neither repeatable nor a subscription. A
    // subscription is blocked by a running one instead, which is why the fourth case is offered
    // despite its record and the fifth is not without any.
    struct Case {
        bool repurchase, subscription, purchased, dailyEffect, offered;
    } cases[] = {
        {false, false, false, false, true}, {false, false, true, false, false}, {true, false, true, false, true},
        {false, true, true, false, true},   {false, true, false, true, false},
    };
    for (const Case& c : cases) {
        ShopItem item = row(0, SHOPITEMTYPE_PACKAGE, "p", "", c.repurchase, c.subscription);
        if (c.purchased) item.mlst_Purchased.push_back("2024");
        GameData::getInstance().mbln_DailyEffect = c.dailyEffect;
        EXPECT_EQ(item.checkBuy(), c.offered) << c.repurchase << c.subscription << c.purchased << c.dailyEffect;
    }
    // The flag lives in the shared GameData, and left on it would block subscriptions.
    GameData::getInstance().mbln_DailyEffect = false;

    EXPECT_EQ(cash(0)->getPriceString(), "₩1,000");
    engine::Localization::instance().setLanguage("en");
    EXPECT_EQ(cash(0)->getPriceString(), "$0.99");
    // The language is shared too, so Korean is set again before anything else reads a text.
    engine::Localization::instance().setLanguage("ko");

    CannonArtefactInfo* artefact = CannonManager::getInstance().getArtefact(0);
    ASSERT_NE(artefact, nullptr);
    const int level = artefact->getLevel();
    // Artefact 0 appears twice with gems in between, so the check has to add up both entries: one
    // level below the maximum is too little, two levels are enough.
    ShopItem twice = row(0, SHOPITEMTYPE_PACKAGE, "p", "ARTEFACT|0|CASH|5|ARTEFACT|0");
    artefact->setLevel(artefact->mn_LevelMax - 1);
    EXPECT_FALSE(twice.checkArtefact()) << "one level of room for two";
    artefact->setLevel(artefact->mn_LevelMax - 2);
    EXPECT_TRUE(twice.checkArtefact());
    EXPECT_FALSE(row(0, SHOPITEMTYPE_PACKAGE, "p", "ARTEFACT|999").checkArtefact()) << "no such artefact";
    // Puts back the level the artefact had before the check.
    artefact->setLevel(level);
}

// The login's subscription state says whether a subscription runs; it knows nothing of the one-time item
// generator. A subscription bought in this session runs at once, and the generator stays on after a login
// and comes back on a new device with the purchase records.
TEST_F(ShopTest, ASubscriptionRunsFromItsPurchaseAndTheItemGeneratorOutlivesTheLogin) {
    shop->setCatalogue({row(0, SHOPITEMTYPE_PACKAGE, "daily", "DAILYPACKAGE_x30Daysx15Cashx1Artefact|1", true, true),
                        row(1, SHOPITEMTYPE_PACKAGE, "itemgen", "ITEMGENERATE|1")});
    // With an answer set beforehand the store replies at once, and no confirmation window has to
    // be pressed.
    Store::instance().setAnswer(Store::Answer::CONFIRM);
    GameData& data = GameData::getInstance();
    ASSERT_TRUE(shop->buyItem(package(0)));
    // The entry may be bought repeatedly, so only the running subscription can be what blocks it
    // here.
    EXPECT_FALSE(package(0)->checkBuy());
    EXPECT_FALSE(shop->buyItem(package(0))) << "the second payment would repeat day one";
    EXPECT_EQ(text(popup->mp_PopupOK, "lblContents"), "정액제 상품은 기간이 끝나기 전에\n재구매를 할 수 없습니다.");
    popup->cmd_OK();

    // Clearing the flag by hand plays the part of a login that reports no running subscription.
    // The generator has not been bought yet, so it must be off as well.
    data.mbln_DailyEffect = false;  // a login of an account whose subscription ended
    EXPECT_FALSE(data.itemGeneratorOn());
    ASSERT_TRUE(shop->buyItem(package(1)));
    data.mbln_DailyEffect = false;  // the next login
    EXPECT_TRUE(data.itemGeneratorOn());
    EXPECT_TRUE(package(0)->checkBuy()) << "owning the generator is no running subscription";

    // The records are saved before GameData is replaced by a fresh one. Whatever turns the
    // generator on again can then come only from the purchase records.
    const std::string records = shop->getSaveString();
    data = GameData();
    shop->setSaveString(records);  // a new device fetches the records
    EXPECT_TRUE(data.itemGeneratorOn());
}

// Follows one purchase through all its effects: contents credited, a dated record, one push with a
// token, and nothing left unconsumed at the store.
TEST_F(ShopTest, APurchaseIsDeliveredThroughTheStoreAndAOneTimePackageOnlyOnce) {
    Store::instance().setAnswer(Store::Answer::CONFIRM);
    GameData& data = GameData::getInstance();
    ASSERT_TRUE(shop->buyItem(package(0)));
    EXPECT_EQ(data.getCash(), 200u);
    EXPECT_EQ(data.getGold(), 500u);
    ASSERT_EQ(package(0)->mlst_Purchased.size(), 1u);
    // The time differs from run to run, so only the length of the format, 19 characters, is
    // compared.
    EXPECT_EQ(package(0)->mlst_Purchased[0].size(), std::string("yyyy-MM-dd-HH-mm-ss").size());
    ASSERT_EQ(pushes.size(), 1u);
    // The token travels in the same push as the goods, so that the server gets both or neither.
    EXPECT_EQ(pushes[0].fields, std::string(ShopManager::kSaveFields) + "|PURCHASE_TOKEN");
    EXPECT_EQ(pushes[0].success, "buyItem_Complete");
    EXPECT_FALSE(GameData::getInstance().mstr_PurchaseToken.empty());
    EXPECT_TRUE(Store::instance().unconsumed().empty());

    EXPECT_FALSE(shop->buyItem(package(0)));
    EXPECT_EQ(text(popup->mp_PopupOK, "lblContents"), "한번만 구매 가능한 상품입니다.");
    popup->cmd_OK();

    // Gem packs sell again, each with a token of its own.
    const std::string first = GameData::getInstance().mstr_PurchaseToken;
    ASSERT_TRUE(shop->buyItem(cash(0)));
    ASSERT_TRUE(shop->buyItem(cash(0)));
    // 200 gems from the package and 100 from each of the two packs.
    EXPECT_EQ(data.getCash(), 400u);
    EXPECT_EQ(cash(0)->mlst_Purchased.size(), 2u);
    EXPECT_NE(GameData::getInstance().mstr_PurchaseToken, first);

    // A daily reward is waiting here, which makes the purchase's push carry the daily fields as
    // well.
    data.mn_DailyCount = 3;
    data.mstr_DailyReward = "DAILYCASH|15";
    ASSERT_TRUE(shop->buyItem(cash(1)));
    // Found exactly where the usual fields end, so the daily fields follow them directly and the
    // token comes last.
    EXPECT_EQ(pushes.back().fields.find("|DAILYREWARD|DAILYCOUNT|DAILYSTART|PURCHASE_TOKEN"), std::string(ShopManager::kSaveFields).size());
    // The fixture's sender only records, so the success command is sent by hand in place of the
    // server's answer. After it the reward and its count must be cleared.
    engine::sendCommand(pushes.back().receiver, pushes.back().success);
    EXPECT_EQ(data.mn_DailyCount, 0);
    EXPECT_EQ(data.mstr_DailyReward, std::optional<std::string>(""));
}

TEST_F(ShopTest, ACancelledOrFailedPurchaseDeliversNothing) {
    // A cancelled purchase ends silently, while a failed one is reported in a popup.
    struct Case {
        Store::Answer answer;
        bool popup;
    } cases[] = {{Store::Answer::CANCEL, false}, {Store::Answer::FAIL, true}};
    for (const Case& c : cases) {
        Store::instance().setAnswer(c.answer);
        // True means that the purchase was started, not that it was paid: both answers return it
        // and still credit nothing.
        EXPECT_TRUE(shop->buyItem(cash(0)));
        EXPECT_EQ(GameData::getInstance().getCash(), 0u);
        EXPECT_TRUE(cash(0)->mlst_Purchased.empty());
        EXPECT_EQ(popup->isShow(), c.popup);
        popup->cmd_Close();
    }
    EXPECT_TRUE(pushes.empty());
}

TEST_F(ShopTest, APaidPurchaseIsDeliveredOnceAcrossRestartsAndRepeatedAnswers) {
    // Paid, and the game stopped before it heard the answer: the store keeps it.
    Store::instance().setAnswer(Store::Answer::CONFIRM);
    // Goes to the store directly, past ShopManager, with a callback that does nothing. The
    // purchase is paid, but nobody delivers or consumes it.
    Store::instance().purchase("cash550", "", "", [](Store::Status, const Store::Purchase&) {});
    ASSERT_EQ(Store::instance().unconsumed().size(), 1u);
    shop->deliverUnconsumed();
    EXPECT_EQ(GameData::getInstance().getCash(), 550u);
    // A second pass must not add another 550.
    shop->deliverUnconsumed();
    EXPECT_EQ(GameData::getInstance().getCash(), 550u);

    // Delivered, and the game stopped before the store heard so: the store reports it again, nothing is paid.
    std::string token;
    // The token is kept this time, so that the same purchase can be reported again below.
    Store::instance().purchase("cash100", "", "", [&](Store::Status, const Store::Purchase& p) { token = p.token; });
    shop->deliverUnconsumed();
    EXPECT_EQ(GameData::getInstance().getCash(), 650u);
    // Writes the purchase back into the store's list under its old token. The shop must recognise
    // the token, credit nothing, keep the 650 gems, and still have the store drop the entry.
    engine::Settings::instance().setString("STORE_UNCONSUMED",
                                           "[{\"product\":\"cash100\",\"token\":\"" + token + "\"}]");
    shop->deliverUnconsumed();
    EXPECT_EQ(GameData::getInstance().getCash(), 650u);
    EXPECT_TRUE(Store::instance().unconsumed().empty());
}

TEST_F(ShopTest, TheConfirmationSaysItIsATestAndWaitsForThePlayer) {
    // No answer was set, so the store opens its confirmation window and the purchase stays pending
    // until confirm() is called.
    ASSERT_TRUE(shop->buyItem(cash(1)));
    EXPECT_EQ(ui->getLastUI()->name(), "UI_StoreConfirm");
    EXPECT_NE(text(ui->getLastUI(), "Window/lblInfo").find("실제 결제는 이루어지지 않습니다."), std::string::npos);
    // Refused only because the first purchase is still open, since this pack can be bought
    // repeatedly.
    EXPECT_FALSE(shop->buyItem(cash(0))) << "one purchase at a time";
    Store::instance().confirm();
    EXPECT_EQ(ui->showUICount(), 0);
    // 550 belongs to the pack bought first, so the refused one of 100 gems added nothing.
    EXPECT_EQ(GameData::getInstance().getCash(), 550u);
}

// Uses three packages that differ only in their index, so that a test can tell by number which one
// a popup offers.
class PackageOfferTest : public ShopTest {
protected:
    PackageOfferTest() {
        shop->setCatalogue({row(0, SHOPITEMTYPE_PACKAGE, "a", ""), row(1, SHOPITEMTYPE_PACKAGE, "b", ""),
                            row(2, SHOPITEMTYPE_PACKAGE, "c", "")});
    }
    // The package the YES/NO popup offers with a preference (-1: none); -1 when it offers none.
    int offered(int prefer) {
        popup->show(POPUPTYPE_YESNO, "", "", nullptr, "", "");
        popup->cmd_showAD(prefer);
        // The offer belongs to the popup's own PackageAD child and has no selected item when
        // nothing can be offered.
        auto* offer = popup->mp_PopupYESNO->find("PackageAD")->getComponent<PackageAD>();
        const int at = offer->mp_SelectedShopItem ? offer->mp_SelectedShopItem->mn_Index : -1;
        // Closes the popup so that each call starts without one. The index is read before that.
        popup->cmd_NO();
        return at;
    }
};

TEST_F(PackageOfferTest, TheOfferChoosesAmongBuyablePackages) {
    // Forty seeds, each set just before its draw, give the same result on every run and enough
    // draws for both 0 and 1 to turn up.
    std::set<int> drawn;
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::seed(seed);
        drawn.insert(offered(-1));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1})) << "without a preference the last one is never drawn";
    // Repeated because a single hit on package 0 could also come from a random draw.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(offered(0), 0);
    EXPECT_EQ(offered(2), 2);

    package(0)->mlst_Purchased.push_back("x");
    EXPECT_NE(offered(0), 0) << "a preference that is not buyable is passed over";
    package(1)->mlst_Purchased.push_back("x");
    // With packages 0 and 1 bought, only the last is left, and it is then offered although a draw
    // among several passes over it.
    EXPECT_EQ(offered(-1), 2) << "the only candidate";
    EXPECT_EQ(text(popup->mp_PopupYESNO, "PackageAD/btnBuy/lblPrice"), "₩1,000");
    popup->show(POPUPTYPE_YESNO, "", "", nullptr, "", "");
    popup->cmd_showAD(-1);
    // The picture is chosen by the package's number: Screen2 belongs to package 2, and the others
    // must stay hidden.
    EXPECT_TRUE(popup->mp_PopupYESNO->find("PackageAD/Screen2")->activeInHierarchy()) << "its picture";
    EXPECT_FALSE(popup->mp_PopupYESNO->find("PackageAD/Screen0")->activeInHierarchy());
    popup->cmd_NO();

    package(2)->mlst_Purchased.push_back("x");
    popup->show(POPUPTYPE_YESNO, "", "", nullptr, "", "");
    popup->cmd_showAD(0);
    engine::GameObject* holder = popup->mp_PopupYESNO->find("PackageAD");
    // With nothing left to buy the holder itself is on, but all its children are off, so the
    // player sees no offer.
    EXPECT_TRUE(holder->activeSelf());
    for (engine::GameObject* child : holder->children()) EXPECT_FALSE(child->activeSelf()) << child->name();

    // An OK popup after it shows no offer unless asked again.
    popup->show(POPUPTYPE_OK, "", "", nullptr, "", "");
    // The OK popup has a PackageAD of its own, which show() must leave off until cmd_showAD() is
    // called.
    EXPECT_FALSE(popup->mp_PopupOK->find("PackageAD")->activeSelf());
}

TEST_F(PackageOfferTest, TheOffersButtonBuysThePackage) {
    Store::instance().setAnswer(Store::Answer::CONFIRM);
    popup->show(POPUPTYPE_OK, "", "", nullptr, "", "");
    popup->cmd_showAD(0);
    // The command goes to the offer's holder, as its buy button would send it, and buys whichever
    // package the offer has selected. The preference 0 above makes that the first.
    engine::sendCommand(popup->mp_PopupOK->find("PackageAD"), "cmd_Buy");
    EXPECT_EQ(package(0)->mlst_Purchased.size(), 1u);
}

}  // namespace
