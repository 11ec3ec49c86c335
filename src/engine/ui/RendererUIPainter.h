#pragma once
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIPainter.h"

namespace engine {

// Paints the UI through the render backend: pictures of the Atlas (or its shapes) as triangles, text run by
// run in the Korean font, clip rectangles as the backend's clip.
class RendererUIPainter final : public UIPainter {
public:
    explicit RendererUIPainter(Renderer& renderer) : m_Renderer(renderer), mbln_Geometry(renderer.wantsGeometry()) {}

    void begin(const UICanvas& canvas) override;
    void drawQuad(const UIQuadCommand& quad) override;
    void drawText(const UITextCommand& text) override;
    void end() override;
    bool wantsGeometry() const override { return mbln_Geometry; }

private:
    // The backend hears of a clip only when it changes, which most quads of a frame do not.
    void clipTo(const UIRect* clip) {
        if (clip != mp_Clip || mbln_Clipped != (clip != nullptr)) changeClip(clip);
    }
    void changeClip(const UIRect* clip);
    Vec2 toScreen(Vec2 canvas) const { return mp_Canvas->canvasToScreen(canvas); }

    Renderer& m_Renderer;
    const bool mbln_Geometry;  // the backend's answer, which never changes
    const UICanvas* mp_Canvas = nullptr;
    const UIRect* mp_Clip = nullptr;
    bool mbln_Clipped = false;
    std::vector<RenderVertex> mlst_Vertices;
};

// Measures with the Korean font, so wrapped labels break where the window draws them.
class FontTextMeasurer final : public TextMeasurer {
public:
    float advance(std::string_view glyph, int fontSize) const override;

private:
    mutable std::unordered_map<std::string, float> mdic_Advance;  // at the reference size
};

}  // namespace engine
