#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

class Unit;
class UnitItemAbility;

// What the battle tells the scene's head-up display and screens: counters and texts that changed, a notice,
// the overhit and boss states, a panel to show, the back key. The scene's UI manager implements it; without
// one the battle runs on and nothing is shown.
class BattleHud {
public:
    virtual ~BattleHud() = default;

    // Set by the scene's builder: the marker templates the battle places and their parents.
    engine::GameObject* mp_UIOtherPlayerPosition = nullptr;
    engine::GameObject* mp_UIOtherPLayerName = nullptr;
    std::string mPrefab_OtherPlayerPositionItem;
    std::string mPrefab_OtherPlayerNameItem;
    std::string mPrefab_BossPositionItem;
    std::string mPrefab_UISprite;

    // The object whose handlers a popup may name ("cmd_Shop_Open").
    virtual engine::GameObject* hudObject() const = 0;
    virtual void showUI(std::string_view name) = 0;
    // The back key on the battle field: closes the last screen, else asks whether to quit.
    virtual void doBattleBackKey(engine::GameObject* battleScene) = 0;

    virtual void refresh_Gold() = 0;
    virtual void refresh_Cash() = 0;
    virtual void refresh_Exp() = 0;
    virtual void cmd_Overhit_Refresh(const Unit& unit) = 0;
    virtual void cmd_Overhit2X_On() = 0;
    virtual void cmd_Overhit2X_Off() = 0;
    virtual void cmd_Overhit5X_On() = 0;
    virtual void cmd_Overhit5X_Off() = 0;
    virtual void cmd_BossGauge_Generate_Set(int nLevel, float fTime, int nTimeMax, float fPercent) = 0;
    virtual void cmd_BossGauge_Remain_Set(float fTime, int nTimeMax) = 0;
    virtual void cmd_BossMode_Message(bool on) = 0;
    virtual void cmd_OtherPlayerJoin(const std::string& name) = 0;
    // `image` names the picture child to show; empty for none.
    virtual void cmd_UIMessage_Add(const std::string& text, const std::string& image) = 0;
    virtual void cmd_ItemEffect_Add(const std::shared_ptr<UnitItemAbility>& info) = 0;
    virtual void cmd_ItemEffect_Reposition() = 0;
    virtual void cmd_GoldUp_Refresh() = 0;
    virtual void cmd_Refresh_DailyReward() = 0;

    virtual void cmd_RefreshCounter() = 0;
    virtual void cmd_RefreshCounter_AddGold() = 0;
    virtual void cmd_RefreshCounter_IngameBomb() = 0;
    virtual void cmd_RefreshCounter_IngameElectro() = 0;
    virtual void cmd_RefreshCounter_IngameOverhit() = 0;
    virtual void cmd_RefreshCounter_IngameLevelUp() = 0;
    virtual void cmd_RefreshCounter_IngameUpgrade() = 0;
    virtual void cmd_RefreshCounter_CannonOption() = 0;
    virtual void cmd_RefreshCounter_Evaluation() = 0;

    static BattleHud* get() { return sp_Current; }
    // Not owned; pass nullptr before it goes.
    static void set(BattleHud* hud) { sp_Current = hud; }

private:
    static inline BattleHud* sp_Current = nullptr;
};
