#pragma once

namespace engine {

// The screen the game draws on, in logical pixels with the origin at the bottom left and y up.
// It keeps its portrait size whatever the window's: the window shows it scaled and letterboxed.
class Screen {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width() { return mn_Width; }
    static int height() { return mn_Height; }
    static void setSize(int width, int height) { mn_Width = width, mn_Height = height; }

  private:
    static inline int mn_Width = kDefaultWidth;
    static inline int mn_Height = kDefaultHeight;
};

}  // namespace engine
