#pragma once
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class UIPanel;

// A list that scrolls by dragging inside the clipping panel on its object. Dragging moves the object and
// shifts the panel's clip offset back, so the visible window stays put while the contents slide; on release
// the contents spring back inside the window.
class UIScrollView : public UIBehaviour {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };
    Movement movement = Movement::Vertical;

    UIPanel* panel() const;
    // Moves the contents by a canvas offset (projected on the movement axis).
    void moveRelative(Vec2 delta);
    // Back to the start: the top of a vertical list, the left of a horizontal one.
    void resetPosition();
    // Bounds of every active widget below the object, in the object's local space.
    UIRect contentBounds() const;

    bool wantsDrag() const override { return true; }
    void onUIDragStart(Vec2 point) override { mbln_Dragging = true; }
    void onUIDrag(Vec2 delta, Vec2 point) override { moveRelative(delta); }
    void onUIDragEnd(Vec2 point) override { mbln_Dragging = false; }

    void lateUpdate() override;

protected:

private:
    // How far the contents must move to lie inside the window.
    Vec2 constrainOffset() const;

    bool mbln_Dragging = false;
};

}  // namespace engine
