/*
 * Keeps rasterised texts in a map keyed by content and style. get() returns a stored texture or
 * makes one, stamping it with the current frame number; endFrame advances that number and, once
 * the map is large, drops entries unused for too long. An entry's pointer survives further get()
 * calls but may die in endFrame, so it should not be kept across frames.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/render/Font.h"

namespace engine {

namespace {
// At or below this count even stale texts stay; above it, recently used ones still do.
constexpr size_t kKeepEntries = 512;
constexpr uint64_t kStaleFrames = 120;
}  // namespace

TextCache::~TextCache() {
    for (auto& [key, entry] : mdic_Entries) SDL_DestroyTexture(entry.texture);
}

const TextCache::Entry* TextCache::get(std::string_view text, int fontSize, bool bold,
                                       TextAlignment alignment) {
    if (text.empty()) return nullptr;
    // Clamped before the key is built, so sizes beyond a limit share one entry.
    fontSize = std::clamp(fontSize, Font::kMinSize, Font::kMaxSize);
    char tail[24];
    // The separator keeps text and size apart: without it, "A1" at size 20 and "A" at size 120
    // would share a key.
    std::snprintf(tail, sizeof tail, "\x1f%d%c%d", fontSize, bold ? 'b' : 'r', static_cast<int>(alignment));
    mstr_Key.assign(text);
    mstr_Key.append(tail);
    auto it = mdic_Entries.find(mstr_Key);
    if (it != mdic_Entries.end()) {
        it->second.lastUsed = mn_Frame;
        return &it->second;
    }
    TTF_Font* f = Font::get(fontSize, bold);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
    const std::string utf8(text);
    // Wrap length 0: lines break only at the text's own line breaks.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) return nullptr;
    Entry entry;
    entry.texture = SDL_CreateTextureFromSurface(mp_Renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.lastUsed = mn_Frame;
    SDL_FreeSurface(surface);
    // Failures are not stored, so the next call tries again.
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return &mdic_Entries.emplace(mstr_Key, entry).first->second;
}

void TextCache::endFrame() {
    ++mn_Frame;
    if (mdic_Entries.size() <= kKeepEntries) return;
    for (auto it = mdic_Entries.begin(); it != mdic_Entries.end();) {
        // A text last used in frame 100 goes when the counter reaches 221.
        if (mn_Frame - it->second.lastUsed > kStaleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = mdic_Entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
