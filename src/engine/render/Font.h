#pragma once

#include <string_view>

#include "engine/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The Korean font (Nanum Gothic, regular and bold, from fonts-nanum), opened once per pixel size. Works
// without a window, so headless layout measures texts exactly as the window build does.
class Font {
  public:
    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 256;

    // Width and height in pixels of the text as drawn (lines break at its line breaks); zero without a font.
    static Vec2 measure(std::string_view text, int fontSize, bool bold);
    // Whether every character of the text has a glyph of its own in the font (none would show as a box).
    static bool provides(std::string_view text, bool bold);
    // nullptr (logged once) when the font files are missing.
    static TTF_Font* get(int fontSize, bool bold);
    static const char* path(bool bold);
    // Closes every opened font (at the end of a run); later calls open them again.
    static void closeAll();
};

}  // namespace engine
