/*
 * Plays the game by itself to measure its balance, giving the same commands a player's touches
 * would give, and writes one row of figures for each minute of battle. attach() makes one object
 * that outlives scene changes, and from then on update() does the work frame by frame. It first
 * passes the gates that can end the frame early (no scene, a network popup, the reward box screen,
 * a battle-mode fight, a pause), then steers, and at intervals repairs and shops. The helpers at
 * the top choose what to buy, merge or mount from the current state of CannonManager and GameData,
 * so they are asked again after each change. The counters gathered along the way go into a row
 * when the minute ends, and writeReport() turns the rows into a CSV table and an SVG chart.
 */
#include "ui/BalanceBot.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "battle/Cannon.h"
#include "battle/EnemyManager.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "battle/UnitSubBlock.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "shared/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/platform/AdService.h"
#include "engine/ui/UIDragDropItem.h"
#include "net/NetworkManager.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "progression/StarManager.h"
#include "ui/BalanceBotLobby.h"
#include "ui/BalanceBotOptions.h"
#include "ui/CannonOptionItem_Compose.h"
#include "ui/CannonOptionItem_Select.h"
#include "ui/HeadlessAnswers.h"
#include "ui/PopupManager.h"
#include "ui/TavAdManager.h"
#include "ui/UI_Artefact.h"
#include "ui/UI_LevelUpReward.h"
#include "ui/UIManager.h"
#include "ui/UI_Upgrade.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Remodelling lines that raise attack or hit points: defence, critical chance, critical damage.
constexpr int kStrengthLines[] = {REMODELINGTYPE_DEFENSE_UP, REMODELINGTYPE_MORE_CRITICAL,
                                  REMODELINGTYPE_MORE_CRITICALATTACK};

// What one remodelling level is taken to add to the base's strength, for want of a measure of its own.
constexpr double kRemodelingStrength = 0.02;

// One candidate for the gold. For a main cannon the index is the slot's number, for a remodelling
// it is the REMODELINGTYPE value, so the flag must be looked at before the index is used.
struct Purchase {
    bool remodeling = false;
    int index = 0;
    uint64_t price = 0;
    double score = 0;  // strength gained per gold
};

// The factor 1000 takes the attack time as milliseconds: 50 damage each 500 gives 100 a second.
// Null and a zero attack time both give 0, which lets a closed slot stand as "no damage yet" in
// bestBuy().
double damagePerSecond(const CannonInfo* info) {
    return info && info->mn_AttackTime > 0 ? info->mn_AttackValue * 1000.0 / info->mn_AttackTime : 0;
}

// The purchase that adds the most strength per gold, whatever the gold: a main-cannon level or slot adds its
// share of the base's damage per second and hit points; a remodelling level a fixed share.
std::optional<Purchase> bestBuy() {
    CannonManager& cannons = CannonManager::getInstance();
    // The totals over the open main slots come first, because each gain below is measured as a
    // share of them.
    double dps = 0, hp = 0;
    for (int i = 0; i < UI_Upgrade::kMainCannonSlots && i < cannons.countCannonSlot(); ++i)
        if (cannons.getCannonSlot(i)->getOpen())
            if (const CannonInfo* info = cannons.getCannonCurrentInfo(i)) {
                dps += damagePerSecond(info);
                hp += info->mn_HP;
            }
    std::optional<Purchase> best;
    // A candidate arrives with its plain gain in score, and this divides it by the price. A price
    // of 0 counts as 1 to avoid dividing by zero. On equal scores the earlier offer stays.
    auto offer = [&](Purchase p) {
        p.score /= double(std::max<uint64_t>(p.price, 1));
        if (!best || p.score > best->score) best = p;
    };
    for (int i = 0; i < UI_Upgrade::kMainCannonSlots && i < cannons.countCannonSlot(); ++i) {
        const CannonSlot* slot = cannons.getCannonSlot(i);
        const CannonInfo* now = slot->getOpen() ? cannons.getCannonCurrentInfo(i) : nullptr;
        // A closed slot is offered as its cannon at level 0, an open one as its next level. An
        // open slot that can't level up leaves null here and is passed over.
        const CannonInfo* next = slot->getOpen() ? (slot->canLevelUp() ? cannons.getCannonInfo(i, slot->getLevel() + 1) : nullptr)
                                                 : cannons.getCannonInfo(i, 0);
        if (!next) continue;
        // Two shares are added. With totals of 200 damage per second and 1000 hit points, a level
        // that brings 10 more damage and 50 more hit points gains 10/200 + 50/1000 = 0.1; at a
        // price of 500 its score is 0.0002. The floor of 1.0 keeps a base with nothing open from
        // dividing by zero.
        const double gain = (damagePerSecond(next) - damagePerSecond(now)) / std::max(dps, 1.0) +
                            (next->mn_HP - (now ? now->mn_HP : 0)) / std::max(hp, 1.0);
        offer({false, i, slot->getOpen() ? now->getPrice() : slot->getPrice(), gain});
    }
    for (int n : kStrengthLines)
        if (CannonRemodelingInfo* line = cannons.getRemodelingInfo(n); line && line->mbln_Enable && line->canLevelUp())
            offer({true, n, line->getPrice(), kRemodelingStrength});
    return best;
}

// The gems cover one artefact draw and there is room for what it brings.
bool canDraw() {
    // The draw must leave kRepairGems in hand, so that repair() can still pay after a visit to the
    // shop.
    return GameData::getInstance().getCash() >= uint64_t(UI_Upgrade::kArtefactOnePrice + BalanceBot::kRepairGems) &&
           CannonManager::getInstance().canMakeArtefactCount(1);
}

// Two owned cannons of one level: the receiver (a mounted one when there is one) and the one merged into it.
std::optional<std::pair<CannonOptionItem*, CannonOptionItem*>> mergePair() {
    CannonManager& cannons = CannonManager::getInstance();
    // The level is all that is compared, and the first match in list order wins. Each pair is
    // looked at once, since b starts after a.
    for (int a = 0; a < cannons.countCannonOptions(); ++a)
        for (int b = a + 1; b < cannons.countCannonOptions(); ++b) {
            CannonOptionItem* x = cannons.getCannonOptions(a);
            CannonOptionItem* y = cannons.getCannonOptions(b);
            if (x->getLevel() != y->getLevel()) continue;
            // When both are mounted, the later one in the list receives.
            return y->isEquiped() ? std::pair{y, x} : std::pair{x, y};
        }
    return std::nullopt;
}

// The first owned cannon, in list order, that sits in no slot; null when all are mounted or none
// is owned.
CannonOptionItem* unmounted() {
    CannonManager& cannons = CannonManager::getInstance();
    for (int k = 0; k < cannons.countCannonOptions(); ++k)
        if (!cannons.getCannonOptions(k)->isEquiped()) return cannons.getCannonOptions(k);
    return nullptr;
}

// The first option slot that is open and empty, or closed (the next to open); null for none.
CannonSlot* optionSlot(bool open) {
    // Whether a cannon is mounted matters just for open slots; for closed ones that test is
    // skipped. Main-cannon slots share this list and are left out by their type.
    for (CannonSlot& slot : CannonManager::getInstance().mlst_CannonSlots)
        if (slot.mn_CannonType == CANNONTYPE_ADDCANNON && slot.getOpen() == open && (!open || !slot.getOptionCannonItem()))
            return &slot;
    return nullptr;
}

// Finds the icon by the cannon it shows, comparing pointers. Handles whose object is gone are
// skipped, and null means the merge screen has no icon for that cannon.
UI_ComposeItem* iconOf(CannonOptionItem_Compose& compose, const CannonOptionItem* item) {
    for (const auto& h : compose.mlst_Objects)
        if (GameObject* o = h.get())
            if (auto* icon = o->getComponent<UI_ComposeItem>(); icon && icon->getCannon() == item) return icon;
    return nullptr;
}

// Drags one icon of the merge screen onto another, as a finger does.
void dragOnto(CannonOptionItem_Compose& compose, UI_ComposeItem& dragged, UI_ComposeItem& onto) {
    compose.cmd_Reorder(onto.gameObject());  // nothing else lies over the icon it lands on
    const engine::Vec2 to = onto.gameObject()->position();
    // Start, move and end must come in this order, and the last two carry the target's position,
    // so the drop lands on the receiving icon.
    dragged.onUIDragStart(dragged.gameObject()->position());
    dragged.onUIDrag({}, to);
    dragged.onUIDragEnd(to);
}

}  // namespace

// Safe to call for each battle: the object is found by its name, and a bot that exists already is
// just told that a new battle has begun. It then keeps its first report path, and the one passed
// here is ignored.
void BalanceBot::attach(engine::World& world, const std::string& report) {
    // A run that goes to the lobby and back keeps one bot: its report and its counts go on.
    if (GameObject* kept = world.find("BalanceBot")) {
        kept->getComponent<BalanceBot>()->mbln_NewBattle = true;
        return;
    }
    GameObject* o = world.create("BalanceBot");
    engine::dontDestroyOnLoad(o);
    o->addComponent<BalanceBot>()->mstr_Report = report;
}

void BalanceBot::start() {
    engine::AdService::instance().setLength(0);  // a bot watches its adverts in no time
    HeadlessAnswers::leaveTo(UI_LevelUpReward::kName);
    // The gems already owned are the starting mark; without this the first countGems() would book
    // the whole balance as earned.
    mn_LastGems = GameData::getInstance().getCash();
    enterBattle();
}

void BalanceBot::enterBattle() {
    mbln_NewBattle = false;
    GameData& data = GameData::getInstance();
    data.setCanAutoPlay(1);
    data.setAutoPlayDo(1);
    if (SceneGame* scene = SceneGame::getInstance()) engine::sendCommand(scene->gameObject(), "cmd_AutoPlay", "1");
    // A new battle counts its kills from 0: the minute keeps those made before the lobby.
    const int kills = EnemyManager::getInstance() ? EnemyManager::getInstance()->mn_KillCount : 0;
    // The difference in brackets is what this minute had brought before the change. With 120
    // kills, 100 of them at the minute's start, and a new battle at 0, the mark becomes 0 - 20 =
    // -20; 15 more kills then give a row of 15 + 20 = 35. It has to be worked out before mn_Kills
    // is overwritten.
    mn_KillsAtMinute = kills - (mn_Kills - mn_KillsAtMinute);
    mn_Kills = kills;
}

// Compares the balance with the last one seen and books the difference as earned or spent. The
// amounts are unsigned, so the smaller is taken from the larger. Gains and costs between two calls
// cancel out: 5 earned and 3 spent show as 2 earned.
void BalanceBot::countGems() {
    const uint64_t gems = GameData::getInstance().getCash();
    (gems > mn_LastGems ? mn_GemsEarned : mn_GemsSpent) += gems > mn_LastGems ? gems - mn_LastGems : mn_LastGems - gems;
    mn_LastGems = gems;
}

// Carries one box through its stages over several frames: open the screen, start the box, wait
// while it is busy, count the reward, close. True means the screen still holds the frame, and
// update() then does nothing more.
bool BalanceBot::openBoxes() {
    UIManager* ui = UIManager::getInstance();
    PopupManager* popup = PopupManager::getInstance();
    GameObject* screen = ui ? ui->getUI(UI_LevelUpReward::kName) : nullptr;
    auto* box = screen ? screen->getComponent<UI_LevelUpReward>() : nullptr;
    if (!box) return false;
    GameData& data = GameData::getInstance();
    // Without adverts a waiting box is enough; otherwise the advert's waiting time must be over
    // and a video must be ready.
    const bool canOpen = data.getLevelUpReward() > 0 && (data.getRemoveAds() || (data.getVideoAdRemainTime() <= 0 &&
                                                                                  TavAdManager::getInstance().can_VideoAds()));
    if (!screen->activeSelf()) {
        // The screen is opened just when no popup and no other screen is up, so it can't cut
        // across a shop visit or a question.
        if (!canOpen || (popup && popup->isShow()) || ui->showUICount() > 0) return false;
        ui->cmd_LevelUpReward_Open();
        return screen->activeSelf();
    }
    if (box->mbln_Doing) return true;  // the video, the push or the opening is under way
    if (popup && popup->isShow()) popup->cmd_NO();  // the offer to buy the advert-free package: never
    // A reward present means that the opening is finished. Both counters rise; update() clears
    // mn_Boxes with each row and leaves mn_BoxesTotal alone.
    if (box->mp_Reward) {
        ++mn_Boxes;
        ++mn_BoxesTotal;
    } else if (canOpen) {
        box->cmd_BoxOpen();
        // If the box didn't start, control falls through and the screen is closed, so the bot
        // doesn't hang on it.
        if (box->mbln_Doing) return true;
    }
    box->cmd_Close();
    return screen->activeSelf();
}

// True means that a repair was asked for, not that it was carried out.
bool BalanceBot::repair() {
    SceneGame* scene = SceneGame::getInstance();
    Unit* base = scene ? scene->getPlayer() : nullptr;
    if (!base) return false;
    const int standing = standingBlocks(*base), whole = blocks();
    if (standing >= whole) return false;
    // The free repair, minutes in coming, is kept for a quarter of the blocks lost; a base down to less than
    // half of them fights on so weakly that a player pays the gem rather than wait for the gauge, and one
    // that holds more gems than it keeps for repairs pays it for a quarter lost already; either once it has
    // got away from the intruders (a base rebuilt under their guns would be lost again at once).
    const bool free = scene->msv_FixTime.get() >= scene->msv_FixTimeMax.get();
    // Whole-number form of "at most three quarters stand", free of rounding: of 8 blocks, 6
    // standing gives 24 <= 24 and counts, 7 gives 28 and doesn't.
    const bool quarterLost = standing * 4 <= whole * 3;
    const uint64_t gems = GameData::getInstance().getCash();
    // The free repair looks at the loss alone. The test for a threat belongs to the paid one, and
    // comes last because it goes through the units nearby.
    if (free ? !quarterLost
             : gems == 0 || !(crippled(standing, whole) || (quarterLost && gems > uint64_t(kRepairGems))) ||
                   threatTo(*base))
        return false;
    engine::sendCommand(scene->gameObject(), "cmd_Fix");
    // The paid repair is confirmed through a popup, so the YES is given here at once; the free
    // path leaves popups alone.
    if (PopupManager* popup = PopupManager::getInstance(); !free && popup && popup->isShow()) popup->cmd_YES();
    return true;
}

// Counts the blocks that are alive and active; each test adds 0 or 1.
int BalanceBot::standingBlocks(const Unit& base) {
    int standing = 0;
    for (const auto& block : base.mlst_SubBlocks) standing += block.activeAlive();
    return standing;
}

// The number of blocks an undamaged base shows. It is read from the slots, not from the base, so
// it doesn't fall when blocks are shot away and can serve as the whole that standingBlocks() is
// measured against.
int BalanceBot::blocks() {
    int shown = 0;  // an option slot shows on the base once a cannon is mounted in it
    for (const CannonSlot& slot : CannonManager::getInstance().mlst_CannonSlots)
        shown += slot.mn_CannonType == CANNONTYPE_ADDCANNON ? slot.getOpen() && slot.getOptionCannonItem() : slot.getOpen();
    return shown;
}

int BalanceBot::optionsMounted() {
    int mounted = 0;
    CannonManager& cannons = CannonManager::getInstance();
    for (int k = 0; k < cannons.countCannonOptions(); ++k) mounted += cannons.getCannonOptions(k)->isEquiped();
    return mounted;
}

// Gives the position of the nearest unit that qualifies, or nothing when there is none or the unit
// list is missing.
std::optional<Vec2> BalanceBot::threatTo(const Unit& player) {
    // An intruder near the base that outguns it is run from, and any intruder near a crippled base; a weaker
    // one is fought, for the option cannon it drops.
    UnitManager* units = UnitManager::getInstance();
    if (!units || !units->mList_Units) return std::nullopt;
    const bool weak = crippled(standingBlocks(player), blocks());
    const Vec2 here = player.gameObject()->position();
    const double mine = strength(player.gameObject());
    std::optional<Vec2> threat;
    // The conditions run from cheap to dear: strength() walks the whole tree of a unit, so it is
    // reached just for one that is near, closer than the best so far, and not already enough of a
    // threat because the base is weak.
    for (GameObject* unit : units->mList_Units->children())
        if (unit->activeSelf() && unit->layer() == engine::Layer::OTHERPLAYER &&
            distance(unit->position(), here) < kFleeDistance &&
            (!threat || distance(unit->position(), here) < distance(*threat, here)) && (weak || strength(unit) > mine))
            threat = unit->position();
    return threat;
}

// Chooses by rank: a threat beats a boss, and a boss beats the groups of enemies. With none of
// them the result is empty.
std::optional<Vec2> BalanceBot::steerPoint(Vec2 base, const std::optional<Vec2>& boss, const std::optional<Vec2>& threat,
                                           const std::vector<Vec2>& enemies) {
    if (threat) {  // away from it, kept off the walls: of five ways out, the one that ends farthest from it
        const Vec2 away = base - *threat;
        // Stretches the direction to kFleeDistance. The floor of 0.01 avoids dividing by zero when
        // both stand on one spot; the direction is then zero too, and there is no way out to
        // prefer.
        const Vec2 ahead = away * (kFleeDistance / std::max(away.length(), 0.01f));
        Vec2 best = base;
        for (const float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f}) {
            const Vec2 to = base + ahead.rotated(turn);
            const Vec2 kept{std::clamp(to.x, -kFleeBound, kFleeBound), std::clamp(to.y, -kFleeBound, kFleeBound)};
            // Distances are compared after clamping to the bounds, so a way that runs into a wall
            // loses to one along it. Straight ahead is tried first, and a later turn must win by
            // more than 0.001, which keeps rounding from swinging the base between two equal ways.
            if (distance(kept, *threat) > distance(best, *threat) + 1e-3f) best = kept;
        }
        return best;
    }
    if (boss) return boss;
    std::optional<Vec2> best;
    float bestScore = 0;
    for (const Vec2& enemy : enemies) {
        // The enemy finds itself at distance 0, so a lone one is a group of 1.
        int group = 0;
        for (const Vec2& other : enemies) group += distance(enemy, other) < kGroupRadius;
        // Size is weighed against distance, counted in group radii: 6 enemies two radii away score
        // 6 / 3 = 2 and beat a single one right beside the base, which scores about 1.
        if (const float score = group / (1 + distance(base, enemy) / kGroupRadius); score > bestScore) {
            bestScore = score;
            best = enemy;
        }
    }
    return best;
}

// Picks a point and moves the base towards it as a held finger would. A threat or boss is looked
// up each frame; the search for groups compares each enemy with all the others, so it runs once
// per kSteerLook.
void BalanceBot::steer(float dt) {
    SceneGame* scene = SceneGame::getInstance();
    Unit* player = scene ? scene->getPlayer() : nullptr;
    EnemyManager* field = EnemyManager::getInstance();
    if (!player || !field) return;
    const Vec2 here = player->gameObject()->position();
    const bool weak = crippled(standingBlocks(*player), blocks());
    const std::optional<Vec2> threat = threatTo(*player);
    // A boss is worth its 30 s only to a base fit to fight it.
    std::optional<Vec2> boss;
    if (scene->mp_Boss.activeAlive() && !weak) boss = scene->mp_Boss->position();
    std::optional<Vec2> point;
    if (threat || boss) {  // both move: the finger follows them every frame
        point = steerPoint(here, boss, threat, {});
        // With the timer at zero, the first frame after the threat or boss is gone searches for a
        // group at once.
        mf_SteerTime = 0;
    } else {
        mf_SteerTime -= dt;
        if (mf_SteerTime <= 0) {
            mf_SteerTime = kSteerLook;
            mlst_Enemies.clear();
            for (GameObject* size : {field->mp_Enemys_Small, field->mp_Enemys_Medium})
                if (size)
                    for (GameObject* enemy : size->children())
                        if (enemy->activeSelf()) mlst_Enemies.push_back(enemy->position());
            const std::optional<Vec2> group = steerPoint(here, std::nullopt, std::nullopt, mlst_Enemies);
            // The outcome is kept between searches, so the frames in between go on steering to the
            // same point. With no enemies this turns false, no hold is renewed below, and the base
            // is left to automatic play.
            mbln_Steering = group.has_value();
            if (group) mp_SteerPoint = *group;
        }
        if (mbln_Steering) point = mp_SteerPoint;
    }
    if (!point) return;
    scene->PlayerControl_Move(*point);
    player->AI_Hold(kSteerLook);  // as a touch does: automatic play waits while the finger steers
    player->setEngineOn();
}

void BalanceBot::update() {
    if (!SceneGame::getInstance()) return;  // in the lobby, or loading the next battle
    if (mbln_NewBattle) enterBattle();
    // Copied each frame because enterBattle() needs the old battle's last count after that
    // battle's EnemyManager is gone.
    if (EnemyManager* enemies = EnemyManager::getInstance()) mn_Kills = enemies->mn_KillCount;
    // A lost answer waits for the network popup's OK: the bot gives it after a moment, as a player would.
    PopupManager* popup = PopupManager::getInstance();
    NetworkManager* net = NetworkManager::getInstance();
    if (popup && net && popup->isPinnedFor(net->gameObject())) {
        // Real time, not game time, so the wait also runs out while the game's clock is stopped.
        mf_RetryWait += engine::Time::unscaledDeltaTime();
        if (mf_RetryWait >= kRetryPause) {
            mf_RetryWait = 0;
            popup->cmd_OK();
        }
        return;
    }
    // Comes before the returns below, so that gems won from boxes or in a battle-mode fight are
    // booked too.
    countGems();
    // While a box is handled, the clocks for steering, shopping and the minute stand still, so
    // that time is missing from the report's minutes.
    if (openBoxes()) return;
    // A battle-mode fight is left to automatic play, and the report keeps to the normal battle: a fight's
    // minutes, with no enemies on the field, would read as minutes without kills or purchases.
    if (GameData::getInstance().m_GameMode == GAMEMODE_PVP) return;
    const float dt = engine::Time::deltaTime();
    if (dt <= 0) return;  // paused
    steer(dt);
    mf_ShopTime -= dt;
    mf_SinceLastPurchase += dt;
    if (mf_ShopTime <= 0) {
        mf_ShopTime = kShopInterval;
        // Goes ahead of shop(), so a paid repair takes its gem before an artefact draw can.
        repair();
        if (const int bought = shop(); bought > 0) {
            mn_Purchases += bought;
            mf_SinceLastPurchase = 0;
        }
    }
    // Not cleared with the row, so the column gives the longest wait of the run so far. A wait
    // ended by a purchase in this frame was already taken up in the frame before.
    mf_LongestWait = std::max(mf_LongestWait, mf_SinceLastPurchase);
    mf_MinuteTime -= dt;
    if (mf_MinuteTime > 0) return;
    // Adding 60 instead of setting it carries the overshoot on: a timer at -0.02 starts again at
    // 59.98, and the rows don't drift.
    mf_MinuteTime += 60;
    GameData& data = GameData::getInstance();
    const int kills = mn_Kills;
    // The fields follow the order of Row. The minute is the row's own number, and the day is
    // filled in afterwards, when there is a lobby to ask.
    mlst_Rows.push_back({static_cast<int>(mlst_Rows.size()) + 1, data.getLevel() + 1, data.getGold(), data.getCash(),
                         kills - mn_KillsAtMinute, baseAttack(), mn_Purchases, static_cast<int>(mf_LongestWait), blocks(),
                         optionsMounted(), mn_GemsEarned, mn_GemsSpent, mn_Boxes,
                         CannonManager::getInstance().getTotalArtefact(), StarManager::getInstance().getLevel(),
                         data.getBossLevel()});
    if (const BalanceBotLobby* lobby = BalanceBotLobby::instance()) mlst_Rows.back().day = lobby->day();
    mn_KillsAtMinute = kills;
    mn_Purchases = 0;
    mn_GemsEarned = mn_GemsSpent = 0;
    mn_Boxes = 0;
    // Both files are written anew with each row, so a run that is broken off loses at most the
    // minute under way.
    writeReport();
}

// One visit to the upgrade screen: merge, open a slot, mount, sell, spend gold, draw artefacts.
// The result counts what was bought with gold, slots and levels; merges, mountings, sales and
// draws are not in it.
int BalanceBot::shop() {
    UIManager* ui = UIManager::getInstance();
    PopupManager* popup = PopupManager::getInstance();
    GameObject* panel = ui ? ui->getUI("UI_Upgrade") : nullptr;
    if (!panel || (popup && popup->isShow()) || ui->showUICount() > 0) return 0;
    GameData& data = GameData::getInstance();
    const std::optional<Purchase> first = bestBuy();
    CannonSlot* closed = optionSlot(false);
    // Everything the visit could do is tested beforehand, so the screen isn't opened for nothing.
    const bool work = mergePair() || (unmounted() && optionSlot(true)) ||
                      (unmounted() && closed && closed->getPrice() <= data.getGold()) ||
                      (first && first->price <= data.getGold()) || canDraw() || BalanceBotOptions::due();
    if (!work) return 0;

    engine::sendCommand(ui->getUI("UI_Ingame"), "cmd_Upgrade_Open");
    auto* upgrade = panel->getComponent<UI_Upgrade>();
    auto* select = upgrade->mp_OptionCannon_Select->getComponent<CannonOptionItem_Select>();
    auto* compose = upgrade->mp_OptionCannon_Compose->getComponent<CannonOptionItem_Compose>();
    upgrade->cmd_CategorySet_1();
    // A merge changes the list of cannons, so the pair is looked up afresh each time. Merged
    // cannons can form a new pair of the next level, which the same loop then takes.
    for (auto pair = mergePair(); pair; pair = mergePair()) {
        upgrade->cmd_OptionItemSelectByObject(pair->first);
        select->cmd_Compose();
        UI_ComposeItem* onto = iconOf(*compose, pair->first);
        UI_ComposeItem* dragged = iconOf(*compose, pair->second);
        // The count tells whether the merge happened. If it is unchanged the same pair would come
        // up again without end, hence the break below.
        const int before = CannonManager::getInstance().countCannonOptions();
        if (onto && dragged) dragOnto(*compose, *dragged, *onto);
        compose->cmd_Close();
        if (CannonManager::getInstance().countCannonOptions() == before) break;  // refused: try again later
    }
    int purchases = 0;
    // A new slot is bought just when a cannon is waiting and no open slot is empty.
    if (unmounted() && !optionSlot(true))
        if (CannonSlot* next = optionSlot(false); next && next->getPrice() <= data.getGold()) {
            upgrade->cmd_OptionSlot_Select(next->mn_Index);
            if (popup && popup->isShow()) popup->cmd_YES();
            purchases += next->getOpen();
        }
    // Choose the cannon, ask to mount it, then point at the slot: the last step relies on the
    // first two. A cannon still unmounted afterwards ends the loop, as it would be picked again.
    for (CannonOptionItem* item = unmounted(); item && optionSlot(true); item = unmounted()) {
        upgrade->cmd_OptionItemSelectByObject(item);
        select->cmd_Equip();
        upgrade->cmd_OptionSlot_Select(optionSlot(true)->mn_Index);
        if (!item->isEquiped()) break;
    }
    BalanceBotOptions::sell(*upgrade, *select);
    upgrade->cmd_CategorySet_0();
    // The loop stops when the best purchase is too dear, even if a worse one is affordable: with
    // 300 gold and the best at 500, nothing is bought for 100 and the gold is saved up.
    for (auto p = bestBuy(); p && p->price <= data.getGold(); p = bestBuy()) {
        const uint64_t gold = data.getGold();
        if (p->remodeling)
            upgrade->cmd_Remodeling_Buy(p->index);
        else
            upgrade->cmd_MainCannon_Buy(p->index);
        if (popup && popup->isShow()) popup->cmd_OK();
        if (data.getGold() == gold) break;  // refused after all
        ++purchases;
    }
    // Ten draws at most in one visit. Gems and room are tested again before each draw, and an
    // unchanged gem balance ends the loop.
    for (int tries = 0; canDraw() && tries < 10; ++tries) {
        const uint64_t gems = data.getCash();
        upgrade->cmd_ArtefactBuy_1();
        if (popup && popup->isShow()) popup->m_PopupType == POPUPTYPE_YESNO ? popup->cmd_YES() : popup->cmd_OK();
        // The reveal screen is closed as soon as it shows, so it doesn't stay in the way of the
        // next draw.
        if (auto* reveal = upgrade->mp_ArtefactResult ? upgrade->mp_ArtefactResult->getComponent<UI_Artefact>() : nullptr;
            reveal && upgrade->mp_ArtefactResult->activeSelf())
            reveal->cmd_Close();
        if (popup && popup->isShow()) popup->cmd_OK();
        if (data.getCash() == gems) break;  // refused after all
    }
    upgrade->cmd_Close();
    return purchases;
}

int64_t BalanceBot::baseAttack() {
    SceneGame* scene = SceneGame::getInstance();
    return scene && scene->getPlayerUnit() ? attackOf(scene->getPlayerUnit()) : 0;
}

// Hit points times damage per second, so toughness and firepower count alike: 1000 points with 50
// a second equals 500 with 100. A base without live blocks or without cannons comes to 0. The
// number serves for comparison alone.
double BalanceBot::strength(GameObject* base) {
    double hp = 0;
    if (const Unit* unit = base->getComponent<Unit>())
        for (const auto& block : unit->mlst_SubBlocks)
            if (block.activeAlive())
                if (const auto* sub = block->getComponent<UnitSubBlock>()) hp += sub->getHP();
    return hp * double(attackOf(base));
}

// Walks the object tree with a list of its own instead of recursion and adds up each cannon's
// damage per second. With a value of 40, a bonus of 10 and an attack time of 500 a cannon adds
// 100.
int64_t BalanceBot::attackOf(GameObject* base) {
    double perSecond = 0;
    std::vector<GameObject*> todo{base};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        // Skips its children too, since they are not put on the list.
        if (o->isDestroying()) continue;
        if (auto* cannon = o->getComponent<Cannon>(); cannon && cannon->mpt_Info && cannon->mpt_Info->mn_AttackTime > 0)
            perSecond += (cannon->mpt_Info->mn_AttackValue + cannon->mn_AttackUp) * 1000.0 / cannon->mpt_Info->mn_AttackTime;
        for (GameObject* c : o->children()) todo.push_back(c);
    }
    // Fractions are dropped once, from the sum, not for each cannon.
    return static_cast<int64_t>(perSecond);
}

// The values follow the header by position alone, so a new column needs its name and its value at
// the same place in both.
std::string BalanceBot::csv(const std::vector<Row>& rows) {
    std::ostringstream out;
    out << "minute,level,gold,gems,kills_per_minute,attack,purchases,longest_wait_s,blocks,options_mounted,"
           "gems_earned,gems_spent,boxes_opened,artefacts,planet_stage,bosses,day\n";
    for (const Row& r : rows)
        out << r.minute << ',' << r.level << ',' << r.gold << ',' << r.gems << ',' << r.kills << ',' << r.attack << ','
            << r.purchases << ',' << r.longestWait << ',' << r.blocks << ',' << r.options << ',' << r.gemsEarned << ','
            << r.gemsSpent << ',' << r.boxes << ',' << r.artefacts << ',' << r.planet << ',' << r.bosses << ',' << r.day << '\n';
    return out.str();
}

std::string BalanceBot::svg(const std::vector<Row>& rows) {
    // Leaves a plot of 640 by 370; the wide right margin holds the legend.
    constexpr int kWidth = 960, kHeight = 460, kLeft = 60, kRight = 260, kTop = 40, kBottom = 50;
    const int plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    struct Series {
        const char* name;
        const char* color;
        // The lambdas capture nothing, so they fit a plain function pointer, and a further line on
        // the chart takes one entry here. Each also takes 24 units of the legend's height.
        double (*value)(const Row&);
    } series[] = {
        {"level", "#FFC93C", [](const Row& r) { return double(r.level); }},
        {"kills per minute", "#E63946", [](const Row& r) { return double(r.kills); }},
        {"attack per second", "#4CC9F0", [](const Row& r) { return double(r.attack); }},
        {"purchases", "#2EC4B6", [](const Row& r) { return double(r.purchases); }},
        {"blocks on the base", "#F4A261", [](const Row& r) { return double(r.blocks); }},
        {"option cannons mounted", "#9B5DE5", [](const Row& r) { return double(r.options); }},
        {"gems earned", "#80ED99", [](const Row& r) { return double(r.gemsEarned); }},
        {"gems spent", "#F15BB5", [](const Row& r) { return double(r.gemsSpent); }},
        {"boxes opened", "#FEE440", [](const Row& r) { return double(r.boxes); }},
        {"artefacts owned", "#00F5D4", [](const Row& r) { return double(r.artefacts); }},
        {"planet stage", "#CDB4DB", [](const Row& r) { return double(r.planet); }},
    };
    // At least 1, because the x positions divide by it; this also covers an empty table.
    const int minutes = rows.empty() ? 1 : std::max(rows.back().minute, 1);
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#0B1426\"/>\n"
        << "<text x=\"" << kLeft << "\" y=\"26\" fill=\"#FFFFFF\" font-family=\"sans-serif\" font-size=\"16\">"
        << "Balance run: each line against its own maximum, per minute of battle</text>\n"
        << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#A8B2D1\"/>\n";
    // The step grows with the length of the run: 5 minutes takes steps of 1, 45 minutes steps of
    // 5, which gives ten lines from 0 to 45.
    for (int m = 0; m <= minutes; m += std::max(1, minutes / 9)) {
        const double x = kLeft + plotW * double(m) / minutes;
        out << "<line x1=\"" << x << "\" y1=\"" << kTop << "\" x2=\"" << x << "\" y2=\"" << kTop + plotH
            << "\" stroke=\"#24345A\"/>\n<text x=\"" << x << "\" y=\"" << kTop + plotH + 20
            << "\" fill=\"#A8B2D1\" font-family=\"sans-serif\" font-size=\"12\" text-anchor=\"middle\">" << m
            << "</text>\n";
    }
    // Where each simulated day after the first begins.
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].day == rows[i - 1].day) continue;
        // A row stands at the end of its minute, so the new day begins at the minute of the row
        // before: if row 11 is the first of day 2, the line is drawn at 10.
        const double x = kLeft + plotW * double(rows[i - 1].minute) / minutes;
        out << "<line x1=\"" << x << "\" y1=\"" << kTop << "\" x2=\"" << x << "\" y2=\"" << kTop + plotH
            << "\" stroke=\"#FFFFFF\" stroke-dasharray=\"6 4\"/>\n<text x=\"" << x + 4 << "\" y=\"" << kTop + 14
            << "\" fill=\"#FFFFFF\" font-family=\"sans-serif\" font-size=\"12\">day " << rows[i].day << "</text>\n";
    }
    out << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 8
        << "\" fill=\"#A8B2D1\" font-family=\"sans-serif\" font-size=\"13\" text-anchor=\"middle\">minute</text>\n";
    int legend = 0;
    for (const Series& s : series) {
        // Each series is scaled to its own maximum, so lines can be compared in shape but not in
        // height. SVG counts y downwards: 50 of a maximum of 200 lies 92.5 above the bottom at
        // 410, at 317.5. A series of zeros stays on the bottom line.
        double max = 0;
        for (const Row& r : rows) max = std::max(max, s.value(r));
        out << "<polyline fill=\"none\" stroke=\"" << s.color << "\" stroke-width=\"2\" points=\"";
        for (const Row& r : rows)
            out << kLeft + plotW * double(r.minute) / minutes << ','
                << kTop + plotH - (max > 0 ? plotH * s.value(r) / max : 0) << ' ';
        out << "\"/>\n<text x=\"" << kLeft + plotW + 14 << "\" y=\"" << kTop + 20 + 24 * legend++ << "\" fill=\""
            << s.color << "\" font-family=\"sans-serif\" font-size=\"13\">" << s.name << " (max " << max
            << ")</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

// An empty path means that no report is wanted.
void BalanceBot::writeReport() const {
    if (mstr_Report.empty()) return;
    std::string chart = mstr_Report;
    // Drops the ending just when the last dot belongs to the file name: "out/run.csv" gives
    // "out/run.svg", while "out.d/run" keeps its folder's dot and gives "out.d/run.svg".
    if (const size_t dot = chart.rfind('.'); dot != std::string::npos && chart.find('/', dot) == std::string::npos)
        chart.erase(dot);
    chart += ".svg";
    std::ofstream table(mstr_Report, std::ios::trunc), picture(chart, std::ios::trunc);
    table << csv(mlst_Rows);
    picture << svg(mlst_Rows);
    if (!table || !picture) engine::logError("the balance report could not be written to " + mstr_Report);
}
