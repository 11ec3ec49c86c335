#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// Drags the camera rig after its target once the target is more than 3 units away, and places the
// backgrounds with their parallax factors: 0 keeps one on the camera, 1 fixes it to the world.
class FollowCamera : public engine::Component {
public:
    static constexpr float kSlack = 3.0f;

    engine::Handle<engine::GameObject> trans_target;
    engine::Handle<engine::GameObject> trans_camera;  // the rig; this object when unset
    std::vector<engine::Handle<engine::GameObject>> mobj_Background;
    std::vector<float> mf_BackgroundScale;

    void lateUpdate() override;
};
