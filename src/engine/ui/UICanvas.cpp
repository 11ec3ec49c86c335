/*
 * Converts between window pixels and canvas units with one uniform scale, which setScreenSize
 * works out again for each new window size.
 */
#include "engine/ui/UICanvas.h"

#include <algorithm>

namespace engine {

UICanvas::UICanvas(float designWidth, float designHeight)
    : mf_DesignWidth(designWidth), mf_DesignHeight(designHeight) {
    setScreenSize(static_cast<int>(designWidth), static_cast<int>(designHeight));
}

void UICanvas::setScreenSize(int width, int height) {
    // At least one pixel each way keeps the scale from becoming zero, as screenToCanvas divides by
    // it.
    mn_ScreenWidth = std::max(width, 1);
    mn_ScreenHeight = std::max(height, 1);
    // The smaller ratio wins: 1080 x 2400 gives min(1.5, 1.875) = 1.5, so the canvas is 720 x
    // 1600.
    mf_Scale = std::min(static_cast<float>(mn_ScreenWidth) / mf_DesignWidth,
                        static_cast<float>(mn_ScreenHeight) / mf_DesignHeight);
}

Vec2 UICanvas::screenToCanvas(Vec2 screen) const {
    return {(screen.x - static_cast<float>(mn_ScreenWidth) * 0.5f) / mf_Scale,
            (screen.y - static_cast<float>(mn_ScreenHeight) * 0.5f) / mf_Scale};
}

Vec2 UICanvas::canvasToScreen(Vec2 canvas) const {
    return {canvas.x * mf_Scale + static_cast<float>(mn_ScreenWidth) * 0.5f,
            canvas.y * mf_Scale + static_cast<float>(mn_ScreenHeight) * 0.5f};
}

}  // namespace engine
