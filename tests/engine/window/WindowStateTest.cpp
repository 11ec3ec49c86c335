/*
 * Checks how a window's rectangle and full-screen flag last from one run to the next through
 * Settings, and when a stored rectangle may still be used. The fixture points Settings at a
 * temporary folder; a restart is played by saving and then pointing Settings at that same folder
 * again.
 */
#include "engine/window/WindowState.h"

#include <gtest/gtest.h>

#include "../TempDir.h"
#include "engine/Settings.h"

using namespace engine;

namespace {
class WindowStateTest : public ::testing::Test {
protected:
    WindowStateTest() { Settings::useFolder(dir.path()); }
    // Runs before the two TempDir members are destroyed, so Settings moves off dir while both
    // folders still exist.
    ~WindowStateTest() override { Settings::useFolder(other.path()); }
    TempDir dir, other;
};
}  // namespace

TEST_F(WindowStateTest, APlaceAndFullScreenAreKeptFromOneRunToTheNext) {
    EXPECT_FALSE(WindowState::load().place) << "a first run keeps nothing yet";
    WindowState state;
    state.place = WindowState::Rect{1930, 40, 540, 960};
    state.fullscreen = true;
    state.store();
    ASSERT_TRUE(Settings::instance().save());

    Settings::useFolder(dir.path());  // the next run reads the file
    const WindowState next = WindowState::load();
    ASSERT_TRUE(next.place);
    EXPECT_EQ(next.place->x, 1930);
    EXPECT_EQ(next.place->y, 40);
    EXPECT_EQ(next.place->width, 540);
    EXPECT_EQ(next.place->height, 960);
    EXPECT_TRUE(next.fullscreen);
}

TEST_F(WindowStateTest, APlaceNoDisplayShowsAnyMoreOpensCentred) {
    WindowState state;
    state.place = WindowState::Rect{1930, 40, 540, 960};  // on the second of two displays
    const std::vector<WindowState::Rect> two = {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
    const std::vector<WindowState::Rect> one = {{0, 0, 1920, 1080}};
    ASSERT_TRUE(state.placeOn(two));
    EXPECT_EQ(state.placeOn(two)->x, 1930);
    EXPECT_FALSE(state.placeOn(one)) << "the second display is gone: centred on the first";
    // Only 1920 - 1700 = 220 of its 540 pixels lie on the display, so some overlap alone is not
    // enough.
    state.place = WindowState::Rect{1700, 40, 540, 960};  // mostly off the right edge of the first
    EXPECT_FALSE(state.placeOn(one));
}

TEST_F(WindowStateTest, ATooSmallOrHalfKeptPlaceIsNone) {
    Settings& s = Settings::instance();
    s.setInt("WINDOW_X", 10);
    s.setInt("WINDOW_WIDTH", 540);
    s.setInt("WINDOW_HEIGHT", 960);
    EXPECT_FALSE(WindowState::load().place) << "no y";
    // With y present all four values exist, so the height of 3 is what rules the place out.
    s.setInt("WINDOW_Y", 10);
    s.setInt("WINDOW_HEIGHT", 3);
    EXPECT_FALSE(WindowState::load().place);
}
