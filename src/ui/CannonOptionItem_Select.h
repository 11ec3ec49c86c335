#pragma once
#include "engine/Component.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class CannonOptionItem;
class UI_Upgrade;

// The panel that shows one option cannon of the upgrade screen's list and offers mounting, unmounting,
// selling and merging it. It holds the cannon by its unit index, so a cannon sold or merged away is
// never read again.
class CannonOptionItem_Select : public engine::Component {
public:
    engine::UILabel* mp_lblTitle = nullptr;
    engine::UILabel* mp_lblExplain = nullptr;
    engine::UILabel* mp_lblGrade = nullptr;
    engine::GameObject* mp_Star = nullptr;
    UI_Upgrade* mp_Upgrade = nullptr;
    engine::GameObject* mp_Equipd = nullptr;
    engine::GameObject* mp_Equip = nullptr;
    engine::GameObject* mp_UnEquip = nullptr;
    engine::GameObject* mp_Compose = nullptr;
    engine::GameObject* mp_Equip_Overlay = nullptr;  // the slot-picking overlay

    void select(CannonOptionItem* item);
    void refresh();
    CannonOptionItem* getSelect() const;
    void cmd_Close();
    void cmd_Sell();
    void cmd_Equip();
    void cmd_UnEquip();
    void cmd_Compose();
    void cmd_RefreshOptionCannon();

    const engine::CommandMap* commands() const override;

private:
    int mn_SelectUnitIndex = -1;
};

// The overlay shown while the player picks the slot for the selected cannon.
class CannonOptionItem_Equip : public engine::Component {
public:
    UI_Upgrade* mp_Upgrade = nullptr;
    void cmd_Close();
    const engine::CommandMap* commands() const override;
};
