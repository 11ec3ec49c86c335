/*
 * Presses and drags pass through follow, which turns a canvas point into a fraction of the
 * widget's width; setValue then clamps it, fills the foreground and runs onChange if it differs.
 */
#include "engine/ui/UISlider.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace engine {

void UISlider::setForeground(UISprite* foreground) {
    mh_Foreground = Handle<GameObject>::of(foreground ? foreground->gameObject() : nullptr);
    // Brings the new sprite to the current value; onChange stays quiet because the value is the
    // same.
    setValue(mf_Value);
}

void UISlider::setValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    bool changed = value != mf_Value;
    mf_Value = value;
    if (GameObject* fg = mh_Foreground.get())
        if (UISprite* s = fg->getComponent<UISprite>()) s->setFillAmount(value);
    if (changed) executeAll(onChange);
}

void UISlider::follow(Vec2 point) {
    const Widget* w = gameObject()->getComponent<Widget>();
    if (!w || w->width() <= 0) return;
    Vec2 local = gameObject()->inverseTransformPoint(point);
    UIRect r = w->localRect();
    // On a centred widget 200 wide, local x 50 gives (50 + 100) / 200 = 0.75.
    setValue((local.x - r.xMin) / r.width());
}

void UISlider::onUIPress(bool pressed) {
    if (pressed && mbln_Interactive)
        if (const UIRoot* root = UIRoot::current()) follow(root->pointerPoint());
}

void UISlider::onUIDrag(Vec2, Vec2 point) {
    if (mbln_Interactive) follow(point);
}

}  // namespace engine
