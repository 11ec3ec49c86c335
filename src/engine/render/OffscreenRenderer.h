#pragma once

#include <memory>
#include <string>

#include "engine/render/SdlRenderer.h"

struct SDL_Surface;

namespace engine {

// The window build's backend drawing through SDL's software renderer into a picture in memory of the
// screen's size: screenshots of runs without a window (no display needed).
class OffscreenRenderer {
  public:
    // nullptr, with SDL's reason in error, when SDL cannot make the picture or its renderer.
    static std::unique_ptr<OffscreenRenderer> create(std::string& error);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    Renderer& renderer() { return *mp_Backend; }

  private:
    OffscreenRenderer() = default;
    SDL_Surface* mp_Surface = nullptr;
    SDL_Renderer* mp_Software = nullptr;
    std::unique_ptr<SdlRenderer> mp_Backend;  // holds textures of mp_Software: goes first
};

}  // namespace engine
