/*
 * Derives the rectangle from size and pivot, then takes it to world space through the object's
 * transform. Nothing is cached, so each call reflects the current state.
 */
#include "engine/ui/Widget.h"

#include "engine/GameObject.h"

namespace engine {

void Widget::setSize(float width, float height) {
    mf_Width = width;
    mf_Height = height;
}

float Widget::finalAlpha() const {
    float a = alpha();
    // Parents without a widget are passed over, but a disabled widget still fades what is below
    // it.
    for (GameObject* up = gameObject()->parent(); up; up = up->parent())
        if (const Widget* w = up->getComponent<Widget>()) a *= w->alpha();
    return a;
}

UIRect Widget::localRect() const {
    float w = width(), h = height();
    // A 100 by 40 widget with a top pivot spans x -50 to 50 and y -40 to 0.
    float x0 = -m_Pivot.x * w, y0 = -m_Pivot.y * h;
    return {x0, y0, x0 + w, y0 + h};
}

UICorners Widget::worldCorners() const {
    UIRect r = localRect();
    const GameObject* o = gameObject();
    return {o->transformPoint({r.xMin, r.yMin}), o->transformPoint({r.xMin, r.yMax}),
            o->transformPoint({r.xMax, r.yMax}), o->transformPoint({r.xMax, r.yMin})};
}

Vec2 Widget::worldCenter() const {
    UIRect r = localRect();
    return gameObject()->transformPoint({(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2});
}

}  // namespace engine
