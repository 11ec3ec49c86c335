#include "engine/ui/UIPicture.h"

#include <map>
#include <string>

#include "engine/render/Shape.h"

namespace engine {
namespace {

// Looked up by the name as it stands: a lookup makes no key string.
std::map<std::string, int, std::less<>>& borders() {
    static std::map<std::string, int, std::less<>> byName;
    return byName;
}

}  // namespace

UIPicture UIPicture::find(std::string_view name) {
    UIPicture picture;
    if (name.empty())
        picture.image = Atlas::of(Shape::Square);
    else if (auto id = Atlas::find(name))
        picture.image = id;
    else if (auto shape = shapeFromName(name))
        picture.image = Atlas::of(*shape);
    if (auto it = borders().find(name); it != borders().end()) picture.sliceBorder = it->second;
    return picture;
}

void UIPicture::setSliceBorder(std::string_view name, int pixels) {
    borders()[std::string(name)] = pixels;
    ++smn_BordersVersion;
}

}  // namespace engine
