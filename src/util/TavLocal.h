#pragma once

#include <string>
#include <string_view>

// The translation lookup every shown text passes through: the Korean text is both the key and the
// fallback, so the game shows Korean wherever no translation exists.
class TavLocal {
  public:
    static std::string get(std::string_view value);
};
