/*
 * Draws pictures and texts through an SDL_Renderer as textured triangles. Callers give positions
 * with y up from the bottom of the screen, and each draw flips them against Screen::height()
 * because SDL counts down from the top. Pictures take their texture from a list indexed by ImageId
 * that follows the Atlas versions, while texts take theirs from the text cache. beginFrame resets
 * the counts, the draws add to them, and endFrame presents the result. The SDL_Renderer is
 * borrowed and must outlive this object, whose destructor still destroys textures.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shared/Log.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// Clamping first keeps a channel outside 0..1 from wrapping round in the byte: 1.2 becomes 255,
// and 0.5 rounds to 128.
SDL_Color toSdl(Color c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The pitch is four bytes per pixel with no padding between rows. On a little-endian machine
// ABGR8888 lies in memory as R, G, B, A.
SDL_Texture* makeTexture(SDL_Renderer* renderer, const Atlas::Image& image, SDL_BlendMode blend) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, blend);
    return t;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : mp_Renderer(renderer), m_Texts(renderer) {
    mlst_Vertices.reserve(256);
    // Every picture known at start becomes a texture now rather than during play.
    for (ImageId id = 0; id < Atlas::count(); ++id) texture(id);
}

SdlRenderer::~SdlRenderer() {
    for (Texture& t : mlst_Textures) {
        if (t.blend) SDL_DestroyTexture(t.blend);
        if (t.add) SDL_DestroyTexture(t.add);
    }
}

// The returned pointer goes into mlst_Textures, so a later call that grows the list can leave it
// dangling; use it before asking for another id.
const SdlRenderer::Texture* SdlRenderer::texture(ImageId id) {
    const Atlas::Image* image = Atlas::image(id);
    if (!image) return nullptr;
    if (static_cast<size_t>(id) >= mlst_Textures.size()) mlst_Textures.resize(id + 1);
    Texture& t = mlst_Textures[id];
    // A new slot starts at version -1, and a changed picture has both of its textures rebuilt here
    // on its next use.
    if (t.version != image->version) {
        if (t.blend) SDL_DestroyTexture(t.blend);
        if (t.add) SDL_DestroyTexture(t.add);
        t.blend = makeTexture(mp_Renderer, *image, SDL_BLENDMODE_BLEND);
        t.add = makeTexture(mp_Renderer, *image, SDL_BLENDMODE_ADD);
        // Stored even when creation failed, so a failure is logged once per version rather than on
        // every draw.
        t.version = image->version;
        if (!t.blend)
            logError(std::string("render: no texture for ") + image->name + " (" + SDL_GetError() + ")");
    }
    return &t;
}

void SdlRenderer::beginFrame(Color clear) {
    countFrameStart();
    // The letterbox bars stay black; the screen itself takes the clear colour.
    SDL_SetRenderDrawColor(mp_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(mp_Renderer);
    const SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawColor(mp_Renderer, c.r, c.g, c.b, 255);
    const SDL_Rect all{0, 0, Screen::width(), Screen::height()};
    SDL_RenderFillRect(mp_Renderer, &all);
}

void SdlRenderer::drawImage(ImageId image, const RenderVertex* vertices, int count, Color color,
                            bool additive) {
    const Texture* t = texture(image);
    SDL_Texture* sdl = t ? (additive ? t->add : t->blend) : nullptr;
    // A picture without a texture, or with less than one triangle, is neither drawn nor counted.
    if (!sdl || count < 3) return;
    ++m_Stats.images;
    m_Stats.triangles += count / 3;
    const SDL_Color c = toSdl(color);
    const float height = static_cast<float>(Screen::height());
    mlst_Vertices.clear();
    for (int i = 0; i < count; ++i) {
        const RenderVertex& v = vertices[i];
        // Both y and v flip: at a screen height of 720 a point at y 100 lands at 620, and v 0, the
        // picture's bottom, becomes 1, the last texture row.
        mlst_Vertices.push_back(
            SDL_Vertex{SDL_FPoint{v.position.x, height - v.position.y}, c, SDL_FPoint{v.uv.x, 1.f - v.uv.y}});
    }
    SDL_RenderGeometry(mp_Renderer, sdl, mlst_Vertices.data(), count, nullptr, 0);
}

void SdlRenderer::setClip(const ScreenRect* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(mp_Renderer, nullptr);
        return;
    }
    // SDL wants the top edge: with a height of 720, a rectangle at y 100 that is 50 high starts at
    // 570.
    const SDL_Rect r{static_cast<int>(std::floor(rect->x)),
                     static_cast<int>(std::floor(Screen::height() - rect->y - rect->h)),
                     static_cast<int>(std::ceil(rect->w)), static_cast<int>(std::ceil(rect->h))};
    SDL_RenderSetClipRect(mp_Renderer, &r);
}

void SdlRenderer::drawText(const TextDraw& text) {
    const TextCache::Entry* entry = m_Texts.get(text.text, text.fontSize, text.bold, text.alignment);
    if (!entry) return;
    ++m_Stats.texts;
    const float w = entry->width * text.scale, h = entry->height * text.scale;
    const float rad = text.rotation * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float height = static_cast<float>(Screen::height());
    const SDL_Color c = toSdl(text.color);
    // Corners relative to the anchor point, rotated about it; texture rows go down.
    const float x0 = -text.anchor.x * w, y0 = -text.anchor.y * h;
    // Corners run top left, top right, bottom right, bottom left, still with y up, so a positive
    // rotation turns counter-clockwise. With a centred anchor and a width of 100, x goes from -50
    // to 50.
    const float cx[4] = {x0, x0 + w, x0 + w, x0}, cy[4] = {y0 + h, y0 + h, y0, y0};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const float sx = text.position.x + cx[i] * cs - cy[i] * sn;
        const float sy = text.position.y + cx[i] * sn + cy[i] * cs;
        quad[i] = SDL_Vertex{SDL_FPoint{sx, height - sy}, c, SDL_FPoint{u[i], v[i]}};
    }
    // Two triangles sharing the diagonal from top left to bottom right.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mp_Renderer, entry->texture, quad, 4, kIndices, 6);
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(mp_Renderer, &w, &h) != 0) return false;
    // Read the whole output, letterbox bars included, without the logical scaling in the way.
    SDL_RenderSetLogicalSize(mp_Renderer, 0, 0);
    SDL_RenderSetScale(mp_Renderer, 1, 1);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The checks stop at the first failure, so a missing surface is never read into and a failed
    // read writes no file.
    bool ok = surface && SDL_RenderReadPixels(mp_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                              surface->pitch) == 0;
    ok = ok && SDL_SaveBMP(surface, path.c_str()) == 0;
    if (!ok) logError(std::string("render: screenshot failed (") + SDL_GetError() + ")");
    if (surface) SDL_FreeSurface(surface);
    // Reached on failure as well, since later frames need the logical size back for their
    // coordinates.
    SDL_RenderSetLogicalSize(mp_Renderer, Screen::width(), Screen::height());
    return ok;
}

void SdlRenderer::endFrame() {
    SDL_RenderPresent(mp_Renderer);
    m_Texts.endFrame();
    // Runs on across frames; countFrameStart leaves it alone.
    ++m_Stats.frames;
}

}  // namespace engine
