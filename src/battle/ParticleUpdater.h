#pragma once
#include "engine/Component.h"

// Lets a one-shot effect play out while the battle is paused: below a time scale of 0.01 its
// particle system is advanced by the unscaled frame time. Looping systems are left alone.
class ParticleUpdater : public engine::Component {
public:
    void update() override;
};
