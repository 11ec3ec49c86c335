/*
 * Projects the point through the main camera and compares the result with the screen's width and
 * height, edges included.
 */
#include "battle/ScreenCheck.h"

#include "engine/render/Camera.h"
#include "engine/window/Screen.h"

bool ScreenCheck::isOnScreen(engine::Vec2 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vec2 p = camera->worldToScreenPoint(world);
    return p.x >= 0 && p.y >= 0 && p.x <= float(engine::Screen::width()) && p.y <= float(engine::Screen::height());
}
