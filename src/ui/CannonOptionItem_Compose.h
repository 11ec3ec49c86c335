#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UIDragDropItem.h"

namespace engine {
class GameObject;
class UITweener;
class Widget;
}  // namespace engine

class CannonOptionItem;
class CannonOptionItem_Select;
class CannonOptionItem_ComposeExplain;

// The merge screen: every owned option cannon floats as an icon in an area; dropping one icon on another
// of the same level merges the dragged cannon into the one it lands on.
class CannonOptionItem_Compose : public engine::Component {
public:
    static constexpr int kFirstDepth = 127;

    engine::Widget* mp_ColliderArea = nullptr;  // the area the icons float in
    std::string mPrefab_Item;
    CannonOptionItem_Select* mp_Select = nullptr;
    CannonOptionItem_ComposeExplain* mp_Explain = nullptr;
    std::vector<engine::Handle<engine::GameObject>> mlst_Objects;  // drawing order, first lowest

    void cmd_Open(CannonOptionItem* item);
    void cmd_Ready(CannonOptionItem* item);
    void cmd_Close();
    void cmd_Reorder(engine::GameObject* movelast);
    void cmd_Remove(engine::GameObject* transform);
    // Hands out depths from nIndex over the object and its children; returns the next free depth.
    int reorder(engine::GameObject* transform, int nIndex);

    const engine::CommandMap* commands() const override;
};

// One floating icon of the merge screen.
class UI_ComposeItem : public engine::UIDragDropItem {
public:
    static constexpr const char* kName = "UI_ComposeItem";

    CannonOptionItem_Compose* mp_Compose = nullptr;
    bool mbln_TargetItem = false;
    int mn_UnitIndex = -1;  // its cannon, by unit index

    CannonOptionItem* getCannon() const;
    void refresh();
    void update() override;
    void onUIPress(bool pressed) override;

protected:
    void onDragDropStart(engine::Vec2 point) override;
    void onDragDropRelease(engine::GameObject* surface) override;

private:
    void mergeInto(UI_ComposeItem& receiving);
};

// The bubble that describes the touched icon and follows it.
class CannonOptionItem_ComposeExplain : public engine::Component {
public:
    engine::Handle<engine::GameObject> mpt_Target;
    engine::UITweener* mp_Fade = nullptr;

    void setTarget(engine::GameObject* obj);
    void setDisable();
    void lateUpdate() override;
};
