#pragma once
#include <vector>

#include "engine/Component.h"

namespace engine {
class UISprite;
}

// A full-screen wave over the loading screen: bands of light that sway sideways. Its phase sets how far
// the wave still runs: 0 is calm.
class WaveDistortion : public engine::Component {
public:
    std::vector<engine::UISprite*> mlst_Bands;
    float mf_Phase = 0;
    float mf_Amplitude = 180;  // sideways reach at the largest phase, in UI units

    void setPhase(float phase) { mf_Phase = phase; }
    void update() override;
};
