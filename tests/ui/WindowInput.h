/*
 * Turns a canvas point into window pixels and queues one left-button event there; a full click
 * takes two calls, down and then up.
 */
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/ui/UIRoot.h"
#include "engine/window/Screen.h"

// Sends a mouse button through SDL's queue at a canvas point, as the window system would.
inline void pushClick(engine::Vec2 canvas, bool down) {
    SDL_Window* window = nullptr;
    // Window ids start at 1 and an unused id gives null, so this finds the lowest live one below
    // 16.
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    engine::Vec2 screen = engine::UIRoot::current()->canvas().canvasToScreen(canvas);
    int wx = 0, wy = 0;
    // Screen y grows upwards but SDL's grows downwards, hence the flip: at height 960, y 200
    // becomes 760.
    SDL_RenderLogicalToWindow(renderer, screen.x, static_cast<float>(engine::Screen::height()) - screen.y, &wx, &wy);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = wx;
    e.button.y = wy;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}
