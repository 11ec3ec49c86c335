#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

// The primary pointer (the mouse, or a finger), the back key (Esc, a controller's B), the pause key (a
// controller's Start) and the steering of the keys and the stick, as seen by this frame's updates.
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
    static bool pauseKeyReleased() { return mbln_PauseReleased; }
    // The arrow keys, WASD or a stick: a direction of length at most 1, zero when none steers.
    static Vec2 steering() { return mv_Steering; }

    // Typing, while a text field wants it (the window then opens the system's text input).
    static void setTextInputWanted(bool wanted) { mbln_TextWanted = wanted; }
    static bool textInputWanted() { return mbln_TextWanted; }
    static std::string_view textTyped() { return mstr_Typed; }            // UTF-8 committed this frame
    static std::string_view compositionText() { return mstr_Composing; }  // a syllable being put together
    static bool backspacePressed() { return mbln_Backspace; }
    static bool enterPressed() { return mbln_Enter; }

    // Feeding. newFrame() forgets the presses and releases of the frame before.
    static void newFrame() {
        mbln_Down = mbln_Up = mbln_BackReleased = mbln_PauseReleased = mbln_Backspace = mbln_Enter = false;
        mstr_Typed.clear();
    }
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
    static void releasePauseKey() { mbln_PauseReleased = true; }
    static void steer(Vec2 direction) { mv_Steering = direction; }
    static void type(std::string_view utf8) { mstr_Typed.append(utf8); }
    static void compose(std::string_view utf8) { mstr_Composing.assign(utf8); }
    static void pressBackspace() { mbln_Backspace = true; }
    static void pressEnter() { mbln_Enter = true; }
    static void reset() {
        newFrame();
        mstr_Composing.clear();
        mbln_TextWanted = false;
        mbln_Held = false;
        mv_Position = {};
        mv_Steering = {};
    }

  private:
    static inline bool mbln_Held = false;
    static inline bool mbln_Down = false;
    static inline bool mbln_Up = false;
    static inline bool mbln_BackReleased = false;
    static inline bool mbln_PauseReleased = false;
    static inline Vec2 mv_Steering{};
    static inline Vec2 mv_Position{};
    static inline bool mbln_TextWanted = false;
    static inline bool mbln_Backspace = false;
    static inline bool mbln_Enter = false;
    static inline std::string mstr_Typed;
    static inline std::string mstr_Composing;
};

}  // namespace engine
