#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// One stretch of a label's text drawn in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool tagged = false;  // coloured by a tag rather than by the label
    float width = 0;      // measured when the line is laid out
};

// One drawn line of a label: the runs in order, and their measured width once laid out.
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};

// Splits a label's text at its line breaks into coloured runs. "[RRGGBB]" switches to that colour (keeping the
// base alpha) and "[-]" returns to the colour before it; any other bracketed text is shown as written.
void parseColorTags(std::string_view text, Color base, std::vector<TextLine>& out);

// The text a reader sees: colour tags removed, line breaks kept.
std::string stripColorTags(std::string_view text);

}  // namespace engine
