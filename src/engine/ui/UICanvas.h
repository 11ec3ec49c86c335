#pragma once
#include "engine/Math.h"

namespace engine {

// The UI's virtual portrait canvas. The design area (720 x 1280 by default) always fits the window whole; the
// canvas grows along the window's longer side, so its virtual size is the window size divided by the scale.
// Canvas points have their origin at the screen centre; screen points are the Screen's pixels from its bottom
// left. Both have y up.
class UICanvas {
public:
    UICanvas(float designWidth = 720, float designHeight = 1280);

    void setScreenSize(int width, int height);
    int screenWidth() const { return mn_ScreenWidth; }
    int screenHeight() const { return mn_ScreenHeight; }

    // Window pixels per canvas unit.
    float scale() const { return mf_Scale; }
    float designWidth() const { return mf_DesignWidth; }
    float designHeight() const { return mf_DesignHeight; }
    float virtualWidth() const { return static_cast<float>(mn_ScreenWidth) / mf_Scale; }
    float virtualHeight() const { return static_cast<float>(mn_ScreenHeight) / mf_Scale; }

    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvas) const;

private:
    float mf_DesignWidth;
    float mf_DesignHeight;
    int mn_ScreenWidth = 720;
    int mn_ScreenHeight = 1280;
    float mf_Scale = 1;
};

}  // namespace engine
