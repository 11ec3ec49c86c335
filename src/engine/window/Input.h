#pragma once

#include "engine/Math.h"

namespace engine {

// The primary pointer (the mouse, or a finger) and the back key (Esc), as seen by this frame's updates.
// Backends feed it; tests and headless runs feed it the same way to script play.
class Input {
public:
    static bool pointerHeld() { return mbln_Held; }
    // Pressed / released during this frame (both can be true for a click shorter than a frame).
    static bool pointerDown() { return mbln_Down; }
    static bool pointerUp() { return mbln_Up; }
    // Screen pixels, origin at the bottom left (see Screen).
    static Vec2 pointerPosition() { return mv_Position; }
    static bool backKeyReleased() { return mbln_BackReleased; }

    // Feeding. newFrame() forgets the presses and releases of the frame before.
    static void newFrame() { mbln_Down = mbln_Up = mbln_BackReleased = false; }
    static void pressPointer(Vec2 position) {
        mv_Position = position;
        if (!mbln_Held) mbln_Down = true;
        mbln_Held = true;
    }
    static void releasePointer(Vec2 position) {
        mv_Position = position;
        if (mbln_Held) mbln_Up = true;
        mbln_Held = false;
    }
    static void movePointer(Vec2 position) { mv_Position = position; }
    static void releaseBackKey() { mbln_BackReleased = true; }
    static void reset() {
        newFrame();
        mbln_Held = false;
        mv_Position = {};
    }

private:
    static inline bool mbln_Held = false;
    static inline bool mbln_Down = false;
    static inline bool mbln_Up = false;
    static inline bool mbln_BackReleased = false;
    static inline Vec2 mv_Position{};
};

}  // namespace engine
