#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "battle/ObjectPooler.h"
#include "battle/BattleHud.h"
#include "battle/PauseSource.h"
#include "net/LoadingCover.h"
#include "engine/GameObject.h"

namespace engine {
class GameObject;
class UIGrid;
class UILabel;
class UIRoot;
class UISlider;
class UISprite;
class UITweener;
}  // namespace engine

class UI_Counter;
class Unit;
enum SHOPMODE : int;
class UnitItemAbility;

// The scene's screens, head-up texts and gauges, badges and back-key list. Every panel exists from the
// scene's start, inactive, and is shown and hidden by its object name; the battle pauses while any panel is
// in the shown list. The manager of the scene made last is the one getInstance reaches.
class UIManager : public engine::Component, public PauseSource, public BattleHud, public LoadingCover {
public:
    static constexpr int kCounterCount = 14;
    enum Counter {
        COUNTER_BOMB = 0,
        COUNTER_ELECTRO = 1,
        COUNTER_OVERHIT = 2,
        COUNTER_INGAME_UPGRADE = 3,
        COUNTER_LEVELUP = 4,
        COUNTER_CANNON_MAIN = 5,
        COUNTER_CANNON_OPTION = 6,
        COUNTER_CANNON_REMODELING = 7,
        COUNTER_CANNON_ARTEFACT = 8,
        COUNTER_ARTEFACT_ONE = 9,
        COUNTER_ARTEFACT_TEN = 10,
        COUNTER_ARTEFACT_FREE = 11,
        COUNTER_EVALUATION_1 = 12,
        COUNTER_EVALUATION_2 = 13,
    };

    UIManager();
    ~UIManager() override;
    static UIManager* getInstance();

    // Set by the scene's builder.
    engine::UIRoot* mp_UICamera = nullptr;  // converts between the screen and the UI's canvas
    engine::UILabel* mp_UIGold = nullptr;
    engine::UILabel* mp_UICash = nullptr;  // gems on the battle HUD
    engine::UILabel* mp_UIGoldinUpgrade = nullptr;
    engine::UILabel* mp_UICashinUpgrade = nullptr;
    engine::UILabel* mp_UIGoldinShop = nullptr;
    engine::UILabel* mp_UICashinShop = nullptr;
    engine::UILabel* mp_UICashGameOver = nullptr;
    engine::UIGrid* mp_MessageGrid = nullptr;
    engine::UIGrid* mp_ItemEffectsGrid = nullptr;
    std::string mPrefab_MessageItem;
    ObjectPooler mpool_Messages;  // shown notices; one that has faded is parked for the next
    std::string mPrefab_ItemEffect;
    ObjectPooler mpool_ItemEffects;  // buff markers; one whose buff ended is parked for the next
    engine::UISlider* mUI_OverhitGauge = nullptr;
    engine::UILabel* mUI_OverhitLabel = nullptr;
    engine::UISlider* mUI_ExpGauge = nullptr;
    engine::UILabel* mUI_ExpLabel = nullptr;
    engine::UILabel* mUI_ExpLabelPercent = nullptr;
    engine::UISprite* mUI_BossGauge = nullptr;
    engine::UILabel* mUI_BossLabel = nullptr;
    // What the boss label shows, so the countdown is formatted only when its whole seconds change.
    struct BossLabelShown {
        int level = -1;  // -1: the time left in the boss fight
        int seconds = -1;
        bool operator==(const BossLabelShown&) const = default;
    };
    BossLabelShown m_BossLabelShown;
    engine::GameObject* mp_BossMessage = nullptr;
    engine::GameObject* mUI_OtherPlayerJoin = nullptr;
    engine::UITweener* mp_Overheat2X_L = nullptr;
    engine::UITweener* mp_Overheat2X_R = nullptr;
    engine::UITweener* mp_Overheat4X_L = nullptr;
    engine::UITweener* mp_Overheat4X_R = nullptr;
    engine::UITweener* mp_Overheat2X_MOVE_L = nullptr;
    engine::UITweener* mp_Overheat2X_MOVE_R = nullptr;
    engine::UITweener* mp_Overheat4X_MOVE_L = nullptr;
    engine::UITweener* mp_Overheat4X_MOVE_R = nullptr;
    std::vector<engine::GameObject*> mPrefab_UIs;
    // Icon templates of the remodelling lines and the artefacts, found by their entries' picture names.
    std::vector<std::string> mPrefab_Remodelings;
    std::vector<std::string> mPrefab_Artefacts;
    std::array<UI_Counter*, kCounterCount> mp_Counters{};

    // Panels.
    engine::GameObject* getUI(std::string_view name) const;
    void showUI(std::string_view name) override;
    void hideUI(std::string_view name);
    engine::GameObject* getLastUI() const;
    engine::GameObject* hudObject() const override { return gameObject(); }
    void setLoading(bool on) override;
    int showUICount() const override { return static_cast<int>(mlst_ShowUIs.size()); }
    // The battle pauses while a popup is open too.
    bool isPopupShown() const override;

    // Back key.
    void addBackKey(engine::GameObject* obj);
    void removeBackKey(engine::GameObject* obj);
    bool doBackKey();
    void doBattleBackKey(engine::GameObject* battleScene) override;

    // Head-up texts.
    void refresh_Gold() override;
    void refresh_Cash() override;
    void refresh_Exp() override;
    void cmd_Overhit_Refresh(const Unit& unit) override;
    void cmd_Overhit2X_On() override;
    void cmd_Overhit2X_Off() override;
    void cmd_Overhit5X_On() override;
    void cmd_Overhit5X_Off() override;
    void cmd_BossGauge_Generate_Set(int nLevel, float fTime, int nTimeMax, float fPercent) override;
    void cmd_BossGauge_Remain_Set(float fTime, int nTimeMax) override;
    void cmd_BossMode_Message(bool on) override;
    void cmd_BossMode_Message_Off() { cmd_BossMode_Message(false); }
    void cmd_OtherPlayerJoin(const std::string& name) override;
    // `image` names the picture child to show; empty for none.
    void cmd_UIMessage_Add(const std::string& text, const std::string& image) override;
    // A HUD marker for a buff the player's base just started (mPrefab_ItemEffect under the effect grid).
    void cmd_ItemEffect_Add(const std::shared_ptr<UnitItemAbility>& info) override;
    void cmd_ItemEffect_Reposition() override;
    void cmd_GoldUp_Refresh() override;
    void cmd_Refresh_Ingame();
    void cmd_Refresh_DailyReward() override;

    // Badges.
    void cmd_RefreshCounter() override;
    void cmd_RefreshCounter_AddGold() override;
    void cmd_RefreshCounter_IngameBomb() override;
    void cmd_RefreshCounter_IngameElectro() override;
    void cmd_RefreshCounter_IngameOverhit() override;
    void cmd_RefreshCounter_IngameLevelUp() override;
    void cmd_RefreshCounter_IngameUpgrade() override;
    void cmd_RefreshCounter_CannonOption() override;
    void cmd_RefreshCounter_CannonMain();
    void cmd_RefreshCounter_CannonRemodeling();
    void cmd_RefreshCounter_CannonArtefact();
    void cmd_RefreshCounter_Evaluation() override;

    // Openers.
    void cmd_Option_Open();
    void cmd_LevelUpReward_Open();
    void cmd_Ranking_Open();
    void cmd_Ranking_OpenOnly();
    void cmd_Shop_Open();
    void cmd_Shop_Package_Open();
    void cmd_Shop_FreeArtefact_Open();
    void cmd_Shop_Skin_Open();
    // Shows the shop on a tab.
    void openShop(SHOPMODE mode);
    void cmd_Fix();
    void cmd_Recall();

    const engine::CommandMap* commands() const override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    UI_Counter* counter(Counter c) const { return mp_Counters[c]; }
    bool counterOn(Counter c) const;
    void setCount(Counter c, int64_t n);
    void setExclamation(Counter c, bool on);

    int mn_ShownLevel = -1;  // the level the label showed last, -1 before the first refresh
    std::vector<engine::Handle<engine::GameObject>> mlst_ShowUIs;
    std::vector<engine::Handle<engine::GameObject>> mlst_BackKeys;

    static UIManager* pInstance;
};
