#pragma once

#include <optional>
#include <vector>

namespace engine {

// Where the window was, how big, and whether it filled its display: kept in the settings
// ("WINDOW_X", "WINDOW_Y", "WINDOW_WIDTH", "WINDOW_HEIGHT", "WINDOW_FULLSCREEN") from one run to the
// next. The place is of the window's outer corner on the desktop, in its pixels.
struct WindowState {
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    };

    std::optional<Rect> place;  // none kept yet
    bool fullscreen = false;

    static WindowState load();
    // Into the settings, written with them when the game pauses or quits.
    void store() const;

    // The kept place when the displays of today still show it (its middle lies on one of them), else
    // none: the window opens centred. Its kept size is used either way.
    std::optional<Rect> placeOn(const std::vector<Rect>& displays) const;
};

}  // namespace engine
