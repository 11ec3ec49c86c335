#pragma once
#include "engine/Component.h"

namespace engine {
class ParticleSystem;
}

// Keeps a particle effect of the UI moving while the battle is paused: at a time scale of 0 or less its
// system (with its children) is advanced by the unscaled frame time, without restarting.
class UI_UnscaleParticle : public engine::Component {
public:
    engine::ParticleSystem* mp_Ps = nullptr;

    void start() override;
    void update() override;
};
