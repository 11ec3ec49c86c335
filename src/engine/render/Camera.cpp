/*
 * Converts between world units and screen pixels from the object's position, the orthographic size
 * and the current screen size. Cameras register for their whole lifetime, not just while enabled,
 * so a search through the list has to check object, world and enabled state itself.
 */
#include "engine/render/Camera.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Screen.h"

namespace engine {

Camera::Camera() {
    RenderSystem::add(this);
}

Camera::~Camera() {
    RenderSystem::remove(this);
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// With a screen 720 pixels high and size 5, ten units fill the height, giving 72 pixels per unit.
float Camera::pixelsPerUnit() const {
    return static_cast<float>(Screen::height()) / (2.f * mf_OrthographicSize);
}

ScreenMapping Camera::screenMapping() const {
    return {gameObject() ? gameObject()->position() : Vec2{}, Vec2{Screen::width() * 0.5f, Screen::height() * 0.5f},
            pixelsPerUnit()};
}

Vec2 Camera::screenToWorldPoint(Vec2 screen) const {
    const Vec2 centre = gameObject() ? gameObject()->position() : Vec2{};
    const Vec2 half{Screen::width() * 0.5f, Screen::height() * 0.5f};
    return centre + (screen - half) / pixelsPerUnit();
}

Camera* Camera::main() {
    World& world = World::current();
    Camera* best = nullptr;
    for (Camera* c : RenderSystem::cameras()) {
        if (!c->gameObject() || &c->gameObject()->world() != &world || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag() == "MainCamera") return c;
        // On equal depths the camera earlier in the list stays.
        if (!best || c->depth() < best->depth()) best = c;
    }
    return best;
}

}  // namespace engine
