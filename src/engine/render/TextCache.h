#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Texts rasterised once into textures (white, tinted when drawn) and kept by text, size, weight and
// alignment, so a text drawn every frame is not rasterised again. Korean glyphs come from the Nanum fonts.
class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    explicit TextCache(SDL_Renderer* renderer) : mp_Renderer(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // nullptr for an empty text or when no font could be opened.
    const Entry* get(std::string_view text, int fontSize, bool bold, TextAlignment alignment);
    // Lets go of texts not drawn for a while (changing numbers would otherwise pile up).
    void endFrame();

  private:
    SDL_Renderer* mp_Renderer;
    std::unordered_map<std::string, Entry> mdic_Entries;
    std::string mstr_Key;  // reused so a lookup does not allocate
    uint64_t mn_Frame = 0;
};

}  // namespace engine
