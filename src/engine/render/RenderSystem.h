#pragma once

#include <functional>
#include <vector>

namespace engine {

class Camera;
class Drawable;
class Renderer;
class World;

// Draws a world: each camera in rising depth draws the drawables it sees, sorted, and then the overlays
// (the UI) draw on top. Drawables and cameras enter and leave the registry themselves.
class RenderSystem {
  public:
    // Starts the renderer's frame and draws everything; the caller ends the frame.
    static void render(World& world, Renderer& renderer);

    using Overlay = std::function<void(Renderer&)>;
    // Overlays draw after the cameras, in the order they were added.
    static int addOverlay(Overlay overlay);
    static void removeOverlay(int id);

    static void add(Drawable* drawable);
    static void remove(Drawable* drawable);
    // Its counts or its object's layer changed.
    static void refresh(Drawable* drawable);
    static void add(Camera* camera);
    static void remove(Camera* camera);
    static const std::vector<Camera*>& cameras();

  private:
    static void countFor(const Camera& camera, const World& world, Renderer& renderer);
};

}  // namespace engine
