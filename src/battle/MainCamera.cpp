/*
 * Lays four box colliders along the edges of the camera's view. start() runs setBound() once; it
 * measures the view in world units, then places and sizes each edge object that is set.
 */
#include "battle/MainCamera.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/window/Screen.h"

using engine::GameObject;
using engine::Vec2;

void MainCamera::setBound() {
    auto* camera = gameObject()->getComponent<engine::Camera>();
    if (!camera) return;
    float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    // Twice the world point of the far corner: the view's size when the camera sits at the origin.
    Vec2 s = (camera->screenToWorldPoint({w, h}) - gameObject()->position()) * 2;
    auto place = [&](const engine::Handle<GameObject>& edge, Vec2 screen, Vec2 shift, Vec2 size) {
        GameObject* o = edge.get();
        if (!o) return;
        o->setPosition(camera->screenToWorldPoint(screen) + shift);
        auto* box = o->getComponent<engine::BoxCollider>();
        // The box is added on the first run and reused later, so setBound() can be called again
        // after the view changes.
        if (!box) box = o->addComponent<engine::BoxCollider>();
        box->setSize(size);
    };
    // The side boxes are centred on the screen's edge, 1.5 units to either side. The top and
    // bottom ones sit 1 unit further in.
    place(mp_boundLeft, {0, h / 2}, {}, {3, s.y});
    place(mp_boundRight, {w, h / 2}, {}, {3, s.y});
    place(mp_boundTop, {w / 2, h}, {0, -1}, {s.x, 3});
    place(mp_boundBottom, {w / 2, 0}, {0, 1}, {s.x, 3});
}
