#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/FollowCamera.h"
#include "battle/ItemPrefabs.h"
#include "battle/ObjectPooler.h"
#include "battle/OtherUserInfo.h"
#include "battle/Unit.h"
#include "core/SVFloat.h"
#include "engine/Commands.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

enum BOSSMODE : int32_t { BOSSMODE_REGEN = 0, BOSSMODE_WAIT = 1 };
enum RESUMEMODE : int32_t { RESUMEMODE_NORMAL = 0, RESUMEMODE_TOCGAME = 1, RESUMEMODE_VIDEOAD = 2 };

// The controller of the battle scene: it owns the floating-number pools, runs the battle's frame in
// a fixed order, counts the boss timer and the two spendable gauges, and holds the battle (time
// scale 0) exactly while a screen or popup is open.
class SceneGame : public engine::Component {
public:
    static constexpr int kNumberPoolSize = 100;
    // How far ahead of the base the keys and the stick aim it, in world units: far enough that the base
    // never reaches the point it steers to within a frame.
    static constexpr float kSteeringReach = 5.0f;

    static SceneGame* getInstance() { return pInstance; }

    bool mbln_TouchEnable = true;
    engine::Handle<engine::GameObject> mp_MainCamera;
    engine::Handle<FollowCamera> mp_FollowCamera;
    engine::GameObject* mtrans_Bullets = nullptr;
    engine::GameObject* mtrans_Damages = nullptr;
    engine::GameObject* mtrans_Items = nullptr;
    std::string mPrefab_Damage = "Damage";
    std::string mPrefab_CriticalDamage = "CriticalDamage";
    std::string mPrefab_Death = "DeathDamage";
    std::string mPrefab_Gold = "Gold";
    engine::Handle<engine::GameObject> mp_ItemMagnetic;
    engine::Handle<engine::UISprite> mp_FixGauge, mp_RecallGauge;
    engine::Handle<engine::GameObject> mp_PlayerIndicate;
    engine::Handle<engine::GameObject> mp_PlayerUnit;
    engine::Handle<Unit> m_PlayerUnit;
    engine::Handle<engine::Rigidbody> mp_PlayerRigidBody;
    bool mbln_Pause = false;
    // Intruder schedule: players fetched and not yet spawned (used from the end), those spawned since
    // the list was last refilled, the fetch in flight, the timer and the cap on intruders at once.
    std::vector<OtherUserInfo> mlst_OtherUserInfo;
    std::vector<int64_t> mlst_RegenUserIndex;
    bool blnRequestOtherPlayer = false;
    float mf_OtherPlayerRegen = 0;
    int mn_RegenCount = 0;
    int mn_RegenMax = 1;
    ObjectPooler mPooler_Damage, mPooler_DamageCritial, mPooler_DamageDeath;
    ObjectPooler mPooler_Gold;  // the floating gold amounts of kills, made as the battle needs them
    // Pickups by picture number, made as the battle needs them; a collected or faded one is parked.
    ObjectPooler mPooler_Items[ItemPrefabs::kCount];
    RESUMEMODE m_ResumeMode = RESUMEMODE_NORMAL;
    BOSSMODE m_BossMode = BOSSMODE_REGEN;
    SVFloat msv_BossTimeMax = 180.0f, msv_BossWaitTimeMax = 30.0f, msv_BossTime = 180.0f;
    engine::Handle<engine::GameObject> mp_Boss;
    engine::Handle<engine::GameObject> mp_Tutorial;  // the tutorial overlay; it answers "cmd_Show"
    SVFloat msv_FixTimeMax = 300.0f, msv_FixTime = 0.0f;
    SVFloat msv_RecallTimeMax = 30.0f, msv_RecallTime = 0.0f;
    engine::Handle<engine::UILabel> mUI_PVPScore;
    std::vector<engine::Handle<engine::GameObject>> mp_UIGameMode_Normal, mp_UIGameMode_PVP;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    // Leaving the battle for the background, or quitting, saves the player's state first.
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    const engine::CommandMap* commands() const override;

    engine::GameObject* getPlayerUnit() const { return mp_PlayerUnit.get(); }
    Unit* getPlayer() const { return m_PlayerUnit.get(); }
    void addGold(uint64_t amount);
    // Credits the amount and shows it rising from a world point.
    void addGold(uint64_t amount, engine::Vec2 pos);
    engine::GameObject* getDamageObject() { return mPooler_Damage.getObject(); }
    engine::GameObject* getCriticalObject() { return mPooler_DamageCritial.getObject(); }
    engine::GameObject* getDeathObject() { return mPooler_DamageDeath.getObject(); }
    void setResumeMode(RESUMEMODE mode) { m_ResumeMode = mode; }

    // Makes `unit` the player's base: its object, Unit and body are kept and the camera follows it.
    void setPlayerUnit(engine::GameObject* unit);
    // Faces the base towards the world point and pushes it there once (nothing while paused).
    void PlayerControl_Move(engine::Vec2 pos);
    void setBossMode(BOSSMODE mode);

    // Intruders (SceneGame_OtherPlayer.cpp). `force` has no effect.
    void Update_OtherPlayer();
    void make_OtherPlayer(bool force);
    void cmd_OtherPlayerReceive_Success(const std::string& msg);
    void cmd_OtherPlayerReceive_Fail();
    void cmd_OtherPlayerReset();

    // The player's base from the current layout string, and its rebuild keeping block damage.
    void cmd_Player_Make();
    void cmd_Refresh_PlayerUnit();
    // "1" switches the player's automatic play on, anything else off.
    void cmd_AutoPlay(const std::string& blnValue);
    void cmd_Player_Remove();
    void cmd_Player_Clear();
    void cmd_Enemy_Make();
    // The end of a battle-mode fight: the server checks and records the score.
    void cmd_PVPFinish();
    void cmd_PVPFinishComplete();
    void cmd_DailyItemComplete();
    void cmd_Enemy_Clear();
    void cmd_UseItem_Bomb();
    void cmd_UseItem_Electro();
    void cmd_UseItem_Overhit();
    void cmd_PVPScore_Refresh();
    void cmd_PVPFinishFail();
    void cmd_NomoreOptionWaning();
    void cmd_Exit();
    // Offers the tutorial page of a TUTORIALTYPE: shown unless seen, queued while another is up.
    void cmd_Tutorial_Show(int type);

    // Repair and instant intrusion: free with a full gauge, else one gem paid through a server save.
    void cmd_Fix();
    void cmd_Fix_Cash();
    void cmd_FixDo();
    void cmd_FixFail();
    void cmd_Recall();
    void cmd_Recall_Cash();
    void cmd_RecallDo();
    void cmd_RecallFail();

    // Back from the background: log in again and synchronise the save before the battle goes on.
    void cmd_Resume_Normal();
    void cmd_Resume_Login_Complete();
    void cmd_Resume_Login_Fail();
    void cmd_Resume_Normal_Complete();
    void cmd_Resume_Normal_Fail();
    void cmd_Resume_TocGame();

private:
    // The named form, for buttons and answers: the type as decimal text.
    void cmd_Tutorial_ShowNamed(const std::string& type);
    void Update_Pause();
    // The finger steers the base: it turns to it, is pushed towards it and lights its engines.
    void Update_Steering();
    void Update_Boss();
    void Update_FixTime();
    void Update_RecallTime();
    void Update_ResumeFailed();
    bool mbln_ResumeFailed = false;  // the return from the background found no server
    void primePool(ObjectPooler& pool, const std::string& prefab);
    // The fetch of more players whose bases may intrude.
    void requestOtherPlayers();
    // An instant intrusion, already paid: the next fetched player comes in, or a fetch starts and the
    // payment waits on its answer.
    void recallNow(bool paidWithGem);
    // A fetch an instant intrusion waits on has answered: a payment that brought nobody comes back.
    void settleRecall(bool arrived);
    enum class RecallPayment { NONE, GAUGE, GEM };
    RecallPayment m_RecallWaiting = RecallPayment::NONE;
    // The next fetched player that makes a base comes in; false when the list ran out.
    bool spawnNextOtherPlayer();
    // An intruder from the entry, placed and announced; none (and nothing left behind) when its layout
    // builds no block.
    bool spawnOtherPlayer(const OtherUserInfo& info);

    static inline SceneGame* pInstance = nullptr;
};
