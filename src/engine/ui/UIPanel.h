#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

// Groups the widgets below it into one drawing depth and, with clipping on, cuts them to a rectangle. The
// clip rectangle is in the panel object's local space; a scroll view moves the object and shifts the clip
// offset back, so the rectangle stays where it is on the screen while the contents move.
class UIPanel : public Component {
public:
    UIPanel() : Component(ROLE_PANEL) {}

    int depth() const { return mn_Depth; }
    void setDepth(int depth) { mn_Depth = depth; }

    bool clipping() const { return mbln_Clip; }
    void setClipping(Vec2 centre, Vec2 size);
    Vec2 clipOffset() const { return mv_ClipOffset; }
    void setClipOffset(Vec2 offset) { mv_ClipOffset = offset; }
    Vec2 clipSize() const { return mv_ClipSize; }

    // The clip rectangle in the panel object's local space.
    UIRect localClipRect() const;
    // Its corners in world (canvas) space: bottom-left, top-left, top-right, bottom-right. A panel that does
    // not clip spans the whole canvas.
    UICorners worldCorners() const;

private:
    int mn_Depth = 0;
    bool mbln_Clip = false;
    Vec2 mv_ClipCentre;
    Vec2 mv_ClipSize;
    Vec2 mv_ClipOffset;
};

}  // namespace engine
