#include "engine/ui/ColorTags.h"

#include <optional>

namespace engine {
namespace {

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// A colour tag at the start of `s`: "[RRGGBB]" yields its colour value; nullopt when it is no tag.
std::optional<uint32_t> colorTagAt(std::string_view s) {
    if (s.size() < 8 || s[0] != '[' || s[7] != ']') return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 1; i < 7; ++i) {
        auto d = hexDigit(s[i]);
        if (!d) return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(*d);
    }
    return v;
}

bool popTagAt(std::string_view s) { return s.substr(0, 3) == "[-]"; }

}  // namespace

void parseColorTags(std::string_view text, Color base, std::vector<TextLine>& out) {
    // The lines and runs already in `out` are written over in place, so parsing a label's new text of
    // the same shape as the old (a counter ticking) takes nothing from the heap.
    thread_local std::vector<Color> stack;
    stack.assign(1, base);
    size_t lines = 0, runs = 0;
    auto newLine = [&] {
        if (lines > 0) out[lines - 1].runs.resize(runs);
        if (lines == out.size()) out.emplace_back();
        out[lines].width = 0;
        ++lines;
        runs = 0;
    };
    size_t segment = 0;  // where the text of the run being read began
    auto flush = [&](size_t end) {
        if (end > segment) {
            std::vector<TextRun>& list = out[lines - 1].runs;
            if (runs == list.size()) list.emplace_back();
            TextRun& run = list[runs++];
            run.text.assign(text.substr(segment, end - segment));
            run.color = stack.back();
            run.tagged = stack.size() > 1;
            run.width = 0;
        }
    };
    newLine();
    for (size_t i = 0; i < text.size();) {
        std::string_view rest = text.substr(i);
        if (rest[0] == '\n') {
            flush(i);
            newLine();
            i += 1;
        } else if (auto tag = colorTagAt(rest)) {
            flush(i);
            Color c = Color::rgb(*tag);
            c.a = base.a;
            stack.push_back(c);
            i += 8;
        } else if (popTagAt(rest)) {
            flush(i);
            if (stack.size() > 1) stack.pop_back();
            i += 3;
        } else {
            ++i;
            continue;
        }
        segment = i;
    }
    flush(text.size());
    out[lines - 1].runs.resize(runs);
    out.resize(lines);
}

std::string stripColorTags(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size();) {
        std::string_view rest = text.substr(i);
        if (colorTagAt(rest)) {
            i += 8;
        } else if (popTagAt(rest)) {
            i += 3;
        } else {
            plain += rest[0];
            ++i;
        }
    }
    return plain;
}

}  // namespace engine
