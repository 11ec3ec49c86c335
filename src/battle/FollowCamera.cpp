/*
 * Moves the rig first and then the backgrounds, which are placed from its new position.
 */
#include "battle/FollowCamera.h"

using engine::GameObject;
using engine::Vec2;

void FollowCamera::lateUpdate() {
    GameObject* rig = trans_camera.get();
    if (!rig) rig = gameObject();
    if (GameObject* target = trans_target.get()) {
        Vec2 t = target->position();
        Vec2 d = t - rig->position();
        float length = d.length();
        // A target 5 units away pulls the rig 2 units, leaving exactly 3. The test also rules out
        // dividing by zero.
        if (length > kSlack) rig->setPosition(t - d * (kSlack / length));
    }
    Vec2 c = rig->position();
    for (size_t i = 0; i < mobj_Background.size() && i < mf_BackgroundScale.size(); ++i)
        if (GameObject* background = mobj_Background[i].get()) background->setPosition(c - c * mf_BackgroundScale[i]);
}
