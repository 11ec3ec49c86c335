#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "battle/BattleScene.h"
#include "battle/EnemyManager.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "shared/Log.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "engine/Summary.h"
#include "engine/World.h"
#include "progression/CannonManager.h"
#include "support/Tutorials.h"
#include "ui/BalanceBot.h"
#include "ui/CannonOptionItem_Select.h"
#include "ui/IngameUIFixture.h"
#include "net/ServerSave.h"
#include "ui/UI_Upgrade.h"

using namespace engine;

namespace {

int kills() { return EnemyManager::getInstance() ? EnemyManager::getInstance()->mn_KillCount : 0; }

// The player's visit to the upgrade screen: every main-cannon level and remodelling line the gold buys,
// cheapest first, and an option cannon mounted in the free slot.
struct Visit {
    int purchases = 0;
    bool mounted = false;
    int64_t attackBefore = 0, attackAfter = 0;
};

Visit visitUpgrade() {
    Visit v;
    v.attackBefore = BalanceBot::baseAttack();
    UIManager* ui = UIManager::getInstance();
    sendCommand(ui->getUI("UI_Ingame"), "cmd_Upgrade_Open");
    auto* upgrade = ui->getUI("UI_Upgrade")->getComponent<UI_Upgrade>();
    CannonManager& cannons = CannonManager::getInstance();
    GameData& data = GameData::getInstance();
    upgrade->cmd_CategorySet_0();
    for (bool bought = true; bought;) {
        bought = false;
        for (int i = 0; i < UI_Upgrade::kMainCannonSlots; ++i) {
            const CannonSlot* slot = cannons.getCannonSlot(i);
            const CannonInfo* info = slot->getOpen() ? cannons.getCannonCurrentInfo(i) : nullptr;
            const uint64_t price = slot->getOpen() ? (info && slot->canLevelUp() ? info->getPrice() : ~0ull) : slot->getPrice();
            if (price > data.getGold()) continue;
            upgrade->cmd_MainCannon_Buy(i);
            ++v.purchases;
            bought = true;
        }
    }
    upgrade->cmd_CategorySet_2();
    for (int n : {REMODELINGTYPE_MORE_CRITICAL, REMODELINGTYPE_DEFENSE_UP})
        while (cannons.getRemodelingInfo(n)->canLevelUp() && cannons.getRemodelingInfo(n)->getPrice() <= data.getGold()) {
            upgrade->cmd_Remodeling_Buy(n);
            ++v.purchases;
        }
    // A cannon picked up from a destroyed intruder; without a server no intruder comes, so it is handed over
    // as its item would.
    if (cannons.countCannonOptions() == 0) cannons.makeCannonOption(data.getLevel());
    upgrade->cmd_CategorySet_1();
    upgrade->cmd_OptionItemSelect(0);
    upgrade->mp_OptionCannon_Select->getComponent<CannonOptionItem_Select>()->cmd_Equip();
    upgrade->cmd_OptionSlot_Select(7);
    v.mounted = cannons.getCannonOptions(0)->isEquiped();
    upgrade->cmd_Close();
    v.attackAfter = BalanceBot::baseAttack();
    return v;
}

}  // namespace

// The real battle, played headless with automatic play: after some minutes the player spends the gold
// on the upgrade screen, mounts an option cannon and plays on; the base kills faster afterwards.
// KARBEL_UPGRADE_SESSION_MINUTES sets the minutes before the visit (10 for the long session).
TEST(UpgradeSession, SpendingOnTheBaseRaisesTheKillRate) {
    useOwnSettingsFolder();
    Localization::instance().setLanguage("ko");
    GameData::getInstance() = GameData();
    markTutorialsSeen();
    GameData::getInstance().setStar(-1);
    GameData::getInstance().setCanAutoPlay(1);  // the base plays by itself, as a player's finger would
    GameData::getInstance().setAutoPlayDo(1);
    CannonManager::getInstance().load();
    std::vector<SaveRequest> pushes;
    setSaveSender([&](const SaveRequest& r) { pushes.push_back(r); });
    SceneManager::add("SceneGame", BattleScene::build);
    const char* env = std::getenv("KARBEL_UPGRADE_SESSION_MINUTES");
    const int minutes = env ? std::max(1, std::atoi(env)) : 4;
    const int visitFrame = minutes * 60 * 30;

    int killsBefore = 0, killsAtVisit = 0, killsAfter = 0;
    Visit visit;
    LogCapture log;
    MainLoopOptions options;
    options.headless = true;
    // Half the minutes before the visit and as many after it: the two rates are taken over the same span.
    options.frames = visitFrame + visitFrame / 2;
    options.seed = 5;
    options.beforeFrame = [&](int frame) {
        if (frame == visitFrame / 2) killsBefore = kills();
        if (frame == visitFrame + visitFrame / 2 - 1) killsAfter = kills();
        if (frame == visitFrame) {
            killsAtVisit = kills();
            visit = visitUpgrade();
        }
    };
    std::ostringstream out;
    EXPECT_EQ(MainLoop::run(options, "SceneGame", out), 0);
    setSaveSender({});

    EXPECT_GT(visit.purchases, 3);
    EXPECT_TRUE(visit.mounted);
    EXPECT_GT(visit.attackAfter, visit.attackBefore);
    // Kills per minute in the second half of the time before the visit, against the same span after it.
    const double rateBefore = (killsAtVisit - killsBefore) / (minutes / 2.0);
    const double rateAfter = (killsAfter - killsAtVisit) / (minutes / 2.0);
    std::cout << "kills per minute before the purchases " << rateBefore << ", after " << rateAfter << "; "
              << out.str();
    EXPECT_GT(rateAfter, rateBefore);
    bool closed = false;
    for (const SaveRequest& r : pushes) closed |= r.fields == "SAVECNT|SETINFO|SETLEVEL";
    EXPECT_TRUE(closed);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}
