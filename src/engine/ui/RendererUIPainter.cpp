/*
 * Turns quad and text commands given in canvas units into backend calls in screen pixels. begin()
 * has to come first, because toScreen() and the text size read the canvas it stores; the draws
 * then switch the clip as needed and end() lifts the last one. A backend that wants no geometry
 * receives counts alone, so the counting branches must stay in step with what the full branches
 * emit. FontTextMeasurer stands beside this and supplies the glyph widths that layout uses.
 */
#include "engine/ui/RendererUIPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Atlas.h"
#include "engine/render/Font.h"
#include "engine/ui/UIPicture.h"

namespace engine {
namespace {

constexpr int kReferenceSize = 64;  // glyph advances are measured once at this size and scaled
constexpr int kRadialSteps = 48;

// The triangles of a radial fill: one per step of the fan.
int radialSteps(float fillAmount) {
    // A fill of 0.5 takes 24 steps. An empty fill still takes one, as drawQuad divides the sweep
    // by this number.
    return std::max(1, static_cast<int>(std::ceil(kRadialSteps * fillAmount)));
}

// How many vertices drawQuad gives a picture of this kind.
int quadVertices(const UIQuadCommand& q, bool sliced) {
    // These cases mirror the branches of drawQuad: three vertices per fan step, six per rectangle,
    // nine rectangles when sliced. A change to either place needs the same change in the other.
    if (q.type == SpriteType::Filled && q.fillDirection == FillDirection::Radial360)
        return 3 * radialSteps(q.fillAmount);
    return sliced ? 9 * 6 : 6;
}

// The cosine and sine of the eight turns an outlined text is drawn at around its place.
const std::array<Vec2, 8>& outlineTurns() {
    // Worked out on the first call and then shared. The entries are unit vectors, which drawText
    // multiplies by the outline's thickness.
    static const std::array<Vec2, 8> turns = [] {
        std::array<Vec2, 8> t;
        for (int k = 0; k < 8; ++k) {
            const float r = 45.0f * static_cast<float>(k) * kDegToRad;
            t[size_t(k)] = {std::cos(r), std::sin(r)};
        }
        return t;
    }();
    return turns;
}

// Where the unit point (u, v) of the quad lands on the canvas.
Vec2 quadPoint(const UIQuadCommand& q, float u, float v) {
    // The offset is scaled before it is turned, so the quad rotates about its centre and keeps its
    // proportions.
    return q.centre + Vec2{(u - 0.5f) * q.size.x, (v - 0.5f) * q.size.y}.rotated(q.rotation);
}

}  // namespace

void RendererUIPainter::begin(const UICanvas& canvas) {
    mp_Canvas = &canvas;
    // Forgets the clip without telling the backend, which relies on the previous end() having
    // lifted it.
    mp_Clip = nullptr;
    mbln_Clipped = false;
}

void RendererUIPainter::end() { clipTo(nullptr); }

// clipTo() compares clips by address, so a rectangle whose contents change at the same address is
// not sent again.
void RendererUIPainter::changeClip(const UIRect* clip) {
    mp_Clip = clip;
    mbln_Clipped = clip != nullptr;
    if (!clip) {
        m_Renderer.setClip(nullptr);
        return;
    }
    Vec2 a = toScreen({clip->xMin, clip->yMin}), b = toScreen({clip->xMax, clip->yMax});
    ScreenRect r{a.x, a.y, b.x - a.x, b.y - a.y};
    m_Renderer.setClip(&r);
}

void RendererUIPainter::drawQuad(const UIQuadCommand& q) {
    // The looked-up picture needs a named local, since the reference below may refer to it until
    // the function returns.
    const UIPicture found = q.resolved ? UIPicture{} : UIPicture::find(q.picture);
    const UIPicture& picture = q.resolved ? *q.resolved : found;
    if (!picture.image) return;
    clipTo(q.clip);
    // A sliced quad whose picture has no border is drawn as one stretched rectangle, and the
    // vertex count follows the same flag.
    const bool sliced = q.type == SpriteType::Sliced && picture.sliceBorder;
    if (!mbln_Geometry) {
        // A backend that only counts is told how many vertices the quad has, and given none.
        m_Renderer.drawImage(*picture.image, nullptr, quadVertices(q, sliced), q.color, false);
        return;
    }
    // Clearing keeps the capacity, so the buffer grows only when a quad needs more vertices than
    // those before it.
    mlst_Vertices.clear();
    auto vertex = [&](float u, float v, float tu, float tv) {
        mlst_Vertices.push_back({toScreen(quadPoint(q, u, v)), {tu, tv}});
    };
    // Two triangles sharing the diagonal from (u0, v0) to (u1, v1); t and s are the texture
    // coordinates at the same corners.
    auto rect = [&](float u0, float v0, float u1, float v1, float t0, float s0, float t1, float s1) {
        vertex(u0, v0, t0, s0), vertex(u1, v0, t1, s0), vertex(u1, v1, t1, s1);
        vertex(u0, v0, t0, s0), vertex(u1, v1, t1, s1), vertex(u0, v1, t0, s1);
    };
    if (q.type == SpriteType::Filled && q.fillDirection == FillDirection::Radial360) {
        // A fan from the centre, clockwise from twelve o'clock (anticlockwise when inverted).
        float sweep = q.fillAmount * 360.0f;
        int steps = radialSteps(q.fillAmount);
        auto edge = [&](float degrees, float& u, float& v) {
            float r = (90.0f + (q.invertFill ? degrees : -degrees)) * kDegToRad;
            float dx = std::cos(r), dy = std::sin(r);
            // Stretches the direction until it meets the border of the unit square: 45 degrees
            // clockwise has dx and dy near 0.707, so k is about 0.707 and the point is (1, 1). The
            // larger of the two is never near zero, so the division holds.
            float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
            u = 0.5f + dx * k, v = 0.5f + dy * k;
        };
        for (int i = 0; i < steps; ++i) {
            float u0, v0, u1, v1;
            edge(sweep * static_cast<float>(i) / static_cast<float>(steps), u0, v0);
            edge(sweep * static_cast<float>(i + 1) / static_cast<float>(steps), u1, v1);
            // Each unit point is also its own texture coordinate, so the picture stays still while
            // the fill uncovers it.
            vertex(0.5f, 0.5f, 0.5f, 0.5f), vertex(u0, v0, u0, v0), vertex(u1, v1, u1, v1);
        }
    } else if (q.type == SpriteType::Filled) {
        float f = q.fillAmount;
        // A fill of 0.3 shows 0 to 0.3, or 0.7 to 1 when inverted. The texture is cut to the same
        // range, not squeezed into it.
        float lo = q.invertFill ? 1 - f : 0, hi = q.invertFill ? 1 : f;
        if (q.fillDirection == FillDirection::Horizontal)
            rect(lo, 0, hi, 1, lo, 0, hi, 1);
        else
            rect(0, lo, 1, hi, 0, lo, 1, hi);
    } else if (sliced) {
        const Atlas::Image* img = Atlas::image(*picture.image);
        float border = static_cast<float>(*picture.sliceBorder);
        // Each border takes at most half the quad, so opposite borders cannot overlap: with a
        // border of 10, a quad 12 wide gets two of 6 and an empty middle.
        float bw = std::min(border, q.size.x / 2), bh = std::min(border, q.size.y / 2);
        float us[4] = {0, bw / q.size.x, 1 - bw / q.size.x, 1};
        float vs[4] = {0, bh / q.size.y, 1 - bh / q.size.y, 1};
        // The border as a share of the image: 10 of 40 pixels is 0.25. A quarter also serves when
        // the atlas gives no usable size.
        float tu = img && img->width > 0 ? border / static_cast<float>(img->width) : 0.25f;
        float tv = img && img->height > 0 ? border / static_cast<float>(img->height) : 0.25f;
        float ts[4] = {0, tu, 1 - tu, 1};
        float ss[4] = {0, tv, 1 - tv, 1};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) rect(us[x], vs[y], us[x + 1], vs[y + 1], ts[x], ss[y], ts[x + 1], ss[y + 1]);
    } else {
        rect(0, 0, 1, 1, 0, 0, 1, 1);
    }
    m_Renderer.drawImage(*picture.image, mlst_Vertices.data(), static_cast<int>(mlst_Vertices.size()), q.color,
                         false);
}

void RendererUIPainter::drawText(const UITextCommand& t) {
    if (!t.lines) return;
    clipTo(t.clip);
    if (!mbln_Geometry) {
        // A backend that only counts is told how many texts the runs make, their outline or shadow included.
        int runs = 0;
        for (const TextLine& line : *t.lines) runs += static_cast<int>(line.runs.size());
        // An outlined run is drawn nine times, eight turned copies and the text itself; a shadowed
        // one twice. This has to match the drawing loop below.
        const int perRun = t.effect == LabelEffect::Outline  ? 1 + static_cast<int>(outlineTurns().size())
                           : t.effect == LabelEffect::Shadow ? 2
                                                             : 1;
        m_Renderer.countTexts(runs * perRun);
        return;
    }
    float scale = mp_Canvas->scale();
    int pixels = std::clamp(static_cast<int>(std::lround(static_cast<float>(t.fontSize) * scale)), Font::kMinSize,
                            Font::kMaxSize);
    // In screen pixels: 2 for 32-pixel text, and never thinner than 1.
    float outline = std::max(1.0f, static_cast<float>(pixels) / 16.0f);
    for (size_t i = 0; i < t.lines->size(); ++i) {
        const TextLine& line = (*t.lines)[i];
        float x = t.topLeft.x;
        // Line and run widths must already be measured by layoutLines(); parseColorTags() leaves
        // them at 0, which would misplace aligned lines and stack the runs on one another.
        if (t.align == TextAlign::Center) x += (t.blockWidth - line.width) / 2;
        if (t.align == TextAlign::Right) x += t.blockWidth - line.width;
        // The middle of the line, to suit the vertical anchor of 0.5: with a line height of 20 the
        // first two lines sit 10 and 30 below the top.
        float y = t.topLeft.y - (static_cast<float>(i) + 0.5f) * t.lineHeight;
        for (const TextRun& run : line.runs) {
            TextDraw d;
            d.text = run.text;
            d.fontSize = pixels;
            d.bold = t.bold;
            d.anchor = {0, 0.5f};
            d.alignment = TextAlignment::Left;
            Vec2 at = toScreen({x, y});
            if (t.effect != LabelEffect::None) {
                d.color = t.effectColor;
                // The effect's own alpha is kept as a factor, whereas the text's alpha below is
                // replaced by the label's.
                d.color.a *= t.alpha;
                if (t.effect == LabelEffect::Shadow) {
                    d.position = at + Vec2{outline, -outline};
                    m_Renderer.drawText(d);
                } else {
                    for (const Vec2& turn : outlineTurns()) {
                        // Vec2{outline, 0}.rotated(45 k), with the turn's cosine and sine worked out once.
                        d.position = at + Vec2{turn.x * outline - turn.y * 0.0f, turn.y * outline + turn.x * 0.0f};
                        m_Renderer.drawText(d);
                    }
                }
            }
            // Untagged runs take the tint at paint time, so a new tint shows without parsing the
            // text again.
            d.color = run.tagged ? run.color : t.tint;
            d.color.a = t.alpha;
            d.position = at;
            m_Renderer.drawText(d);
            x += run.width;
        }
    }
}

float FontTextMeasurer::advance(std::string_view glyph, int fontSize) const {
    auto it = mdic_Advance.find(std::string(glyph));
    if (it == mdic_Advance.end()) {
        float w = Font::measure(glyph, kReferenceSize, false).x;
        // A glyph for which the font reports no width gets the estimate, so it still takes up
        // room.
        if (w <= 0) w = EstimatedTextMeasurer().advance(glyph, kReferenceSize);
        it = mdic_Advance.emplace(std::string(glyph), w).first;
    }
    // An advance of 48 at the reference size becomes 12 at font size 16.
    return it->second * static_cast<float>(fontSize) / kReferenceSize;
}

}  // namespace engine
