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
engine::UIRect gFieldArea;
}  // namespace

void EdgeMarker::setFieldArea(const engine::UIRect& area) { gFieldArea = area; }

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
            engine::Vec2 at = root->canvas().screenToCanvas(camera->worldToScreenPoint(hit->point));
            if (!gFieldArea.empty())
                at = {std::clamp(at.x, gFieldArea.xMin, gFieldArea.xMax), std::clamp(at.y, gFieldArea.yMin, gFieldArea.yMax)};
            marker.setPosition(at);
        }
    if (arrow) arrow->setLocalRotation(TavMath::getAngle({}, u) - 90);
    return d.length() * kMetresPerUnit;
}
