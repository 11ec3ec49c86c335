#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIPainter.h"

namespace engine {

// Where a widget's rectangle hangs from its object's position: (0, 0) bottom-left, (0.5, 0.5) centre.
struct Pivot {
    float x = 0.5f, y = 0.5f;
    static constexpr Pivot center() { return {0.5f, 0.5f}; }
    static constexpr Pivot left() { return {0, 0.5f}; }
    static constexpr Pivot right() { return {1, 0.5f}; }
    static constexpr Pivot top() { return {0.5f, 1}; }
    static constexpr Pivot bottom() { return {0.5f, 0}; }
    static constexpr Pivot topLeft() { return {0, 1}; }
    static constexpr Pivot topRight() { return {1, 1}; }
};

// Something drawn on the UI canvas: a rectangle of a given size at its object's transform, with a colour and a
// drawing depth. Widgets are drawn in order of their panel's depth, then their own depth, then tree order; the
// pointer lands on the last drawn one that takes it.
class Widget : public Component {
public:
    Widget() : Component(ROLE_WIDGET) {}

    int depth() const { return mn_Depth; }
    void setDepth(int depth) { mn_Depth = depth; }

    float width() const { return mf_Width; }
    float height() const { return mf_Height; }
    virtual void setSize(float width, float height);
    Vec2 localSize() const { return {width(), height()}; }

    Pivot pivot() const { return m_Pivot; }
    void setPivot(Pivot pivot) { m_Pivot = pivot; }

    Color color() const { return m_Color; }
    void setColor(Color color) { m_Color = color; }
    float alpha() const { return m_Color.a; }
    void setAlpha(float alpha) { m_Color.a = alpha; }
    // Own alpha times the alpha of every widget above it, so fading a panel fades its contents.
    float finalAlpha() const;

    // A widget that takes the pointer although nothing on it reacts (a popup's backdrop blocks the field).
    bool hitTarget() const { return mbln_HitTarget; }
    void setHitTarget(bool on) { mbln_HitTarget = on; }

    // The rectangle in its object's local space and its four corners in world (canvas) space.
    UIRect localRect() const;
    UICorners worldCorners() const;
    Vec2 worldCenter() const;

    virtual void draw(UIPainter& painter, const UIRect* clip, float alpha) const {}

protected:
    float mf_Width = 100;
    float mf_Height = 100;

private:
    int mn_Depth = 0;
    Pivot m_Pivot;
    Color m_Color;
    bool mbln_HitTarget = false;
};

}  // namespace engine
