#pragma once

#include <string_view>

#include "engine/Math.h"
#include "engine/render/Atlas.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"

namespace engine {

struct ScreenMapping;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A picture of the Atlas (a shape, by default a square) drawn centred on its object, size × the object's
// scale in world units, tinted by its colour. A fill shows only part of it, as gauges and cooldowns do.
class SpriteRenderer : public Drawable {
  public:
    explicit SpriteRenderer(Shape shape = Shape::Square, Color color = {});

    ImageId image() const { return mn_Image; }
    void setImage(ImageId image) { mn_Image = image; }
    void setShape(Shape shape) { mn_Image = Atlas::of(shape); }
    // False (the picture stays) when the Atlas has no picture of that name.
    bool setImage(std::string_view name);

    Color color() const { return m_Color; }
    void setColor(Color color) {
        m_Color = color;
        recount();
    }
    Vec2 size() const { return m_Size; }
    void setSize(Vec2 size) { m_Size = size; }
    bool flipX() const { return mbln_FlipX; }
    void setFlipX(bool flip) { mbln_FlipX = flip; }
    bool flipY() const { return mbln_FlipY; }
    void setFlipY(bool flip) { mbln_FlipY = flip; }
    bool additive() const { return mbln_Additive; }
    void setAdditive(bool additive) { mbln_Additive = additive; }

    FillMethod fillMethod() const { return m_FillMethod; }
    void setFillMethod(FillMethod method) {
        m_FillMethod = method;
        recount();
    }
    float fillAmount() const { return mf_FillAmount; }
    void setFillAmount(float amount);
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: the sweep starts at 0 bottom, 1 right, 2 top, 3 left, and turns clockwise unless told.
    int fillOrigin() const { return mn_FillOrigin; }
    void setFillOrigin(int origin) {
        mn_FillOrigin = origin;
        recount();
    }
    bool fillClockwise() const { return mbln_FillClockwise; }
    void setFillClockwise(bool clockwise) {
        mbln_FillClockwise = clockwise;
        recount();
    }

    static constexpr int kMaxVertices = 24;
    // The sprite's triangles on the screen through this camera; returns the vertex count (0: nothing shows).
    int buildTriangles(const Camera& camera, RenderVertex* out) const;
    int buildTriangles(const ScreenMapping& toScreen, RenderVertex* out) const;

    void draw(const Camera& camera, Renderer& renderer) override;

  private:
    // The vertices draw gives a backend that only counts, kept for the render system.
    void recount();

    ImageId mn_Image;
    Color m_Color;
    Vec2 m_Size{1, 1};
    bool mbln_FlipX = false, mbln_FlipY = false, mbln_Additive = false;
    FillMethod m_FillMethod = FillMethod::None;
    float mf_FillAmount = 1;
    int mn_FillOrigin = 0;
    bool mbln_FillClockwise = true;
};

}  // namespace engine
