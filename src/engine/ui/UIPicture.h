#pragma once
#include <optional>
#include <string_view>

#include "engine/render/Atlas.h"

namespace engine {

// What a UI picture name draws: a picture of the Atlas (the plain square for an empty name, a shape for a
// shape's name), and the border a sliced one keeps unstretched.
struct UIPicture {
    std::optional<ImageId> image;    // none: the name names no picture, so nothing draws
    std::optional<int> sliceBorder;  // picture pixels; none: a sliced quad draws whole

    static UIPicture find(std::string_view name);
    static void setSliceBorder(std::string_view name, int pixels);
    // Raised by every setSliceBorder: a kept lookup older than this may be out of date.
    static int bordersVersion() { return smn_BordersVersion; }

private:
    static inline int smn_BordersVersion = 0;
};

// A name's picture looked up once and kept until the name changes (forget) or another lookup could answer
// otherwise: the Atlas took a new name or a border was set.
class UIPictureCache {
public:
    const UIPicture& get(std::string_view name) const {
        if (mn_AtlasNames != Atlas::namesVersion() || mn_Borders != UIPicture::bordersVersion()) {
            m_Picture = UIPicture::find(name);
            mn_AtlasNames = Atlas::namesVersion();
            mn_Borders = UIPicture::bordersVersion();
        }
        return m_Picture;
    }
    void forget() { mn_AtlasNames = -1; }

private:
    mutable UIPicture m_Picture;
    mutable int mn_AtlasNames = -1;
    mutable int mn_Borders = -1;
};

}  // namespace engine
