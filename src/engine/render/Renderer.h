#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/render/Atlas.h"

namespace engine {

// One point of a picture's triangles: screen pixels (origin bottom left, y up) and the point of the
// picture it shows (0..1, origin bottom left).
struct RenderVertex {
    Vec2 position;
    Vec2 uv;
};

enum class TextAlignment { Left, Center, Right };

struct TextDraw {
    std::string_view text;  // UTF-8, may hold line breaks
    int fontSize = 32;      // pixels the glyphs are rasterised at
    bool bold = false;
    Color color;
    Vec2 position;  // screen pixels of the anchor point
    Vec2 anchor{
        0.5f, 0.5f};  // where the anchor point sits in the text's box: (0, 0) lower left, (1, 1) upper right
    float scale = 1;  // screen pixels per rasterised pixel
    float rotation = 0;  // degrees, counter-clockwise
    TextAlignment alignment = TextAlignment::Center;
};

// A rectangle of the screen in pixels, (x, y) its lower left corner.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct RenderStats {
    int frames = 0;
    int images = 0;     // pictures drawn in the last frame
    int texts = 0;      // texts drawn in the last frame
    int triangles = 0;  // triangles of the pictures in the last frame
};

// What a render backend must provide. Everything is drawn in the order it arrives; the render system has
// sorted it already. The screen is Screen's logical size.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Color clear) = 0;
    // False for a backend that only counts: drawables then pass no vertices (nullptr), only the count.
    virtual bool wantsGeometry() const { return true; }
    // A picture of the Atlas as a list of triangles (count a multiple of 3), tinted by color; additive adds
    // it onto what is below (glows, sparks) instead of blending.
    virtual void drawImage(ImageId image, const RenderVertex* vertices, int count, Color color,
                           bool additive) = 0;
    virtual void drawText(const TextDraw& text) = 0;
    // Later draws show only inside the rectangle; nullptr shows everything again.
    virtual void setClip(const ScreenRect* rect) = 0;
    // Writes what was drawn since beginFrame to a BMP file; call before endFrame.
    virtual bool saveScreenshot(const std::string& path) = 0;
    virtual void endFrame() = 0;

    const RenderStats& stats() const { return m_Stats; }
    // What a backend that only counts makes of a picture of that many vertices: the render system counts the
    // sprites whose counts it keeps this way, without drawing them.
    void countImage(int vertexCount) { countImages(1, vertexCount / 3); }
    // Many pictures at once, as counted one by one they would add up to.
    void countImages(int images, int triangles) {
        m_Stats.images += images;
        m_Stats.triangles += triangles;
    }

    // Texts as a backend that only counts would count them drawn one by one.
    void countTexts(int texts) { m_Stats.texts += texts; }

  protected:
    void countFrameStart() { m_Stats.images = m_Stats.texts = m_Stats.triangles = 0; }
    RenderStats m_Stats;
};

}  // namespace engine
