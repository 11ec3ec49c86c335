#include "util/TavLocal.h"

#include "engine/Localization.h"

#include <algorithm>

std::string TavLocal::get(std::string_view value) {
    // Terms are kept on one line: a line break in the text is a space in its key.
    std::string key(value);
    std::replace(key.begin(), key.end(), '\n', ' ');
    if (const auto translation = engine::Localization::instance().getTermTranslation(key))
        return std::string(*translation);
    return std::string(value);
}
