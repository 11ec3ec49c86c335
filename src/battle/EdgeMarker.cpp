#include "battle/EdgeMarker.h"

#include <algorithm>

#include "battle/SceneGame.h"
#include "battle/ScreenCheck.h"
#include "battle/TavMath.h"
#include "engine/Layer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"

namespace {
constexpr float kRayLength = 1000;  // far past any view edge
constexpr float kMetresPerUnit = 5;
std::vector<engine::UIRect> gFieldAreas;

// How far along from `from` towards `to` (0 to 1) the line stays inside `r`, which holds `from`.
float reachInside(const engine::UIRect& r, engine::Vec2 from, engine::Vec2 to) {
    if (!r.contains(from)) return 0;
    float t = 1;
    const engine::Vec2 d = to - from;
    if (d.x > 0) t = std::min(t, (r.xMax - from.x) / d.x);
    if (d.x < 0) t = std::min(t, (r.xMin - from.x) / d.x);
    if (d.y > 0) t = std::min(t, (r.yMax - from.y) / d.y);
    if (d.y < 0) t = std::min(t, (r.yMin - from.y) / d.y);
    return std::max(t, 0.0f);
}

// The marker's place on the line from the base (`from`) to the view's edge (`to`): the edge itself, or, when
// that lies outside every field area, the farthest point of the line still inside one.
engine::Vec2 intoField(engine::Vec2 from, engine::Vec2 to) {
    if (gFieldAreas.empty()) return to;
    float t = 0;
    for (const engine::UIRect& r : gFieldAreas) t = std::max(t, reachInside(r, from, to));
    return from + (to - from) * t;
}
}  // namespace

void EdgeMarker::setFieldAreas(std::vector<engine::UIRect> areas) { gFieldAreas = std::move(areas); }

std::optional<float> EdgeMarker::place(engine::World& world, engine::GameObject& marker,
                                       engine::GameObject* arrow, engine::Vec2 target) {
    SceneGame* scene = SceneGame::getInstance();
    engine::GameObject* player = scene ? scene->getPlayerUnit() : nullptr;
    if (ScreenCheck::isOnScreen(target) || !player) {
        marker.setActive(false);
        return std::nullopt;
    }
    marker.setActive(true);
    const engine::Vec2 from = player->position();
    const engine::Vec2 d = target - from;
    const engine::Vec2 u = d.normalized();
    const engine::Camera* camera = engine::Camera::main();
    engine::UIRoot* root = engine::UIRoot::current();
    // The view's edges carry colliders on their own layer: the ray meets the edge the marker sits on.
    if (camera && root)
        if (auto hit = engine::PhysicsWorld::of(world).raycast(from, u, kRayLength,
                                                             engine::maskOf(engine::Layer::CAMERA_BOUND)))
        {
            marker.setPosition(intoField(root->canvas().screenToCanvas(camera->worldToScreenPoint(from)),
                                         root->canvas().screenToCanvas(camera->worldToScreenPoint(hit->point))));
        }
    if (arrow) arrow->setLocalRotation(TavMath::getAngle({}, u) - 90);
    return d.length() * kMetresPerUnit;
}
