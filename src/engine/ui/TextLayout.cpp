/*
 * Measures coloured runs character by character and breaks lines that are too wide. layoutLines()
 * first writes widths in place and stops there if everything fits; otherwise it builds a new list,
 * copying the lines that fit and passing the others to wrapLine(). The measurer comes in as a
 * parameter, and textMeasurer() offers the shared one.
 */
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

// Not owned: an installed measurer must outlive its use. Setting null brings the estimate back.
const TextMeasurer* gMeasurer = nullptr;

// The bytes are a view into the source run's text, so the source lines must stay untouched until
// wrapping is done.
struct Glyph {
    std::string_view bytes;
    size_t run;
    float width;
};

// Adds a glyph to a wrapped line; a glyph from another run of the source line starts a new run.
void appendGlyph(TextLine& line, const Glyph& g, const std::vector<TextRun>& source, size_t& lastRun) {
    if (line.runs.empty() || lastRun != g.run) {
        line.runs.push_back({std::string(), source[g.run].color, source[g.run].tagged});
        lastRun = g.run;
    }
    line.runs.back().text += g.bytes;
    line.runs.back().width += g.width;
    line.width += g.width;
}

// Breaks one measured line into lines no wider than maxWidth.
void wrapLine(const TextLine& in, const std::vector<Glyph>& glyphs, float maxWidth, std::vector<TextLine>& out) {
    size_t start = 0;
    while (start < glyphs.size()) {
        float width = 0;
        size_t end = start;
        size_t lastSpace = SIZE_MAX;
        // The first glyph is taken whatever its width, so a character wider than maxWidth gets its
        // own line and the loop still moves on.
        while (end < glyphs.size() && (end == start || width + glyphs[end].width <= maxWidth)) {
            if (glyphs[end].bytes == " ") lastSpace = end;
            width += glyphs[end].width;
            ++end;
        }
        size_t next = end;
        // The space that did not fit is the break itself and is dropped; any further spaces begin
        // the next line.
        if (end < glyphs.size() && glyphs[end].bytes == " ") {
            next = end + 1;
        } else if (end < glyphs.size() && lastSpace != SIZE_MAX && lastSpace > start) {
            // Goes back to the last space: with glyphs 1 wide and a limit of 5, "ab cdef" stops
            // before "e" and becomes "ab" and "cdef". A space at the very start is no break, as it
            // would leave an empty line.
            end = lastSpace;
            next = lastSpace + 1;
        }
        TextLine line;
        size_t lastRun = SIZE_MAX;
        for (size_t i = start; i < end; ++i) appendGlyph(line, glyphs[i], in.runs, lastRun);
        out.push_back(std::move(line));
        start = next;
    }
}

}  // namespace

size_t utf8Length(std::string_view s) {
    auto c = static_cast<unsigned char>(s[0]);
    // The leading bits give the length, and the bytes after are not checked. The string must not
    // be empty; a character cut off by its end counts as one byte.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return n <= s.size() ? n : 1;
}

float EstimatedTextMeasurer::advance(std::string_view glyph, int fontSize) const {
    return static_cast<float>(fontSize) * (glyph.size() == 1 ? 0.5f : 1.0f);
}

const TextMeasurer& textMeasurer() {
    static const EstimatedTextMeasurer estimate;
    return gMeasurer ? *gMeasurer : estimate;
}

void setTextMeasurer(const TextMeasurer* measurer) { gMeasurer = measurer; }

void layoutLines(std::vector<TextLine>& lines, float maxWidth, int fontSize, const TextMeasurer& measurer) {
    // Most labels never wrap: they are measured in place, so laying one out again when its text changes
    // allocates nothing here.
    bool wraps = false;
    for (TextLine& line : lines) {
        float width = 0;
        bool anyGlyph = false;
        for (TextRun& run : line.runs) {
            run.width = 0;
            std::string_view text = run.text;
            for (size_t i = 0; i < text.size();) {
                size_t n = utf8Length(text.substr(i));
                const float advance = measurer.advance(text.substr(i, n), fontSize);
                width += advance;
                run.width += advance;
                anyGlyph = true;
                i += n;
            }
        }
        line.width = width;
        // The same test decides below which lines are wrapped, so the two must agree.
        if (!(maxWidth <= 0 || width <= maxWidth || !anyGlyph)) wraps = true;
    }
    if (!wraps) return;

    std::vector<TextLine> out;
    std::vector<Glyph> glyphs;
    for (const TextLine& line : lines) {
        glyphs.clear();
        float width = 0;
        std::vector<float> runWidths(line.runs.size(), 0.0f);
        for (size_t r = 0; r < line.runs.size(); ++r) {
            std::string_view text = line.runs[r].text;
            for (size_t i = 0; i < text.size();) {
                size_t n = utf8Length(text.substr(i));
                Glyph g{text.substr(i, n), r, measurer.advance(text.substr(i, n), fontSize)};
                width += g.width;
                runWidths[r] += g.width;
                glyphs.push_back(g);
                i += n;
            }
        }
        if (maxWidth <= 0 || width <= maxWidth || glyphs.empty()) {
            out.push_back(line);
            out.back().width = width;
            for (size_t r = 0; r < runWidths.size(); ++r) out.back().runs[r].width = runWidths[r];
        } else {
            wrapLine(line, glyphs, maxWidth, out);
        }
    }
    // Replaced only now, because the glyphs point into the old lines.
    lines = std::move(out);
}

}  // namespace engine
