/*
 * Scrolls contents by moving the view's own object while its panel's clip offset shifts the other
 * way. Drags reach moveRelative directly; when no drag is on, lateUpdate asks constrainOffset how
 * far the contents are out of place and feeds part of that back through moveRelative.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

constexpr float kSpringRate = 12;  // per second; how fast released contents return inside the window

// An inactive object drops its whole subtree, while a disabled widget is skipped but its children
// still count. `r` holds a measured box only once `any` is true.
void growBounds(const GameObject* scroll, const GameObject* o, UIRect& r, bool& any) {
    if (!o->activeSelf()) return;
    if (o != scroll)
        if (const Widget* w = o->getComponent<Widget>(); w && w->enabled())
            for (Vec2 corner : w->worldCorners()) {
                Vec2 p = scroll->inverseTransformPoint(corner);
                // The first corner seeds the box, so the rectangle's initial value never counts as
                // content.
                if (!any) r = {p.x, p.y, p.x, p.y};
                any = true;
                r.xMin = std::min(r.xMin, p.x);
                r.yMin = std::min(r.yMin, p.y);
                r.xMax = std::max(r.xMax, p.x);
                r.yMax = std::max(r.yMax, p.y);
            }
    for (int i = 0; i < o->childCount(); ++i) growBounds(scroll, o->child(i), r, any);
}

// Along one axis: the shift that brings [lo, hi] inside [clipLo, clipHi], or that aligns its start edge when
// it is shorter than the window (top for y, so `alignHigh`).
float axisOffset(float lo, float hi, float clipLo, float clipHi, bool alignHigh) {
    // With alignHigh, contents [-300, -20] in a window [-200, 0] are longer than it and leave a
    // gap of 20 at the top, so the shift is 20.
    if (hi - lo <= clipHi - clipLo) return alignHigh ? clipHi - hi : clipLo - lo;
    if (lo > clipLo) return clipLo - lo;
    if (hi < clipHi) return clipHi - hi;
    return 0;
}

}  // namespace

UIPanel* UIScrollView::panel() const { return gameObject()->getComponent<UIPanel>(); }

UIRect UIScrollView::contentBounds() const {
    UIRect r;
    bool any = false;
    growBounds(gameObject(), gameObject(), r, any);
    return r;
}

void UIScrollView::moveRelative(Vec2 delta) {
    if (movement == Movement::Horizontal) delta.y = 0;
    if (movement == Movement::Vertical) delta.x = 0;
    GameObject* o = gameObject();
    o->setLocalPosition(o->localPosition() + delta);
    // The opposite shift cancels the object's move: contents up 30, clip offset down 30.
    if (UIPanel* p = panel()) p->setClipOffset(p->clipOffset() - delta);
}

Vec2 UIScrollView::constrainOffset() const {
    const UIPanel* p = panel();
    if (!p || !p->clipping()) return {};
    UIRect content = contentBounds();
    UIRect clip = p->localClipRect();
    Vec2 d;
    if (movement != Movement::Vertical)
        d.x = axisOffset(content.xMin, content.xMax, clip.xMin, clip.xMax, false);
    if (movement != Movement::Horizontal)
        d.y = axisOffset(content.yMin, content.yMax, clip.yMin, clip.yMax, true);
    return d;
}

// Aligns the start edge even when the contents overflow; unrestricted views stay where they are.
void UIScrollView::resetPosition() {
    const UIPanel* p = panel();
    if (!p) return;
    UIRect content = contentBounds();
    UIRect clip = p->localClipRect();
    if (movement == Movement::Vertical) moveRelative({0, clip.yMax - content.yMax});
    if (movement == Movement::Horizontal) moveRelative({clip.xMin - content.xMin, 0});
}

void UIScrollView::lateUpdate() {
    if (mbln_Dragging) return;
    Vec2 d = constrainOffset();
    // The easing below only approaches its target, so the last half unit is taken in one step.
    if (std::abs(d.x) < 0.5f && std::abs(d.y) < 0.5f) {
        if (d.x != 0 || d.y != 0) moveRelative(d);
        return;
    }
    // The exponential makes the return independent of frame rate: a 1/60 s frame covers about 18%
    // of the distance, and two cover the same as one 1/30 s frame.
    float k = 1 - std::exp(-kSpringRate * Time::unscaledDeltaTime());
    moveRelative(d * k);
}

}  // namespace engine
