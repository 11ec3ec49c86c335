#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// The backend without a window: draws nothing, keeps the counts of what it was given.
class HeadlessRenderer : public Renderer {
  public:
    void beginFrame(Color) override { countFrameStart(); }
    bool wantsGeometry() const override { return false; }
    void drawImage(ImageId, const RenderVertex*, int count, Color, bool) override { countImage(count); }
    void drawText(const TextDraw&) override { countTexts(1); }
    void setClip(const ScreenRect*) override {}
    bool saveScreenshot(const std::string&) override { return false; }
    void endFrame() override { ++m_Stats.frames; }
};

}  // namespace engine
