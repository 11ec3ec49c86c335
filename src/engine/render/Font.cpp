/*
 * Opens fonts on demand and measures or checks text with them. Both measure and provides go
 * through get, which starts SDL_ttf on first use and keeps each opened font in one process-wide
 * store, keyed by size and weight. closeAll empties that store, so pointers handed out by get are
 * dead after it.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>

#include "shared/Log.h"

namespace engine {

const char* Font::path(bool bold) {
    return bold ? "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"
                : "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
}

namespace {
struct Fonts {
    std::map<int, TTF_Font*> open;  // key: size * 2 + bold
    bool started = false, missing = false;
    // Fonts are closed before TTF_Quit because they belong to the library. Clearing both flags
    // lets the next get start over, even after a failure.
    void close() {
        for (auto& [key, font] : open) TTF_CloseFont(font);
        open.clear();
        if (started) TTF_Quit();
        started = missing = false;
    }
    // Fonts still open when the process ends (a test that measured text) are closed on the way out.
    ~Fonts() { close(); }
};
Fonts& fonts() {
    static Fonts f;
    return f;
}
}  // namespace

void Font::closeAll() { fonts().close(); }

TTF_Font* Font::get(int fontSize, bool bold) {
    Fonts& state = fonts();
    auto& open = state.open;
    bool& started = state.started;
    bool& missing = state.missing;
    if (!started) {
        started = true;
        if (TTF_Init() != 0) {
            logError(std::string("text: cannot start the font library (") + TTF_GetError() + ")");
            missing = true;
        }
    }
    if (missing) return nullptr;
    fontSize = std::clamp(fontSize, kMinSize, kMaxSize);
    // Built from the clamped size, so requests for 300 and 256 share one font; 32 gives 64 for
    // regular and 65 for bold.
    const int key = fontSize * 2 + (bold ? 1 : 0);
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path(bold), fontSize);
    if (!f && bold) f = TTF_OpenFont(path(false), fontSize);
    if (!f) {
        logError(std::string("text: no Korean font (") + TTF_GetError() + "); install fonts-nanum");
        missing = true;
        return nullptr;
    }
    open.emplace(key, f);
    return f;
}

bool Font::provides(std::string_view text, bool bold) {
    TTF_Font* f = get(32, bold);
    if (!f) return false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (i + n > text.size()) return false;
        // Strips the length marker from the lead byte; each following byte adds six bits. EA B0 80
        // gives 0x0A, then 0x2B0, then 0xAC00.
        Uint32 cp = n == 1 ? c : c & (0xFFu >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        i += n;
        if (cp == '\n') continue;
        if (!TTF_GlyphIsProvided32(f, cp)) return false;
    }
    return true;
}

Vec2 Font::measure(std::string_view text, int fontSize, bool bold) {
    TTF_Font* f = get(fontSize, bold);
    if (!f || text.empty()) return {};
    int widest = 0, lines = 0;
    std::string line;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t to = std::min(text.find('\n', from), text.size());
        line.assign(text.substr(from, to - from));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        from = to + 1;
    }
    // The last line takes the full font height, each one before it a line skip. A trailing break
    // counts as one more, empty line.
    const int height = TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace engine
