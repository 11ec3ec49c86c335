#pragma once
#include "engine/Component.h"

// The touch marker: shown at the finger while it is down, pulsing; it hides itself when a pulse
// runs out without a new touch. Hidden from the start.
class PlayerIndicate : public engine::Component {
public:
    static constexpr float kPulseTime = 0.5f;

    // Shows the marker and restarts its pulse from the start.
    void set();
    // End of the pulse: hidden.
    void doDisable();
    // 0 at the start of a pulse, 1 at its end (drives the marker's look).
    float pulse() const { return mf_PulseTime / kPulseTime; }

    void awake() override;
    void update() override;

private:
    float mf_PulseTime = 0;
};
