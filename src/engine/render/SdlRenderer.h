#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// The window build's backend on SDL_Renderer: pictures of the Atlas and texts of the text cache, both as
// textured triangles so that rotation and partial fills come for free.
class SdlRenderer : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;

    void beginFrame(Color clear) override;
    void drawImage(ImageId image, const RenderVertex* vertices, int count, Color color,
                   bool additive) override;
    void drawText(const TextDraw& text) override;
    void setClip(const ScreenRect* rect) override;
    bool saveScreenshot(const std::string& path) override;
    void endFrame() override;

  private:
    struct Texture {
        SDL_Texture* blend = nullptr;
        SDL_Texture* add = nullptr;  // the same pixels with additive blending
        int version = -1;
    };
    const Texture* texture(ImageId image);

    SDL_Renderer* mp_Renderer;
    std::vector<Texture> mlst_Textures;  // by ImageId
    TextCache m_Texts;
    std::vector<SDL_Vertex> mlst_Vertices;  // reused each draw
};

}  // namespace engine
