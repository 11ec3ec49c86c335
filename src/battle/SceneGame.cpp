/*
 * Runs the battle scene from setup to exit. awake sets the timers, start fills the number pools,
 * makes the enemies and shows the interface of the current mode, and update then works through the
 * frame in a fixed order. Pausing is settled before steering, because steering reads mbln_Pause.
 * The player's base is held in three handles that setPlayerUnit fills together and that steering
 * and the commands read. Buttons, the server and other screens reach the scene by command name
 * through the map that commands returns.
 */
#include "battle/SceneGame.h"

#include "battle/Damage.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/FollowCamera.h"
#include "battle/Gold.h"
#include "battle/Item.h"
#include "battle/ItemManager.h"
#include "battle/PauseSource.h"
#include "battle/PlayerIndicate.h"
#include "battle/TavMath.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/window/Input.h"
#include "net/TavAnalytics.h"
#include "net/NetworkManager.h"
#include "progression/CannonManager.h"
#include "progression/StarManager.h"
#include "core/Popups.h"
#include "battle/BattleAds.h"
#include "battle/BattleHud.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"
#include "util/TavText.h"

using engine::GameObject;
using engine::Time;
using engine::Vec2;

namespace {
void playBGM(std::string_view name) {
    if (SoundManager* sound = SoundManager::getInstance()) sound->PlayBGM(name);
}
}  // namespace

// The boss timer counts down and so starts full, which puts the first boss 180 s away. The repair
// and recall timers count up and start at 0, so neither is charged when the battle begins.
void SceneGame::awake() {
    Time::setSleepTimeout(Time::kSleepNever);
    pInstance = this;
    msv_BossTimeMax.set(180);
    msv_BossTime.set(180);
    msv_BossWaitTimeMax.set(30);
    msv_FixTimeMax.set(300);
    msv_RecallTimeMax.set(30);
    msv_FixTime.set(0);
    msv_RecallTime.set(0);
}


void SceneGame::onApplicationQuit() { GameData::getInstance().save(); }

// The pointer is cleared only if it still names this scene. If another SceneGame has already
// registered itself in awake, its registration survives this teardown.
void SceneGame::onDestroy() {
    if (pInstance == this) pInstance = nullptr;
}

const engine::CommandMap* SceneGame::commands() const {
    // Built once and shared by every instance. The names are matched as text, so renaming one
    // means changing its senders too: cmd_PVPFinish, for example, passes "cmd_PVPFinishComplete"
    // as a string, and the compiler would not notice a mismatch.
    static const engine::CommandMap map = engine::CommandMap::of<SceneGame>({
        {"cmd_Player_Remove", &SceneGame::cmd_Player_Remove},
        {"cmd_Player_Make", &SceneGame::cmd_Player_Make},
        {"cmd_Refresh_PlayerUnit", &SceneGame::cmd_Refresh_PlayerUnit},
        {"cmd_Player_Clear", &SceneGame::cmd_Player_Clear},
        {"cmd_Enemy_Make", &SceneGame::cmd_Enemy_Make},
        {"cmd_PVPFinish", &SceneGame::cmd_PVPFinish},
        {"cmd_PVPFinishComplete", &SceneGame::cmd_PVPFinishComplete},
        {"cmd_DailyItemComplete", &SceneGame::cmd_DailyItemComplete},
        {"cmd_Enemy_Clear", &SceneGame::cmd_Enemy_Clear},
        {"cmd_UseItem_Bomb", &SceneGame::cmd_UseItem_Bomb},
        {"cmd_UseItem_Electro", &SceneGame::cmd_UseItem_Electro},
        {"cmd_UseItem_Overhit", &SceneGame::cmd_UseItem_Overhit},
        {"cmd_PVPScore_Refresh", &SceneGame::cmd_PVPScore_Refresh},
        {"cmd_PVPFinishFail", &SceneGame::cmd_PVPFinishFail},
        {"cmd_NomoreOptionWaning", &SceneGame::cmd_NomoreOptionWaning},
        {"cmd_Exit", &SceneGame::cmd_Exit},
        {"cmd_Tutorial_Show", &SceneGame::cmd_Tutorial_ShowNamed},
        {"cmd_Fix", &SceneGame::cmd_Fix},
        {"cmd_Fix_Cash", &SceneGame::cmd_Fix_Cash},
        {"cmd_FixDo", &SceneGame::cmd_FixDo},
        {"cmd_FixFail", &SceneGame::cmd_FixFail},
        {"cmd_Recall", &SceneGame::cmd_Recall},
        {"cmd_Recall_Cash", &SceneGame::cmd_Recall_Cash},
        {"cmd_RecallDo", &SceneGame::cmd_RecallDo},
        {"cmd_RecallFail", &SceneGame::cmd_RecallFail},
        {"cmd_Resume_Normal", &SceneGame::cmd_Resume_Normal},
        {"cmd_Resume_Login_Complete", &SceneGame::cmd_Resume_Login_Complete},
        {"cmd_Resume_Login_Fail", &SceneGame::cmd_Resume_Login_Fail},
        {"cmd_Resume_Normal_Complete", &SceneGame::cmd_Resume_Normal_Complete},
        {"cmd_Resume_Normal_Fail", &SceneGame::cmd_Resume_Normal_Fail},
        {"cmd_Resume_TocGame", &SceneGame::cmd_Resume_TocGame},
        {"cmd_AutoPlay", &SceneGame::cmd_AutoPlay},
        {"cmd_OtherPlayerReceive_Success", &SceneGame::cmd_OtherPlayerReceive_Success},
        {"cmd_OtherPlayerReceive_Fail", &SceneGame::cmd_OtherPlayerReceive_Fail},
        {"cmd_OtherPlayerReset", &SceneGame::cmd_OtherPlayerReset},
    });
    return &map;
}

// Makes kNumberPoolSize copies under mtrans_Damages and hands them over as free. An unregistered
// prefab leaves the pool empty, and getObject then returns nullptr, so users of the numbers must
// allow for that. Each Damage keeps a raw pointer to its pool, so the pool must not move or go
// while the numbers live.
void SceneGame::primePool(ObjectPooler& pool, const std::string& prefab) {
    if (!engine::Templates::has(prefab)) return;
    for (int i = 0; i < kNumberPoolSize; ++i)
        if (GameObject* number = engine::instantiate(prefab, {}, 0, mtrans_Damages)) {
            if (auto* damage = number->getComponent<Damage>()) damage->Pooler = &pool;
            pool.Ready(number);
        }
}

void SceneGame::start() {
    setBossMode(BOSSMODE_REGEN);
    primePool(mPooler_Damage, mPrefab_Damage);
    primePool(mPooler_DamageCritial, mPrefab_CriticalDamage);
    primePool(mPooler_DamageDeath, mPrefab_Death);
    Time::setTargetFrameRate(30);

    cmd_Enemy_Make();
    ItemManager::getInstance().checkDailyItem();
    BattleHud* ui = BattleHud::get();
    if (ui) {
        ui->refresh_Gold();
        ui->refresh_Cash();
        ui->refresh_Exp();
        ui->cmd_RefreshCounter();
        ui->cmd_Refresh_DailyReward();
    }
    if (BattleAds* ads = BattleAds::get()) {
        ads->initialize_VideoAds();
        ads->Initialize_Banner();
        ads->Show_Banner();
    }

    GameData& data = GameData::getInstance();
    // The battle starts as running. If a screen is already open by the first frame, Update_Pause
    // sees the difference between this flag and the screens and stops time then.
    mbln_Pause = false;
    data.applyCurrentSpeed();
    if (ui) ui->cmd_GoldUp_Refresh();
    playBGM("INGAME");
    cmd_Tutorial_Show(TUTORIALTYPE_BEGIN);
    mf_OtherPlayerRegen = 60;  // in the normal mode no intruder comes in the first minute

    // Both lists are switched off before one is switched on, so an object listed for both modes
    // still ends up visible.
    for (auto* list : {&mp_UIGameMode_Normal, &mp_UIGameMode_PVP})
        for (const auto& h : *list)
            if (GameObject* o = h.get()) o->setActive(false);
    if (data.m_GameMode == GAMEMODE_NORMAL) {
        for (const auto& h : mp_UIGameMode_Normal)
            if (GameObject* o = h.get()) o->setActive(true);
    } else {
        for (const auto& h : mp_UIGameMode_PVP)
            if (GameObject* o = h.get()) o->setActive(true);
        cmd_PVPScore_Refresh();
    }
    // The comparison is strict: the package is first offered at a save count of 6.
    if (ui && data.getSaveCnt() > 5) ui->showUI("UI_EventPackage");
}

// --- Frame ------------------------------------------------------------------------------------

void SceneGame::update() {
    // Update_Pause must come before Update_Steering: a menu that has just opened then stops the
    // steering in the same frame instead of one frame later.
    Update_ResumeFailed();
    Update_Pause();
    Update_Steering();
    BattleHud* ui = BattleHud::get();
    if (engine::Input::backKeyReleased() && ui) ui->doBattleBackKey(gameObject());
    if (ui)
        if (Unit* player = getPlayer()) ui->cmd_Overhit_Refresh(*player);
    Update_OtherPlayer();
    Update_Boss();
    Update_FixTime();
    Update_RecallTime();
    GameData::getInstance().Update();
    if (ui) {
        // The gold display is left alone while time stands still, but the added-gold counter below
        // is refreshed even then.
        if (Time::timeScale() > 0) ui->refresh_Gold();
        ui->cmd_RefreshCounter_AddGold();
    }
}

// Acts only when the wanted state differs from mbln_Pause, so the music and the banner change once
// per opening or closing and not every frame. A popup holds the battle even with no screen open,
// and without a source nothing does. When one screen replaces another within a frame, the battle
// simply stays held.
void SceneGame::Update_Pause() {
    const PauseSource* source = PauseSource::get();
    bool open = source && (source->showUICount() > 0 || source->isPopupShown());
    if (mbln_Pause && !open) {
        mbln_Pause = false;
        GameData::getInstance().applyCurrentSpeed();
        playBGM("INGAME");
        if (BattleAds* ads = BattleAds::get()) ads->Show_Banner();
    } else if (!mbln_Pause && open) {
        mbln_Pause = true;
        Time::setTimeScale(0);
        playBGM("MENU");
        if (BattleAds* ads = BattleAds::get()) ads->Hide_Banner();
    }
}

// Turns this frame's input into one turn and push of the base. A held pointer wins over keys and
// stick, but it needs a camera to become a world point; without one, or with mbln_TouchEnable off,
// the keys and stick still work. With no input, or while paused, the engines go out.
void SceneGame::Update_Steering() {
    Unit* player = m_PlayerUnit.get();
    if (!player) return;
    engine::Camera* camera = mp_MainCamera ? mp_MainCamera->getComponent<engine::Camera>() : nullptr;
    if (!camera) camera = engine::Camera::main();
    // The held pointer steers; without it the keys or a stick do, towards a point ahead in their direction.
    const bool touch = engine::Input::pointerHeld() && mbln_TouchEnable && camera;
    const Vec2 steering = engine::Input::steering();
    if (mbln_Pause || (!touch && steering.x == 0 && steering.y == 0)) {
        player->setEngineOff();
        return;
    }
    if (!touch) {
        // Only the direction of the target matters to PlayerControl_Move, so a half-tilted stick
        // pushes as hard as a full one. A base at (2, 3) with steering (1, 0) aims at (7, 3).
        PlayerControl_Move(mp_PlayerUnit->position() + steering * kSteeringReach);
        if (GameData::getInstance().getAutoPlayDo() == 1) player->AI_Hold(1.0f);
        player->setEngineOn();
        return;
    }
    Vec2 pos = camera->screenToWorldPoint(engine::Input::pointerPosition());
    // The camera looks straight down the field: its ray through the finger meets what lies under it.
    engine::Collider* tapped = engine::PhysicsWorld::of(world()).overlapPoint(pos, engine::maskOf(engine::Layer::ITEM));
    // While the finger is down this restarts the pulse every frame, so the marker stays at the
    // start of its pulse. Once the finger lifts, the pulse runs its 0.5 s and the marker hides
    // itself.
    if (GameObject* marker = mp_PlayerIndicate.get()) {
        marker->setPosition(pos);
        if (auto* indicate = marker->getComponent<PlayerIndicate>()) indicate->set();
    }
    PlayerControl_Move(pos);
    // A tapped item is collected wherever it lies.
    if (Item* item = tapped ? tapped->gameObject()->getComponent<Item>() : nullptr) item->EatItem(player);
    // A touch overrides automatic play for a second.
    if (GameData::getInstance().getAutoPlayDo() == 1) player->AI_Hold(1.0f);
    player->setEngineOn();
}

// The three handles must change together: steering looks at the Unit, while PlayerControl_Move
// also needs the object and its body. Passing nullptr clears them all and leaves the camera
// without a target.
void SceneGame::setPlayerUnit(GameObject* unit) {
    mp_PlayerUnit = unit;
    m_PlayerUnit = unit ? unit->getComponent<Unit>() : nullptr;
    mp_PlayerRigidBody = unit ? unit->getComponent<engine::Rigidbody>() : nullptr;
    if (FollowCamera* follow = mp_FollowCamera.get()) follow->trans_target = unit;
    if (Unit* player = m_PlayerUnit.get()) player->calcAbility();
}

void SceneGame::PlayerControl_Move(Vec2 pos) {
    GameObject* base = mp_PlayerUnit.get();
    Unit* unit = m_PlayerUnit.get();
    if (!base || !unit) return;
    // The base's front is its local +y, hence the 90 degrees taken off. For an angle of 0 the
    // rotation is -90, and a push of (0, 10) turned by -90 becomes (10, 0), so the base is driven
    // the way it faces.
    float angle = TavMath::getAngle(base->position(), pos) - 90;
    base->setRotation(angle);
    // The push follows the game speed: a time scale of 2 doubles it. It is given once per call and
    // not scaled by the frame time, so changing the frame rate set in start would also change how
    // strongly the base accelerates.
    Vec2 push = Vec2{0, unit->getAbilityMoveSpeed()}.rotated(angle) * Time::timeScale();
    if (Time::timeScale() > 0)
        if (engine::Rigidbody* body = mp_PlayerRigidBody.get()) body->addForce(push, engine::ForceMode::Impulse);
}

// --- Boss -------------------------------------------------------------------------------------

void SceneGame::Update_Boss() {
    if (GameData::getInstance().m_GameMode != GAMEMODE_NORMAL) return;
    // Scaled time is used, so the countdown stands still while a menu is open. Stopping at 0 keeps
    // the gauge's fill from passing 1.
    msv_BossTime.set(std::max(msv_BossTime.get() - Time::deltaTime(), 0.0f));
    BattleHud* ui = BattleHud::get();
    if (m_BossMode == BOSSMODE_REGEN) {
        if (ui) {
            float max = msv_BossTimeMax.get(), left = msv_BossTime.get();
            // The fill is the share of the wait already over: with 45 s left of 180 it is (180 -
            // 45) / 180 = 0.75.
            ui->cmd_BossGauge_Generate_Set(GameData::getInstance().getBossLevel() + 1, left, int(max), (max - left) / max);
        }
        if (msv_BossTime.get() <= 0) setBossMode(BOSSMODE_WAIT);
    } else if (m_BossMode == BOSSMODE_WAIT) {
        if (ui) ui->cmd_BossGauge_Remain_Set(msv_BossTime.get(), int(msv_BossWaitTimeMax.get()));
        // Time running out makes the boss escape. The call changes m_BossMode, which is why the
        // next check tests the mode again before looking at the boss.
        if (msv_BossTime.get() <= 0) setBossMode(BOSSMODE_REGEN);
        // Killed (or never made): the next one is 180 s away.
        if (m_BossMode == BOSSMODE_WAIT && !mp_Boss.activeAlive()) setBossMode(BOSSMODE_REGEN);
    }
}

// Works only on a real change of mode; asking for the mode already in force leaves the boss and
// the timer untouched. Each change also reloads msv_BossTime, with 30 s for the fight or 180 s for
// the next wait, so the one timer serves both modes.
void SceneGame::setBossMode(BOSSMODE mode) {
    BattleHud* ui = BattleHud::get();
    if (mode == BOSSMODE_WAIT && m_BossMode != BOSSMODE_WAIT) {
        if (EnemyManager* enemies = EnemyManager::getInstance()) mp_Boss = enemies->MakeBoss();
        TavAnalytics::getInstance().EventHit("GAME", "MAKE_BOSS");
        m_BossMode = BOSSMODE_WAIT;
        msv_BossTime.set(msv_BossWaitTimeMax.get());
        if (ui) ui->cmd_BossMode_Message(true);
        cmd_Tutorial_Show(TUTORIALTYPE_BOSSMONSTER);
    } else if (mode == BOSSMODE_REGEN && m_BossMode == BOSSMODE_WAIT) {
        // A boss still on the field escapes, without reward.
        if (GameObject* boss = mp_Boss.get(); boss && boss->activeInHierarchy()) {
            // An Enemy leaves through addEnemyPooler, after its indicator is removed and its
            // destroy effect set. Only an object without that component is just switched off. A
            // boss already killed is gone or inactive and skips this whole step.
            if (Enemy* enemy = boss->getComponent<Enemy>()) {
                enemy->removeBossIndicate();
                enemy->setDestroyEffect(true);
                enemy->addEnemyPooler();
            } else {
                boss->setActive(false);
            }
        }
        mp_Boss.reset();
        m_BossMode = BOSSMODE_REGEN;
        msv_BossTime.set(msv_BossTimeMax.get());
        if (ui) ui->cmd_BossMode_Message(false);
    }
}

// --- Gauges -----------------------------------------------------------------------------------

void SceneGame::Update_FixTime() {
    // Counts up to the 300 s maximum in scaled time, in both game modes. The sprite shows what is
    // still missing: after 75 s the fill is 1 - 75 / 300 = 0.75, and it reaches 0 when the repair
    // is charged.
    msv_FixTime.set(std::min(msv_FixTime.get() + Time::deltaTime(), msv_FixTimeMax.get()));
    if (engine::UISprite* gauge = mp_FixGauge.get()) gauge->setFillAmount(1 - msv_FixTime.get() / msv_FixTimeMax.get());
}

void SceneGame::Update_RecallTime() {
    // Same reckoning as the repair gauge, over 30 s: after 6 s the fill is 1 - 6 / 30 = 0.8.
    msv_RecallTime.set(std::min(msv_RecallTime.get() + Time::deltaTime(), msv_RecallTimeMax.get()));
    if (engine::UISprite* gauge = mp_RecallGauge.get())
        gauge->setFillAmount(1 - msv_RecallTime.get() / msv_RecallTimeMax.get());
}

// --- Commands ---------------------------------------------------------------------------------

void SceneGame::addGold(uint64_t amount) { GameData::getInstance().addGold(amount); }

void SceneGame::addGold(uint64_t amount, engine::Vec2 pos) {
    // The gold is credited before any label is looked for, so a missing prefab costs the player
    // only the floating text.
    addGold(amount);
    // A label that has finished rising floats again: kills come many a second in a crowded field.
    GameObject* label = mPooler_Gold.getObject();
    if (label) {
        label->setPosition(pos);
    } else {
        // Reached only when no label is free, so the pool grows to the largest number of amounts
        // that were floating at once. addList records the new label as in use; it becomes free
        // when it is completed through the pool handed to show.
        label = engine::instantiate(mPrefab_Gold, pos);
        if (!label) return;
        mPooler_Gold.addList(label);
    }
    if (auto* gold = label->getComponent<Gold>()) gold->show(std::to_string(amount), &mPooler_Gold);
}

void SceneGame::cmd_Player_Remove() {
    if (UnitManager* units = UnitManager::getInstance()) units->clear_Bullet();
    if (GameObject* base = mp_PlayerUnit.get()) world().destroy(base);
    // The handles are dropped at once and do not wait for the object's teardown, so getPlayer
    // returns nullptr for the rest of this frame too.
    mp_PlayerUnit.reset();
    m_PlayerUnit.reset();
    mp_PlayerRigidBody.reset();
}

// The side, the layout and apply come before setPlayerUnit, so the abilities it calculates are
// those of the finished base. An earlier base is not removed here, only replaced in the handles;
// cmd_Player_Remove does the removing. If no Unit can be made, the current player stays as it is.
void SceneGame::cmd_Player_Make() {
    UnitManager* units = UnitManager::getInstance();
    GameObject* base = units ? units->MakeUnit() : engine::instantiate("Unit");
    Unit* unit = base ? base->getComponent<Unit>() : nullptr;
    if (!unit) return;
    unit->setSide(UNITSIDE_PLAYER);
    unit->makeString(CannonManager::getInstance().getMakeString());
    unit->apply();
    base->setTag("Player");
    setPlayerUnit(base);
    unit->AI_Active(GameData::getInstance().getAutoPlayDo() == 1);
}

void SceneGame::cmd_AutoPlay(const std::string& blnValue) {
    if (Unit* player = getPlayer()) player->AI_Active(blnValue == "1");
}

void SceneGame::cmd_Refresh_PlayerUnit() {
    Unit* unit = getPlayer();
    if (!unit) return;
    // The order matters: the state is saved while the old blocks exist, and loaded only after
    // makeString has built the new ones. Clearing first would leave no damage to carry over.
    unit->setUnitSave();
    unit->clearBlock();
    unit->makeString(CannonManager::getInstance().getMakeString());
    unit->setUnitLoad();
    unit->apply();
}

void SceneGame::cmd_Player_Clear() {
    // Takes every base under mList_Units without looking at its side.
    if (UnitManager* units = UnitManager::getInstance(); units && units->mList_Units)
        for (GameObject* base : units->mList_Units->children()) world().destroy(base);
}

void SceneGame::cmd_Enemy_Make() {
    // The intruder schedule is reset in both modes; only the normal mode then gets its enemies.
    cmd_OtherPlayerReset();
    if (GameData::getInstance().m_GameMode == GAMEMODE_NORMAL)
        if (EnemyManager* enemies = EnemyManager::getInstance()) enemies->makeStart();
}

void SceneGame::cmd_Enemy_Clear() {
    mPooler_Damage.reset();
    mPooler_DamageCritial.reset();
    mPooler_DamageDeath.reset();
    // Players fetched but not yet spawned are dropped as well, so they do not come into the next
    // fight.
    mlst_OtherUserInfo.clear();
    if (EnemyManager* enemies = EnemyManager::getInstance()) enemies->clear();
    if (UnitManager* units = UnitManager::getInstance()) units->clear();
    if (mtrans_Items)
        for (GameObject* item : mtrans_Items->children()) world().destroy(item);
}

void SceneGame::cmd_UseItem_Bomb() {
    // Like the other two item commands, this does nothing when there is no player base.
    if (Unit* player = getPlayer()) player->doUseItem_Bomb();
}
void SceneGame::cmd_UseItem_Electro() {
    if (Unit* player = getPlayer()) player->doUseItem_Electro();
}
void SceneGame::cmd_UseItem_Overhit() {
    if (Unit* player = getPlayer()) player->doUseItem_Overhit();
}

void SceneGame::cmd_PVPScore_Refresh() {
    if (engine::UILabel* label = mUI_PVPScore.get()) {
        std::string text = TavLocal::get("{0:n0}점");
        // The placeholder is filled in by hand, and 6 is the length of "{0:n0}". A translation
        // without it is shown unchanged, without the score.
        if (size_t at = text.find("{0:n0}"); at != std::string::npos)
            text.replace(at, 6, TavText::getIntToString(GameData::getInstance().mn_PVPScore.get()));
        label->setText(text);
    }
}

// The answer comes back later as one of the two named commands: success opens the result screen,
// failure loads the lobby. Without a network manager nothing is sent and neither follows.
void SceneGame::cmd_PVPFinish() {
    if (NetworkManager* net = NetworkManager::getInstance())
        net->send_PVPFinish(gameObject(), "cmd_PVPFinishComplete", "cmd_PVPFinishFail");
}

void SceneGame::cmd_PVPFinishComplete() {
    if (BattleHud* ui = BattleHud::get()) ui->showUI("UI_GameOverPVP");
}

void SceneGame::cmd_DailyItemComplete() {
    if (Popups* popups = Popups::get())
        popups->show(POPUPTYPE_OK, TavLocal::get("정액제"), TavLocal::get("정액제 일일 지급이 완료 되었습니다."), nullptr, "", "");
}

void SceneGame::cmd_PVPFinishFail() { engine::SceneManager::load("SceneLobby"); }

void SceneGame::cmd_NomoreOptionWaning() { GameData::getInstance().setNomoreOptionWaning(true); }

void SceneGame::cmd_Exit() {
    // The notifications are set before quitting is asked for. The save is not made here:
    // onApplicationQuit does it.
    StarManager::getInstance().setLocalPush();
    engine::Application::quit();
}

// Commands carry text, so the number goes out in decimal: a type of 3 is sent as "3", the same
// form cmd_Tutorial_ShowNamed passes on.
void SceneGame::cmd_Tutorial_Show(int type) { engine::sendCommand(mp_Tutorial, "cmd_Show", std::to_string(type)); }

void SceneGame::cmd_Tutorial_ShowNamed(const std::string& type) { engine::sendCommand(mp_Tutorial, "cmd_Show", type); }
