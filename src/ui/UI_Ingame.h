#pragma once
#include "core/SVFloat.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

// The battle's control strip on the head-up panel "UI_Ingame": game speed, automatic play, the three item
// buttons with their cool-downs, the daily item generator, the gold-bonus badge, the upgrade button and the
// touch area that switches steering on and off.
class UI_Ingame : public engine::Component {
public:
    static constexpr float kItemGeneratorTime = 300;
    static constexpr float kBombCooldown = 2;
    static constexpr float kElectroCooldown = 5;

    engine::UILabel* mlbl_Speed = nullptr;
    engine::GameObject* mp_AutoPlayCheck = nullptr;
    engine::UISprite* mp_SpriteItemBomb = nullptr;
    engine::UISprite* mp_SpriteItemElectro = nullptr;
    engine::UISprite* mp_SpriteItemOverhit = nullptr;
    float mf_RemainTime_ItemBomb = 0;
    float mf_RemainTime_ItemElectro = 0;
    float mf_RemainTime_ItemOverhit = 0;
    engine::GameObject* mp_ItemGenerator = nullptr;
    engine::UISprite* mp_ItemGenerator_Gauge = nullptr;
    engine::UILabel* mp_ItemGenerator_Label = nullptr;
    SVFloat msv_ItemGeneratorTime = kItemGeneratorTime;
    engine::GameObject* mp_objGoldUp = nullptr;
    engine::UILabel* mp_lblGoldUp = nullptr;
    engine::GameObject* mp_lblGoldUpMax = nullptr;

    void cmd_Refresh();
    void cmd_SpeedUp();
    void cmd_AutoPlay();
    void cmd_Item_Bomb();
    void cmd_Item_Electro();
    void cmd_Item_Overhit();
    void cmd_Upgrade_Open();
    void cmd_TouchCheck_Enable();
    void cmd_TouchCheck_Disable();
    void cmd_GoldUp_Refresh();
    void cmd_Refresh_DailyReward();

    void start() override;
    void update() override;
    const engine::CommandMap* commands() const override;

private:
    float overhitCooldown() const;
};
