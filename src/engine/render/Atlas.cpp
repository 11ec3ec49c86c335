/*
 * Builds the picture list on first use, painting one square cell per Shape in enum order so that a
 * shape's value is its index. Later pictures are appended and none is removed, so an id stays
 * valid for the whole run.
 */
#include "engine/render/Atlas.h"

#include <algorithm>

namespace engine {

std::vector<Atlas::Image>& Atlas::images() {
    static std::vector<Image> list = [] {
        std::vector<Image> shapes;
        for (int s = 0; s < static_cast<int>(Shape::Count); ++s) {
            Image image;
            image.name = shapeName(static_cast<Shape>(s));
            image.width = image.height = kShapeCell;
            image.pixels.resize(static_cast<size_t>(kShapeCell) * kShapeCell * 4);
            paintShape(static_cast<Shape>(s), image.pixels.data(), kShapeCell, kShapeCell);
            shapes.push_back(std::move(image));
        }
        return shapes;
    }();
    return list;
}

// Sizes below 1 are raised to 1. The painter gets a cleared buffer, so pixels it leaves alone are
// transparent. It must not add a picture of a new name itself: the list could grow and move the
// image being painted.
ImageId Atlas::add(std::string_view name, int width, int height, const Painter& paint) {
    auto& list = images();
    width = std::max(1, width), height = std::max(1, height);
    const std::optional<ImageId> existing = find(name);
    Image& image = existing ? list[*existing] : list.emplace_back();
    if (!existing) {
        image.name = name;
        ++smn_NamesVersion;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    paint(image.pixels.data(), width, height);
    ++image.version;
    return existing ? *existing : static_cast<ImageId>(list.size() - 1);
}

std::optional<ImageId> Atlas::find(std::string_view name) {
    const auto& list = images();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<ImageId>(i);
    return std::nullopt;
}

// The pointer holds only until a picture of a new name is added, which may move the list.
const Atlas::Image* Atlas::image(ImageId id) {
    const auto& list = images();
    return id >= 0 && id < static_cast<ImageId>(list.size()) ? &list[id] : nullptr;
}

int Atlas::count() {
    return static_cast<int>(images().size());
}

}  // namespace engine
