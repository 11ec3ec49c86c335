#pragma once
#include <string_view>
#include <vector>

#include "engine/ui/ColorTags.h"

namespace engine {

// How wide one character is drawn. The window build measures with its font; headless runs use an estimate.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // `glyph` is one UTF-8 encoded character.
    virtual float advance(std::string_view glyph, int fontSize) const = 0;
};

// Half an em for ASCII, a full em for everything else (Hangul is square).
class EstimatedTextMeasurer final : public TextMeasurer {
public:
    float advance(std::string_view glyph, int fontSize) const override;
};

// The measurer labels use: the one installed by the window backend, else the estimate.
const TextMeasurer& textMeasurer();
void setTextMeasurer(const TextMeasurer* measurer);

// Measures every line and, when maxWidth is above 0, breaks lines that are wider: at the last space that fits
// (the space is dropped), else between characters. Runs keep their colours across a break.
void layoutLines(std::vector<TextLine>& lines, float maxWidth, int fontSize, const TextMeasurer& measurer);

// Byte length of the UTF-8 character that starts at s[0] (1 for a stray byte, so nothing loops forever).
size_t utf8Length(std::string_view s);

}  // namespace engine
