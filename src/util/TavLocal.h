#pragma once

#include <optional>
#include <string>
#include <string_view>

// The translation lookup every shown text passes through: the Korean text is both the key and the
// fallback, so the game shows Korean wherever no translation exists.
class TavLocal {
  public:
    static std::string get(std::string_view value);
    // The same text without a copy: a view of the term table or of `value`, for texts redrawn often.
    static std::string_view view(std::string_view value);

    // The Korean text that `shown` was looked up from, when it is a term of the table as shown in the current
    // language (a translation, or the Korean text itself); none for a text that no term gives (a number, a
    // filled-in format). Lets shown texts change language in place.
    static std::optional<std::string> sourceOf(std::string_view shown);

    // Korean particle tokens ("(을)를", …) of `text` settled for the word before them; other languages
    // have no such tokens to settle, so their texts are left as they are.
    static std::string particles(std::string_view text);
};
