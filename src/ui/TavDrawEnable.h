#pragma once
#include "engine/Component.h"

namespace engine {
class GameObject;
class UIPanel;
class Widget;
}  // namespace engine

// Hides a row's picture while the row lies outside the list's window sideways (the picture would otherwise
// be drawn over the list's edges). Only the horizontal extents count.
class TavDrawEnable : public engine::Component {
public:
    engine::UIPanel* m_DrawRect = nullptr;
    engine::Widget* m_CheckRect = nullptr;
    engine::GameObject* m_Target = nullptr;

    void lateUpdate() override;
};
