// Every one-time action against a real karbel-server through a proxy that loses its answer in each way a
// network can (held past the time-out, dropped after the server acted, cut before it got there), and with
// the game stopped between the action and its answer and started again: each time the action has exactly
// one effect, on the device and on the server, nothing is left to send, and the player is told what a
// clean answer tells (a resend refused as a repeat would show its refusal, or take back a paid gem).
#include <fstream>

#include "NetScreenFixture.h"
#include "battle/ItemManager.h"
#include "battle/SceneGame.h"
#include "engine/platform/InstalledApps.h"
#include "engine/ui/UIInput.h"
#include "net/FaultProxy.h"
#include "net/GameListManager.h"
#include "progression/StarManager.h"
#include "shared/TavSave.h"
#include "ui/IngameUIBuilder.h"
#include "ui/SceneLobby.h"
#include "ui/ShopManager.h"
#include "ui/StarsUIBuilder.h"
#include "ui/UIManager.h"
#include "ui/UI_Coupon.h"
#include "ui/UI_ForceGoldOverhit.h"
#include "ui/UI_GameMode.h"
#include "ui/UI_GameOver.h"
#include "ui/UI_Pvp.h"
#include "ui/UI_Stars.h"

using Json = nlohmann::ordered_json;
using Fault = FaultProxy::Fault;

namespace {

constexpr int64_t kStart = 1767225600;

enum class After { RETRY, RESTART };  // what the player does once the answer is lost

struct FaultCase {
    const char* name;
    Fault fault;
    After after;
};

const FaultCase kFaults[] = {
    {"no fault", Fault::NONE, After::RETRY},
    {"answer held past the time-out", Fault::HOLD, After::RETRY},
    {"answer dropped after the server acted", Fault::DROP_AFTER, After::RETRY},
    {"link cut before the server", Fault::CUT, After::RETRY},
    {"game stopped before the server got it", Fault::CUT, After::RESTART},
    {"game stopped after the server acted", Fault::DROP_AFTER, After::RESTART},
};

// What a one-time action changes, as the device and the server's copy (read by a fresh device) hold it.
struct Holdings {
    uint64_t gold = 0, cash = 0, planetGold = 0;  // the planet's, still to collect
    int starLevel = 0, pvpCoupon = 0, pvpScore = 0, pvpReward = 0;
    int overhitBoost = 0;  // whole seconds left
    int purchases = 0;     // the shop's purchase records
    bool itemGenerator = false, subscription = false;
    int freeArtefact = 0;
    int promotedGames = 0;  // the installs paid, as saved
    std::string name;       // the base's name
    int attendance = 0;     // the attendance places claimed
    bool operator==(const Holdings&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Holdings& h) {
    return os << "gold " << h.gold << ", gems " << h.cash << ", on the planet " << h.planetGold << ", planet stage "
              << h.starLevel << ", entries " << h.pvpCoupon << ", battle score " << h.pvpScore << ", battle reward "
              << h.pvpReward << ", overhit boost " << h.overhitBoost << " s, purchases " << h.purchases
              << ", item generator " << h.itemGenerator << ", subscription " << h.subscription << ", free draws "
              << h.freeArtefact << ", promoted games paid " << h.promotedGames << ", name \"" << h.name << '"'
              << ", attendance " << h.attendance;
}

class FaultTableTest : public ServerScreenTest {
protected:
    FaultTableTest() : proxy("127.0.0.1", server->port()) {
        clockFile = (home.path() / "clock").string();
        NetworkManager::useServer(proxy.root());
        engine::Http::setTimeout(0.5);
        proxy.holdMs = 1200;
        IngameUIBuilder::build(world, world.create("SceneGame"));
        frames(1);
        ui = UIManager::getInstance();
        starsScreen = StarsUIBuilder::build(world.create("Screens"))->getComponent<UI_Stars>();
        gameOver = ui->getUI(UI_GameOver::kName)->getComponent<UI_GameOver>();
        boosts = ui->getUI("UI_Ingame")->find("ForceGoldOverhit")->getComponent<UI_ForceGoldOverhit>();
        battleMode = world.create(UI_Pvp::kName)->addComponent<UI_Pvp>();
        // The battle scene's controller asleep: it answers its commands, but no battle runs whose kills
        // or boost countdown would move the holdings between two looks (a paid repair rebuilds the base
        // only where another test registered its template; alone, the log says there is none).
        engine::GameObject* field = world.create("BattleField");
        field->setActive(false);
        battleScene = field->addComponent<SceneGame>()->gameObject();
        engine::GameObject* title = world.create("Lobby");
        title->setActive(false);  // asleep too: only the registration's commands run
        lobby = title->addComponent<SceneLobby>();
        lobby->mlbl_Nickname = world.create("Nickname")->addComponent<engine::UIInput>();
        shop = ShopManager::ensure(world);
        gameMode = world.create("UI_GameMode")->addComponent<UI_GameMode>();
        games = GameListManager::ensure(world);
        engine::InstalledApps::setFolders({apps.path().string()});
        frames(1);
        startAgain();
    }
    ~FaultTableTest() override {
        engine::InstalledApps::setFolders({});
        engine::Http::closeConnections();
    }

    void setClock(int64_t at) {
        now = at;
        std::ofstream(clockFile) << at << "\n";
    }
    void advance(int64_t seconds) { setClock(now + seconds); }
    // Gems and gold the case spends, pushed: the two copies stay in step.
    void topUp(uint64_t gold, uint64_t cash) {
        GameData& data = GameData::getInstance();
        data.addGold(gold);
        data.addCash(cash);
        data.save();
        net->cmd_SendData("SAVECNT|GOLD|CASH");
        settle();
    }
    // One battle-mode fight: an entry, 30 s, 50 points, the finish.
    void fight() {
        net->send_PVPStart(caller, "cmd_OK", "cmd_Fail");
        settle();
        advance(30);
        GameData::getInstance().mn_PVPScore.add(50);
        net->send_PVPFinish(caller, "cmd_OK", "cmd_Fail");
        settle();
    }

    // The lobby's way in: login, the synchronisation, the local counter past the server's; the battle
    // scene's grant at its start of the daily package's days the login paid; then the battle-mode
    // screen's asks for the entries left and the finished day's reward. An account with no name yet
    // stops at the login, where the lobby asks for one.
    void signIn() {
        net->send_Login(caller, "cmd_OK", "cmd_Fail");
        settle();
        if (GameData::getInstance().mstr_Name.empty()) return;
        net->cmd_Synchronize("로그인", caller, "cmd_OK", "cmd_Fail");
        settle();
        GameData& data = GameData::getInstance();
        if (data.getSaveCnt() < data.mn_SaveCntServer) data.setSaveCnt(data.mn_SaveCntServer);
        data.save();
        ItemManager::getInstance().checkDailyItem();
        settle();
        net->send_PVPReady(caller, "cmd_OK", "cmd_Fail");
        settle();
        net->send_PVPReward(caller, "cmd_OK", "cmd_Fail");
        settle();
        journal.clear();
    }
    // The process ends wherever it was; what the local save holds starts again on a new manager.
    void startAgain() {
        engine::destroy(net->gameObject());
        frames(1);
        if (PopupManager* p = PopupManager::getInstance()) p->cmd_Close();
        GameData::getInstance() = GameData();
        CannonManager::getInstance().load();
        StarManager::getInstance().load();
        GameData::getInstance().load();
        net = NetworkManager::ensure(world);
        frames(1);
        signIn();
    }
    // The screens' popup manager, which the retry popup goes to.
    bool retryOpen() const {
        PopupManager* p = PopupManager::getInstance();
        return p && p->isPinnedFor(net->gameObject());
    }
    // The popup in front of the player, title and text; empty when none is up.
    std::string toldNow() const {
        PopupManager* p = PopupManager::getInstance();
        if (!p || !p->isShow()) return "";
        engine::GameObject* shown = p->m_PopupType == POPUPTYPE_OK ? p->mp_PopupOK : p->mp_PopupYESNO;
        auto text = [shown](const char* child) { return shown->find(child)->getComponent<engine::UILabel>()->text(); };
        return text("lblTitle") + ": " + text("lblContents");
    }
    // The player answers every retry popup with OK until the request goes through.
    void retryUntilAnswered() {
        EXPECT_TRUE(retryOpen());
        for (int i = 0; i < 5 && retryOpen(); ++i) {
            PopupManager::getInstance()->cmd_OK();
            settle();
        }
        EXPECT_FALSE(retryOpen());
    }
    // The count a save string of a list starts with.
    static int savedCount(const std::string& list) {
        TavSave reader;
        reader.setData(list);
        return reader.getInt().value_or(0);
    }
    Holdings device() const {
        const GameData& d = GameData::getInstance();
        int purchases = 0;
        for (int type : {SHOPITEMTYPE_CASH, SHOPITEMTYPE_PACKAGE})
            for (int i = 0; i < shop->getCount(type); ++i)
                purchases += int(shop->getItem(type, i)->mlst_Purchased.size());
        return {d.getGold(),
                d.getCash(),
                StarManager::getInstance().getCurrentAmount(),
                StarManager::getInstance().getLevel(),
                d.mn_PVPCoupon.get(),
                d.mn_PVPScore.get(),
                d.mn_PVPReward.get(),
                static_cast<int>(d.getForceOverhitMode()),
                purchases,
                d.mbln_ItemGenerator,
                d.mbln_DailyEffect,
                d.getFreeArtefact(),
                savedCount(d.getInstalledGameString()),
                d.mstr_Name,
                d.mn_Attention.get()};
    }
    // What the server holds: a device with no local save signs in to the same account. The first device
    // then starts again from its own save.
    Holdings serverCopy() {
        const std::string kept = engine::ProtectedSettings::getString(GameData::kSaveKey);
        engine::ProtectedSettings::setString(GameData::kSaveKey, "");
        startAgain();
        const Holdings held = device();
        engine::ProtectedSettings::setString(GameData::kSaveKey, kept);
        startAgain();
        return held;
    }
    void useCoupon(const std::string& code) {
        auto* coupon = ui->getUI(UI_Coupon::kName)->getComponent<UI_Coupon>();
        ui->showUI(UI_Coupon::kName);
        enterCoupon(coupon, code);
    }
    UI_Stars* stars() const { return starsScreen; }
    // The package whose contents name `grant`.
    ShopItem* package(const char* grant) const {
        for (int i = 0; i < shop->getCount(SHOPITEMTYPE_PACKAGE); ++i)
            if (ShopItem* item = shop->getItem(SHOPITEMTYPE_PACKAGE, i);
                item->mstr_Product.find(grant) != std::string::npos)
                return item;
        return nullptr;
    }

    FaultProxy proxy;
    std::string clockFile;
    int64_t now = kStart;
    UIManager* ui = nullptr;
    UI_Stars* starsScreen = nullptr;
    UI_GameOver* gameOver = nullptr;
    UI_ForceGoldOverhit* boosts = nullptr;
    UI_Pvp* battleMode = nullptr;
    engine::GameObject* battleScene = nullptr;
    ShopManager* shop = nullptr;
    GameListManager* games = nullptr;
    SceneLobby* lobby = nullptr;
    std::string baseName;  // the registration case's
    TempDir apps;  // where the installed games are found
    UI_GameMode* gameMode = nullptr;
};

struct Action {
    const char* name;
    const char* page;      // the request that meets the fault
    // Kept in the local save before its answer (a grant on the device with its push, or an ask the service
    // records under its id): a restart sends it again.
    bool kept;
    std::function<void(int)> prepare;  // the case's number keeps each case's inputs its own
    std::function<void(int)> act;
    std::function<Holdings(Holdings)> expect;  // the holdings after exactly one effect, made before the action
    // Once the answer is in: what the screen the action leads to asks next, and the action's own checks.
    std::function<void(int)> after = nullptr;
};

TEST_F(FaultTableTest, EveryOneTimeActionHasExactlyOneEffectWhateverHappensToItsAnswer) {
    const std::vector<Action> actions = {
        {"registration", "nicknameregist.php", true,
         [this](int n) {
             // A new player on a fresh device: the login finds no name.
             baseName = "기지" + std::to_string(n);
             lobby->blnSendNickname = false;  // a game started again has a new lobby
             engine::GameService::forgetPlayer();
             engine::ProtectedSettings::setString(GameData::kSaveKey, "");
             startAgain();
         },
         [this](int) {
             lobby->mlbl_Nickname->setValue(baseName);
             lobby->cmd_NicknameComplete();
         },
         [this](Holdings h) {
             h.name = baseName;
             h.pvpCoupon = 5;  // a new account has the day's five entries
             return h;
         },
         [this](int) {
             // The player starts from the lobby (after a restart, the lobby's login finishes the
             // registration); the game-mode screen is next, and its battle-mode button asks for the entries.
             lobby->cmd_GameMode_Open();
             settle();
             net->send_PVPReady(caller, "cmd_OK", "cmd_Fail");
             settle();
             net->send_PVPReward(caller, "cmd_OK", "cmd_Fail");
             settle();
             const int seq = GameData::getInstance().getUserSeq();
             std::string history;
             ASSERT_EQ(runServerTool({"history", std::to_string(seq)}, dbUrl(), &history), 0);
             size_t pushes = 0;
             for (size_t at = history.find("계정생성"); at != std::string::npos; at = history.find("계정생성", at + 1))
                 ++pushes;
             EXPECT_EQ(pushes, 1u) << "the default base went up once:\n" << history;
             EXPECT_NE(runServerTool({"history", std::to_string(seq + 1)}, dbUrl()), 0) << "no second account";
         }},
        {"planet collection", "executedata.php", true,
         [this](int) {
             // A day on: the planet holds its hours, which the login's stamp makes the device see.
             advance(86400);
             startAgain();
         },
         [this](int) { stars()->cmd_Reward(); },
         [](Holdings h) {
             h.gold += h.planetGold;
             h.planetGold = 0;
             return h;
         }},
        {"planet development", "executedata.php", true,
         [this](int) {
             GameData::getInstance().addGold(StarManager::getInstance().getLevelUpPrice());
             GameData::getInstance().save();
             net->cmd_SendData("SAVECNT|GOLD");
             settle();
         },
         [this](int) { stars()->cmd_Buy_Do(); },
         [](Holdings h) {
             h.gold -= StarManager::getInstance().getLevelUpPrice();
             h.starLevel += 1;
             h.planetGold = 0;  // the new stage starts its hours afresh
             return h;
         }},
        {"coupon", "coupon.php", false,
         [this](int n) {
             ASSERT_EQ(runServerTool({"coupon-add", "GIFT-" + std::to_string(n), "CASH|100"}, dbUrl()), 0);
         },
         [this](int n) { useCoupon("GIFT-" + std::to_string(n)); },
         [](Holdings h) {
             h.cash += 100;
             return h;
         }},
        {"battle-mode start", "pvp_start.php", false, [](int) {},
         [this](int) { net->send_PVPStart(caller, "cmd_OK", "cmd_Fail"); },
         [](Holdings h) {
             h.pvpCoupon -= 1;
             return h;
         }},
        {"battle-mode finish", "pvp_finish.php", false,
         [this](int) {
             advance(86400);  // a new day's five entries
             startAgain();
         },
         [this](int) { fight(); },
         [](Holdings h) {
             h.pvpCoupon -= 1;
             h.pvpScore += 50;
             return h;
         }},
        {"battle-mode reward claim", "executedata.php", true,
         [this](int) {
             // A day of one fight: when it is over, its only fighter ranks first.
             advance(86400);
             fight();
             advance(86400);
             startAgain();
         },
         [this](int) { battleMode->cmd_Reward(); },
         [](Holdings h) {
             h.cash += 100;
             h.pvpReward = 2;
             return h;
         }},
        {"continue paid with a gem", "executedata.php", true,
         [this](int) {
             topUp(0, 1);
             gameOver->mbln_ContinueSent = false;  // a game started again shows a new game-over screen
         },
         [this](int) { gameOver->cmd_Continue_Cash(); },
         [](Holdings h) {
             h.cash -= 1;
             return h;
         }},
        {"repair paid with a gem", "executedata.php", true, [this](int) { topUp(0, 1); },
         [this](int) { engine::sendCommand(battleScene, "cmd_Fix_Cash"); },
         [](Holdings h) {
             h.cash -= 1;
             return h;
         },
         // The base the repair rebuilt (where a base template is known) leaves before the next start
         // reloads the cannons it was built from.
         [this](int) { engine::sendCommand(battleScene, "cmd_Player_Remove"); }},
        {"overhit boost", "executedata.php", true,
         [this](int) {
             // Adverts removed, the boost starts at once; the last case's boost has run out.
             GameData& data = GameData::getInstance();
             data.setRemoveAds(true);
             data.setForceOverhitMode(0);
             data.save();
             net->cmd_SendData("SAVECNT|REMOVEADS|FORCEOVERHIT");
             settle();
         },
         [this](int) { boosts->cmd_Overhit_Cash(); },
         [](Holdings h) {
             h.overhitBoost = UI_ForceGoldOverhit::kBoostSeconds;
             return h;
         }},
        {"gem pack from the store", "executedata.php", true, [](int) {},
         [this](int) { ASSERT_TRUE(shop->buyItem(shop->getItem(SHOPITEMTYPE_CASH, 0))); },
         [](Holdings h) {
             h.cash += 100;
             h.purchases += 1;
             return h;
         }},
        {"item generator package", "executedata.php", true,
         [this](int) {
             // Sold once: the last case's purchase is taken back on both copies.
             package("ITEMGENERATE")->mlst_Purchased.clear();
             GameData::getInstance().mbln_ItemGenerator = false;
             GameData::getInstance().save();
             net->cmd_SendData("SAVECNT|SHOP_DATA");
             settle();
         },
         [this](int) { ASSERT_TRUE(shop->buyItem(package("ITEMGENERATE"))); },
         [](Holdings h) {
             h.itemGenerator = true;
             h.purchases += 1;
             return h;
         }},
        {"promoted game's reward", "GetList.php", true,
         [this](int n) {
             const std::string id = "com.example.game" + std::to_string(n);
             const std::string name = "게임" + std::to_string(n);
             ASSERT_EQ(runServerTool({"promo-add", id, name, "http://127.0.0.1/icon.png"}, dbUrl()), 0);
             std::ofstream(apps.path() / (id + ".desktop")) << "[Desktop Entry]\n";
             games->cmd_TocList_Request(caller, "cmd_OK");
             settle();
         },
         [this](int n) {
             // The list found the game installed: its button asks the service to pay.
             const std::string id = "com.example.game" + std::to_string(n);
             int at = 0;
             while (games->getTocList(at) && games->getTocList(at)->mstr_PackageName != id) ++at;
             ASSERT_NE(games->getTocList(at), nullptr);
             ASSERT_EQ(games->getTocList(at)->m_State, GAMELISTITEM_STATE_INSTALLED);
             games->doInstall(at, caller, "cmd_OK", "cmd_Fail");
         },
         [](Holdings h) {
             h.cash += GameListManager::kRewardCash;
             h.promotedGames += 1;
             return h;
         }},
        // A running subscription pays each new day at the login: the login's row comes after it.
        {"subscription", "executedata.php", true,
         [this](int) {
             advance(31 * 86400);  // the last case's thirty days are over
             startAgain();
         },
         [this](int) { ASSERT_TRUE(shop->buyItem(package("DAILYPACKAGE"))); },
         [](Holdings h) {
             h.subscription = true;
             h.cash += 15;  // its first day at once
             h.freeArtefact += 1;
             h.purchases += 1;
             return h;
         }},
        // The login of the return from the background on a new day, whose success grants the day.
        {"login's daily payment", "login.php", true, [](int) {},
         [this](int) {
             advance(86400);
             battleScene->getComponent<SceneGame>()->cmd_Resume_Normal();
         },
         [](Holdings h) {
             h.cash += 15;
             h.freeArtefact += 1;
             return h;
         }},
        {"attendance claim", "executedata.php", true,
         [this](int) {
             advance(86400);
             startAgain();  // the login tells the device the new day
         },
         [this](int) {
             gameMode->cmd_DailyReward(GameData::getInstance().mn_Attention.get() + 1);
             PopupManager::getInstance()->cmd_Close();  // the player reads what was granted at once
         },
         [this](Holdings h) {
             TavSave reward;
             reward.setData(gameMode->mstr_Rewards[static_cast<size_t>(h.attendance)]);
             const std::string key = reward.getString().value_or("");
             const uint64_t amount = static_cast<uint64_t>(reward.getInt().value_or(0));
             (key == "GOLD" ? h.gold : h.cash) += amount;
             h.attendance += 1;
             return h;
         }},
    };

    int n = 0;
    for (const Action& action : actions) {
        std::string cleanAnswer;
        for (const FaultCase& fault : kFaults) {
            if (fault.after == After::RESTART && !action.kept) continue;
            SCOPED_TRACE(std::string(action.name) + ", " + fault.name);
            action.prepare(++n);
            const Holdings before = device();
            ASSERT_EQ(serverCopy(), before) << "the case starts with the two in step";
            const Holdings expected = action.expect(before);
            ASSERT_NE(expected, before) << "the action has an effect to count";

            proxy.arm(fault.fault, action.page);
            action.act(n);
            settle();
            proxy.arm(Fault::NONE);
            if (fault.fault == Fault::NONE) EXPECT_FALSE(retryOpen());
            else if (fault.after == After::RETRY) retryUntilAnswered();
            else startAgain();
            // What the player is told: after a retry, what a clean answer tells; after a restart, no refusal.
            const std::string told = toldNow();
            if (fault.fault == Fault::NONE) cleanAnswer = told;
            else if (fault.after == After::RETRY) EXPECT_EQ(told, cleanAnswer) << "told as a clean answer tells";
            else EXPECT_EQ(told, "") << "told of nothing";
            if (PopupManager* p = PopupManager::getInstance()) p->cmd_Close();
            if (action.after) action.after(n);

            EXPECT_EQ(device(), expected) << "on the device";
            EXPECT_EQ(serverCopy(), expected) << "on the server";
            EXPECT_TRUE(GameData::getInstance().mj_Outbox.empty()) << "nothing left to send";
        }
    }
}

}  // namespace
