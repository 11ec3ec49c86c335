/*
 * Runs one base made of blocks, whichever side it fights for: its overhit modes, item attacks,
 * engine flames, HUD markers and its end. The side is stored as the object's layer, so setSide has
 * to run before anything that asks isPlayer or isOtherPlayer. Items and overhit starts set timers
 * or queue shots, and update counts these down, fires what is due and ends what has run out. Each
 * start or end of an overhit mode sets its timer first and then calls calcAbility. checkDestroy
 * closes the life of the base once and hands out the result for its side.
 */
#include "battle/Unit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/EdgeMarker.h"
#include "battle/GameOverScreen.h"
#include "battle/ItemManager.h"
#include "battle/SceneGame.h"
#include "battle/ScreenCheck.h"
#include "battle/TavMath.h"
#include "battle/UnitManager.h"
#include "battle/UnitSubBlock.h"
#include "battle/Unit_AI.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonInfo.h"
#include "progression/CannonManager.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/SkinGroup.h"
#include "battle/BattleHud.h"
#include "util/SoundManager.h"

using engine::GameObject;
using engine::Layer;
using engine::Vec2;

namespace {
// The bullet row of the bomb (1000) or electro (1001) item: level 0 of that cannon group.
const CannonInfo* itemRow(int nGroup) { return CannonManager::getInstance().getCannonInfo(nGroup, 0); }
}  // namespace

// Grows by 5 per level: 10 charges at level 0, 60 at level 10. It is read again at each 2x start,
// so a level gained meanwhile counts from then on.
int Unit::overhitChargeNeeded() { return GameData::getInstance().getLevel() * 5 + 10; }

void Unit::awake() {
    msv_OverHitMax.set(overhitChargeNeeded());
    // Starting values for the two mode lengths; each start of a mode replaces its own.
    msv_OverHitTimeMax.set(10);
    msv_OverHit5xTimeMax.set(10);
    mf_OtherPlayerOverhitForce = float(engine::Random::range(5, 20));
}

const engine::CommandMap* Unit::commands() const {
    // Maps names to methods for calls made by text. The names must match those checkDestroy passes
    // to engine::invoke.
    static const engine::CommandMap map = engine::CommandMap::of<Unit>({
        {"GameOver", &Unit::GameOver},
        {"GameOverPVP", &Unit::GameOverPVP},
    });
    return &map;
}

// Call this once for an intruder: each such call makes a new edge marker and name tag, and
// onDestroy removes the pair held last. The other sides get a layer and no HUD objects.
void Unit::setSide(UNITSIDE side) {
    switch (side) {
        case UNITSIDE_PLAYER: gameObject()->setLayer(Layer::PLAYER); break;
        case UNITSIDE_ENEMY: gameObject()->setLayer(Layer::ENEMY); break;
        case UNITSIDE_OTHERPLAYER: gameObject()->setLayer(Layer::OTHERPLAYER); break;
    }
    BattleHud* ui = BattleHud::get();
    if (side != UNITSIDE_OTHERPLAYER || !ui) return;
    if (!ui->mPrefab_OtherPlayerPositionItem.empty())
        if (GameObject* marker = engine::instantiate(ui->mPrefab_OtherPlayerPositionItem, {}, 0, ui->mp_UIOtherPlayerPosition)) {
            marker->setLocalScale({1, 1});
            mp_Indicate = marker;
            GameObject* label = marker->find("Label");
            mp_IndicateLabel = label ? label->getComponent<engine::UILabel>() : nullptr;
            mp_IndicateArrow = marker->find("Container");
        }
    if (!ui->mPrefab_OtherPlayerNameItem.empty())
        if (GameObject* name = engine::instantiate(ui->mPrefab_OtherPlayerNameItem, {}, 0, ui->mp_UIOtherPLayerName)) {
            name->setLocalScale({1, 1});
            mp_Name = name;
        }
    // Writes a name given earlier into the tag just made, so setName works before or after
    // setSide.
    setName(mstr_UserName);
}

void Unit::setName(std::string name) {
    mstr_UserName = std::move(name);
    if (GameObject* label = mp_Name ? mp_Name->find("Label") : nullptr)
        if (auto* text = label->getComponent<engine::UILabel>()) text->setText(mstr_UserName);
}

void Unit::onDestroy() {
    // The HUD objects go with the base.
    if (GameObject* marker = mp_Indicate.get()) world().destroy(marker);
    if (GameObject* name = mp_Name.get()) world().destroy(name);
}

void Unit::updateIndicate() {
    const Vec2 position = gameObject()->position();
    GameObject* marker = mp_Indicate.get();
    // A distance comes back when the marker is in use, that is with the base off screen. Without a
    // marker there is none either, and the name tag stays visible.
    const std::optional<float> metres =
        marker ? EdgeMarker::place(world(), *marker, mp_IndicateArrow.get(), position) : std::nullopt;
    if (engine::UILabel* label = mp_IndicateLabel.get(); metres && label) {
        char distanceText[32];
        std::snprintf(distanceText, sizeof distanceText, "%.1fm", double(*metres));
        label->setText(mstr_UserName + "\n" + distanceText);
    }
    GameObject* name = mp_Name.get();
    if (!name) return;
    // Off screen the edge marker carries the name; the tag would stray over the HUD.
    name->setActive(!metres);
    // On screen the tag stands just above the base's outermost live block, whatever the base's size.
    float reach = 0;
    // The distance from the centre is used, not the block's height, so the tag keeps still while
    // the base turns. A farthest block at local (3, 4) gives a reach of 5 and a tag 5.5 units
    // above the centre.
    for (const auto& block : mlst_SubBlocks)
        if (block.activeAlive()) reach = std::max(reach, block->localPosition().length());
    const engine::Camera* camera = engine::Camera::main();
    if (engine::UIRoot* root = engine::UIRoot::current(); camera && root)
        name->setPosition(root->canvas().screenToCanvas(camera->worldToScreenPoint(position + Vec2{0, reach + 0.5f})));
}

bool Unit::isPlayer() const { return gameObject()->layer() == Layer::PLAYER; }
bool Unit::isOtherPlayer() const { return gameObject()->layer() == Layer::OTHERPLAYER; }

// --- Frame ------------------------------------------------------------------------------------

void Unit::update() {
    const float dt = engine::Time::deltaTime();
    GameData& data = GameData::getInstance();
    const bool player = isPlayer();
    const float boost = data.getForceOverhitMode();
    Update_ItemAbilities(dt);

    // 2x countdown; the forced boost holds it at the boost's own remaining time. It ends at 0, not
    // only below: a boost that runs out lands on 0 exactly.
    if (msv_OverHitTime.get() > 0) {
        if (boost > 0 && player)
            msv_OverHitTime.set(boost);
        else
            msv_OverHitTime.add(-dt);
        if (msv_OverHitTime.get() <= 0) {
            // Set to exactly 0 because addOverhitGauge and the forced start below compare the time
            // with 0; a negative remainder would block both.
            msv_OverHitTime.set(0);
            if (player) {
                playEffect("OVERHITOFF");
                if (BattleHud* ui = BattleHud::get()) ui->cmd_Overhit2X_Off();
            }
            calcAbility();
            // Both modes share one set of flames, so they are put out just when the recalculated
            // ability has no overhit left, not whenever one mode ends.
            if (!getAbilityOverhit()) showOverhitEffects(false);
            // Draws the wait, 10 to 59 seconds, until a PVP opponent's next 2x.
            mf_OtherPlayerOverhitForce = float(engine::Random::range(10, 60));
        }
    }
    if (msv_OverHit5xTime.get() > 0) {
        msv_OverHit5xTime.add(-dt);
        if (msv_OverHit5xTime.get() <= 0) {
            msv_OverHit5xTime.set(0);
            if (player) {
                playEffect("OVERHITOFF");
                if (BattleHud* ui = BattleHud::get()) ui->cmd_Overhit5X_Off();
            }
            calcAbility();
            if (!getAbilityOverhit()) showOverhitEffects(false);
        }
    }
    // The forced boost starts 2x by itself when none is running. Its length comes from the boost
    // instead of the artefact, and the charge gathered so far is dropped. If 2x is already
    // running, the countdown above takes over the boost's time.
    if (player && boost > 0 && msv_OverHitTime.get() == 0) {
        msv_OverHitTime.set(boost);
        msv_OverHitTimeMax.set(data.getForceOverhitModeMax());
        msv_OverHit.set(0);
        if (BattleHud* ui = BattleHud::get()) ui->cmd_Overhit2X_On();
        playOverhitStart(UnitManager::getInstance() ? UnitManager::getInstance()->mPrefab_OverhitEffect : "", "OVERHIT2XON");
        calcAbility();
        msv_OverHitMax.set(overhitChargeNeeded());
        showOverhitEffects(true);
    }
    // An opponent gathers no charge, since addOverhitGauge turns away all but the player, so this
    // timer starts its 2x. After firing it stays at or below 0, which prevents a second start
    // until the end of the mode draws a new wait.
    if (isOtherPlayer() && data.m_GameMode == GAMEMODE_PVP && mf_OtherPlayerOverhitForce > 0) {
        mf_OtherPlayerOverhitForce -= dt;
        if (mf_OtherPlayerOverhitForce <= 0) setOverhit2X();
    }

    updateIndicate();

    // Scheduled shots follow scaled time: a paused battle fires none. A shot may schedule more,
    // so only the entries there at the start of the pass take part.
    size_t count = mlst_Attack.size();
    for (size_t i = 0; i < count; ++i) mlst_Attack[i].mf_DelayTime -= dt;
    // The test is strictly below 0: a shot with delay 0 fires in the first frame in which time
    // moves, and stays queued while deltaTime is 0.
    for (size_t i = 0; i < count; ++i)
        if (mlst_Attack[i].mf_DelayTime < 0) mlst_Attack[i].attack(*this);
    // Closes the gaps left by fired shots, in order. Entries from index count on were added during
    // this pass and are kept whatever their delay.
    size_t kept = 0;
    for (size_t i = 0; i < mlst_Attack.size(); ++i)
        if (i >= count || mlst_Attack[i].mf_DelayTime >= 0) mlst_Attack[kept++] = mlst_Attack[i];
    mlst_Attack.resize(kept);

    // Counts the afterglow that setEngineOff began; the flames go out when it reaches 0.
    if (mf_EngineTime > 0 && !mbln_Engine) {
        mf_EngineTime -= engine::Time::fixedDeltaTime();
        if (mf_EngineTime <= 0) {
            mf_EngineTime = 0;
            setEngineOffDo();
        }
    }
}

// --- Overhit and items ------------------------------------------------------------------------

void Unit::addOverhitGauge() {
    // Charge is not gathered while 2x runs or the forced boost is active. Otherwise each call adds
    // one, and the call that fills the gauge starts 2x at once.
    if (!isPlayer() || msv_OverHitTime.get() != 0 || GameData::getInstance().getForceOverhitMode() > 0) return;
    msv_OverHit.add(1);
    if (msv_OverHit.get() >= msv_OverHitMax.get()) setOverhit2X();
}

// Reached from a full gauge for the player and from the timer in update for a PVP opponent; the
// HUD, sound and tutorial are for the player.
void Unit::setOverhit2X() {
    float length = float(getArtefactValue(ARTEFACTTYPE_OVERHIT2X_TIME_UP));
    msv_OverHitTime.set(length);
    msv_OverHitTimeMax.set(length);
    msv_OverHit.set(0);
    if (isPlayer()) {
        if (BattleHud* ui = BattleHud::get()) ui->cmd_Overhit2X_On();
        playOverhitStart(UnitManager::getInstance() ? UnitManager::getInstance()->mPrefab_OverhitEffect : "", "OVERHIT2XON");
        if (SceneGame* scene = SceneGame::getInstance()) scene->cmd_Tutorial_Show(TUTORIALTYPE_OVERHIT);
    }
    calcAbility();
    msv_OverHitMax.set(overhitChargeNeeded());
    showOverhitEffects(true);
}

void Unit::playOverhitStart(const std::string& effect, const char* sound) {
    if (*sound) playEffect(sound);
    SceneGame* scene = SceneGame::getInstance();
    GameObject* player = scene ? scene->getPlayerUnit() : nullptr;
    UnitManager* units = UnitManager::getInstance();
    if (player && units && !effect.empty()) units->makeEffect(effect, player->position());
}

void Unit::doUseItem_Overhit() {
    if (msv_OverHit5xTime.get() != 0) return;  // a running 5x mode is not extended
    float length = float(getArtefactValue(ARTEFACTTYPE_OVERHIT5X_TIME_UP));
    msv_OverHit5xTime.set(length);
    msv_OverHit5xTimeMax.set(length);
    if (isPlayer())
        if (BattleHud* ui = BattleHud::get()) ui->cmd_Overhit5X_On();
    calcAbility();
    playOverhitStart(UnitManager::getInstance() ? UnitManager::getInstance()->mPrefab_Overhit5xEffect : "",
                     isPlayer() ? "OVERHIT5XON" : "");
    showOverhitEffects(true);
}

void Unit::showOverhitEffects(bool show) {
    for (const auto& h : mlst_SubBlocks) {
        GameObject* block = h.get();
        // Inactive blocks are passed over, so no flame is switched on a block already out of play.
        if (!block || !block->activeSelf()) continue;
        if (GameObject* effect = block->find("Effect_Overhit")) effect->setActive(show);
    }
}

// Queues 64 shots, 8 rings of 8, around the place where the base stands now; the rings do not
// follow it if it moves. Ring r has radius r + 1, is turned by r times fTurnPerRing and waits r
// times fDelayPerRing. For the electro item, ring 2 has radius 3, is turned 30 degrees and fires
// after 0.8 seconds.
void Unit::scheduleRings(const CannonInfo* row, int nAddDamage, float fTurnPerRing, float fDelayPerRing) {
    Vec2 origin = gameObject()->position();
    for (int r = 0; r < 8; ++r) {
        Vec2 v = Vec2{float(r + 1), 0}.rotated(float(r) * fTurnPerRing);
        for (int k = 0; k < 8; ++k) {
            v = v.rotated(45);
            Unit_Attack shot;
            shot.mp_CannonInfo = row;
            shot.mvec_Position = origin + v;
            shot.mf_DelayTime = float(r) * fDelayPerRing;
            shot.msv_AddDamage.set(nAddDamage);
            mlst_Attack.push_back(shot);
        }
    }
}

void Unit::doUseItem_Bomb() {
    const CannonInfo* row = itemRow(1000);
    // The remodeling value is a percentage of the row's attack, cut down to a whole number: 25
    // percent of 50 is 12.5 and adds 12.
    int extra = row ? int(float(getRemodelingValue(REMODELINGTYPE_ITEM_BOMBPOWER)) * 0.01f * float(row->mn_AttackValue)) : 0;
    scheduleRings(row, extra, 0, 0.2f);
}

void Unit::doUseItem_Electro() {
    const CannonInfo* row = itemRow(1001);
    int extra =
        row ? int(float(getRemodelingValue(REMODELINGTYPE_ITEM_ELECTROPOWER)) * 0.01f * float(row->mn_AttackValue)) : 0;
    scheduleRings(row, extra, 15, 0.4f);
}

// --- Engines ----------------------------------------------------------------------------------

void Unit::setEngineOn() {
    if (mbln_Engine) return;
    // Cancels an afterglow still running, which would otherwise put the flames out after the
    // restart.
    mf_EngineTime = 0;
    mbln_Engine = true;
    // Per column of blocks (same local x), the rearmost one: the base faces its local +y.
    mlst_RearBlocks.clear();
    for (const auto& h : mlst_SubBlocks) {
        GameObject* block = h.get();
        if (!block || !block->activeSelf()) continue;
        // Columns are compared as whole thousandths, as exact float equality could split one.
        // Blocks at local (0.5, 1) and (0.5, -1) both get key 500, and the second wins with the
        // smaller y.
        const int key = int(block->localPosition().x * 1000);
        auto it = std::find_if(mlst_RearBlocks.begin(), mlst_RearBlocks.end(),
                               [key](const auto& entry) { return entry.first == key; });
        if (it == mlst_RearBlocks.end())
            mlst_RearBlocks.emplace_back(key, block);
        else if (block->localPosition().y < it->second->localPosition().y)
            it->second = block;
    }
    // Switched on column by column from the left: the order they join the frame in.
    std::sort(mlst_RearBlocks.begin(), mlst_RearBlocks.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, block] : mlst_RearBlocks)
        if (GameObject* engine = block->find("engine")) engine->setActive(true);
}

void Unit::setEngineOff() {
    // A repeated call must not restart the afterglow, or the flames would never go out under a
    // caller that asks each frame.
    if (!mbln_Engine) return;
    mbln_Engine = false;
    mf_EngineTime = kEngineAfterglow;
}

void Unit::setEngineOffDo() {
    // Goes through all blocks, not mlst_RearBlocks, so flames lit for an earlier arrangement go
    // out too.
    for (const auto& h : mlst_SubBlocks)
        if (GameObject* block = h.get())
            if (GameObject* engine = block->find("engine")) engine->setActive(false);
}

// --- Destruction -------------------------------------------------------------------

void Unit::checkDestroy() {
    // The score changes, drops and game over below must happen once, however often this is called.
    if (mbln_IsDead) return;
    // Any active child apart from "Rader" keeps the base alive, whether or not it is a block.
    for (GameObject* child : gameObject()->children())
        if (child->name() != "Rader" && child->activeSelf()) return;
    mbln_IsDead = true;

    GameData& data = GameData::getInstance();
    const bool pvp = data.m_GameMode == GAMEMODE_PVP;
    if (isPlayer()) {
        if (pvp) {
            // A lost base costs 20 points but never takes the score below zero: 15 becomes 0.
            data.mn_PVPScore.set(std::max(data.mn_PVPScore.get() - 20, 0));
            engine::invoke(gameObject(), "GameOverPVP", kGameOverDelay);
        } else {
            engine::invoke(gameObject(), "GameOver", kGameOverDelay);
        }
    } else if (isOtherPlayer()) {
        world().destroy(gameObject());
        if (UnitManager* units = UnitManager::getInstance()) units->countIntruderDestroyed();
        ItemManager& items = ItemManager::getInstance();
        const engine::Vec2 at = gameObject()->position();
        items.generate(at, ItemManager::kOptionCannon, 0);
        if (pvp) {
            // The upper bound is excluded, so this makes one or two extra drops, besides the
            // cannon drop above and the common one at the end.
            for (int i = engine::Random::range(1, 3); i > 0; --i) items.generate(at, -1, 0);
            data.mn_PVPScore.add(50);
            if (SceneGame* scene = SceneGame::getInstance()) scene->cmd_PVPScore_Refresh();
        } else {
            data.addKillMax(1);
            // Each intruder destroyed raises the gold bonus by 10 %, up to 1000 %.
            if (data.getGoldUp() < 1000) data.addGoldUp(10);
            // Needed when the bonus is not a multiple of 10: 995 passes the test, becomes 1005 and
            // is cut to 1000.
            if (data.getGoldUp() > 1000) data.setGoldUp(1000);
            if (BattleHud* ui = BattleHud::get()) ui->cmd_GoldUp_Refresh();
        }
        items.generate(at, -1, 0);
    }
}

// Reached 1.5 s after the player's base is gone.
void Unit::GameOver() {
    playEffect("VOICE_GAMEOVER");
    if (GameOverScreen* screen = GameOverScreen::get()) screen->open();
    if (SceneGame* scene = SceneGame::getInstance()) scene->cmd_Tutorial_Show(TUTORIALTYPE_GAMEOVER);
}

void Unit::GameOverPVP() {
    playEffect("VOICE_GAMEOVER");
    // A PVP match ends through the scene instead of opening the game over screen.
    if (SceneGame* scene = SceneGame::getInstance()) scene->cmd_PVPFinish();
}

void Unit::Rader_Find(GameObject* obj) {
    // A base without a Unit_AI ignores the object.
    if (auto* ai = gameObject()->getComponent<Unit_AI>()) ai->setPursuitTargetIn(obj);
}

void Unit::Rader_Exit(GameObject* obj) {
    if (auto* ai = gameObject()->getComponent<Unit_AI>()) ai->setPursuitTargetOut(obj);
}

void Unit::AI_Active(bool value) {
    if (auto* ai = gameObject()->getComponent<Unit_AI>()) ai->mbln_Active = value;
    // Switching the AI off also stops the engines, by way of their afterglow; switching it on
    // leaves them as they are.
    if (!value) setEngineOff();
}

void Unit::AI_Hold(float fTime) {
    // Replaces the hold time still left instead of adding to it.
    if (auto* ai = gameObject()->getComponent<Unit_AI>()) ai->mf_HoldTime = fTime;
}
