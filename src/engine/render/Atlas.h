#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Shape.h"

namespace engine {

using ImageId = int;

// Every picture the game draws, painted by code (there are no art files) and found by name. The shapes
// come first, with ids equal to their Shape values; the game and the UI add their own pictures at start.
// Backends turn a picture into a texture the first time it is drawn, and again after it was repainted.
class Atlas {
  public:
    // Pixels are RGBA, 8 bits per channel, rows top first, not premultiplied.
    using Painter = std::function<void(uint8_t* rgba, int width, int height)>;

    struct Image {
        std::string name;
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
        int version = 0;  // raised by each repaint
    };

    // Adds a picture, or repaints the one of that name (keeping its id).
    static ImageId add(std::string_view name, int width, int height, const Painter& paint);
    static std::optional<ImageId> find(std::string_view name);
    static ImageId of(Shape shape) { return static_cast<ImageId>(shape); }
    // nullptr for an id that names no picture.
    static const Image* image(ImageId id);
    static int count();
    // Raised each time a picture of a new name is added (a repaint keeps its id, so leaves it): a name
    // looked up before may have another answer after.
    static int namesVersion() { return smn_NamesVersion; }

  private:
    static std::vector<Image>& images();
    static inline int smn_NamesVersion = 0;
};

}  // namespace engine
