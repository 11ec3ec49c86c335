#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// The battle camera's view edges: four boxes on "CAMERA_BOUND" just outside the screen, children of
// the camera so they travel with it. Off-screen markers aim rays at them.
class MainCamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> mp_boundLeft, mp_boundRight, mp_boundTop, mp_boundBottom;

    void start() override { setBound(); }
    // Places and sizes the four edges from the screen and the camera on this object.
    void setBound();
};
