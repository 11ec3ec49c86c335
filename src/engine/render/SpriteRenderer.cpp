#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

SpriteRenderer::SpriteRenderer(Shape shape, Color color) : mn_Image(Atlas::of(shape)), m_Color(color) { recount(); }

bool SpriteRenderer::setImage(std::string_view name) {
    const std::optional<ImageId> id = Atlas::find(name);
    if (id) mn_Image = *id;
    return id.has_value();
}

void SpriteRenderer::setFillAmount(float amount) {
    mf_FillAmount = std::clamp(amount, 0.f, 1.f);
    recount();
}

namespace {

// The point of the unit square's outline seen from its centre at this angle (degrees).
Vec2 outlineAt(float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    const float t = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

// The filled part of the unit square as triangles in square coordinates (0..1, y up).
int fillTriangles(FillMethod method, float amount, int origin, bool clockwise, Vec2* out) {
    const auto rect = [out](float x0, float y0, float x1, float y1) {
        const Vec2 a{x0, y0}, b{x1, y0}, c{x1, y1}, d{x0, y1};
        out[0] = a, out[1] = b, out[2] = c, out[3] = a, out[4] = c, out[5] = d;
        return 6;
    };
    if (amount <= 0) return 0;
    switch (method) {
        case FillMethod::None:
            return rect(0, 0, 1, 1);
        case FillMethod::Horizontal:
            return origin == 1 ? rect(1 - amount, 0, 1, 1) : rect(0, 0, amount, 1);
        case FillMethod::Vertical:
            return origin == 1 ? rect(0, 1 - amount, 1, 1) : rect(0, 0, 1, amount);
        case FillMethod::Radial360: {
            if (amount >= 1) return rect(0, 0, 1, 1);
            static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            const float from = kStart[std::clamp(origin, 0, 3)];
            const float sweep = (clockwise ? -360.f : 360.f) * amount;
            // The outline is straight between the square's corners, so the fan needs a point at each
            // corner the sweep passes and at both of its ends.
            Vec2 points[6];
            int n = 0;
            points[n++] = outlineAt(from);
            const float step = clockwise ? -90.f : 90.f;
            // Corners lie at 45 + 90 j degrees: the first one past the start in the sweep's direction.
            float corner =
                (clockwise ? std::floor((from - 45.f) / 90.f) : std::ceil((from - 45.f) / 90.f)) * 90.f +
                45.f;
            if (corner == from) corner += step;
            for (; n < 5 && std::abs(corner - from) < std::abs(sweep); corner += step)
                points[n++] = outlineAt(corner);
            points[n++] = outlineAt(from + sweep);
            int count = 0;
            for (int i = 0; i + 1 < n; ++i) {
                out[count++] = {0.5f, 0.5f};
                out[count++] = points[i];
                out[count++] = points[i + 1];
            }
            return count;
        }
    }
    return 0;
}

}  // namespace

int SpriteRenderer::buildTriangles(const Camera& camera, RenderVertex* out) const {
    return buildTriangles(camera.screenMapping(), out);
}

int SpriteRenderer::buildTriangles(const ScreenMapping& toScreen, RenderVertex* out) const {
    Vec2 square[kMaxVertices];
    const int count = fillTriangles(m_FillMethod, mf_FillAmount, mn_FillOrigin, mbln_FillClockwise, square);
    static const GameObject::Affine kIdentity;
    const GameObject::Affine& toWorld = gameObject() ? gameObject()->worldMatrix() : kIdentity;
    for (int i = 0; i < count; ++i) {
        const Vec2 local{(square[i].x - 0.5f) * m_Size.x, (square[i].y - 0.5f) * m_Size.y};
        out[i].position = toScreen.apply(toWorld.apply(local));
        out[i].uv = {mbln_FlipX ? 1 - square[i].x : square[i].x, mbln_FlipY ? 1 - square[i].y : square[i].y};
    }
    return count;
}

void SpriteRenderer::recount() {
    int count = 0;
    if (m_Color.a <= 0) {
        count = 0;  // a see-through sprite draws nothing
    } else if (m_FillMethod == FillMethod::None) {
        count = mf_FillAmount > 0 ? 6 : 0;  // the whole square, as fillTriangles gives it
    } else {
        Vec2 square[kMaxVertices];
        count = fillTriangles(m_FillMethod, mf_FillAmount, mn_FillOrigin, mbln_FillClockwise, square);
    }
    setCountedVertices(count);
}

void SpriteRenderer::draw(const Camera& camera, Renderer& renderer) {
    if (m_Color.a <= 0) return;
    if (renderer.wantsGeometry()) {
        RenderVertex vertices[kMaxVertices];
        const int count = buildTriangles(camera.frameMapping(), vertices);
        if (count > 0) renderer.drawImage(mn_Image, vertices, count, m_Color, mbln_Additive);
        return;
    }
    // A backend that only counts is told how many vertices the fill has, and given none.
    if (countedVertices() > 0) renderer.drawImage(mn_Image, nullptr, countedVertices(), m_Color, mbln_Additive);
}

}  // namespace engine
