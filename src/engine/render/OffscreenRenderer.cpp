/*
 * Builds a chain in which the backend draws through a software renderer into a surface. Each part
 * uses the one before it, so they are made in that order and released in reverse.
 */
#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>

#include "engine/window/Screen.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(std::string& error) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<OffscreenRenderer> made(new OffscreenRenderer());
    made->mp_Surface =
        SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (made->mp_Surface) made->mp_Software = SDL_CreateSoftwareRenderer(made->mp_Surface);
    if (!made->mp_Software) {
        error = SDL_GetError();
        // Leaving here destroys the half-built object, whose destructor frees the surface if that
        // was made.
        return nullptr;
    }
    SDL_RenderSetLogicalSize(made->mp_Software, Screen::width(), Screen::height());
    made->mp_Backend = std::make_unique<SdlRenderer>(made->mp_Software);
    return made;
}

OffscreenRenderer::~OffscreenRenderer() {
    mp_Backend.reset();
    if (mp_Software) SDL_DestroyRenderer(mp_Software);
    if (mp_Surface) SDL_FreeSurface(mp_Surface);
}

}  // namespace engine
