/*
 * Keeps the window's last place and full-screen flag in the shared Settings and judges on the next
 * run whether that place can still be used.
 */
#include "engine/window/WindowState.h"

#include "engine/Settings.h"

namespace engine {

namespace {
constexpr const char* kX = "WINDOW_X";
constexpr const char* kY = "WINDOW_Y";
constexpr const char* kWidth = "WINDOW_WIDTH";
constexpr const char* kHeight = "WINDOW_HEIGHT";
constexpr const char* kFullscreen = "WINDOW_FULLSCREEN";
constexpr int kSmallest = 100;  // a kept size below this is no window to restore
}  // namespace

WindowState WindowState::load() {
    const Settings& s = Settings::instance();
    WindowState state;
    state.fullscreen = s.getInt(kFullscreen, 0) != 0;
    const Rect r{s.getInt(kX, 0), s.getInt(kY, 0), s.getInt(kWidth, 0), s.getInt(kHeight, 0)};
    // Both keys must exist, since the default 0,0 would pass for a real corner. A size of 99 by
    // 800 drops the whole place.
    if (s.hasKey(kX) && s.hasKey(kY) && r.width >= kSmallest && r.height >= kSmallest) state.place = r;
    return state;
}

void WindowState::store() const {
    Settings& s = Settings::instance();
    s.setInt(kFullscreen, fullscreen ? 1 : 0);
    // Coordinates kept earlier stay untouched when there is no place.
    if (!place) return;
    s.setInt(kX, place->x);
    s.setInt(kY, place->y);
    s.setInt(kWidth, place->width);
    s.setInt(kHeight, place->height);
}

std::optional<WindowState::Rect> WindowState::placeOn(const std::vector<Rect>& displays) const {
    if (!place) return std::nullopt;
    // With x 1800 and width 400 the middle is 2000, off a single display spanning 0 to 1919.
    const int midX = place->x + place->width / 2, midY = place->y + place->height / 2;
    for (const Rect& d : displays)
        if (d.contains(midX, midY)) return place;
    return std::nullopt;
}

}  // namespace engine
