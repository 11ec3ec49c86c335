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
    out.clear();
    out.emplace_back();
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&] {
        if (!current.empty()) out.back().runs.push_back({std::move(current), stack.back(), stack.size() > 1});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        std::string_view rest = text.substr(i);
        if (rest[0] == '\n') {
            flush();
            out.emplace_back();
            ++i;
        } else if (auto tag = colorTagAt(rest)) {
            flush();
            Color c = Color::rgb(*tag);
            c.a = base.a;
            stack.push_back(c);
            i += 8;
        } else if (popTagAt(rest)) {
            flush();
            if (stack.size() > 1) stack.pop_back();
            i += 3;
        } else {
            current += rest[0];
            ++i;
        }
    }
    flush();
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
