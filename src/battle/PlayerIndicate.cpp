#include "battle/PlayerIndicate.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void PlayerIndicate::awake() { gameObject()->setActive(false); }

void PlayerIndicate::set() {
    if (!gameObject()->activeSelf()) gameObject()->setActive(true);
    mf_PulseTime = 0;
}

void PlayerIndicate::doDisable() { gameObject()->setActive(false); }

void PlayerIndicate::update() {
    // The pulse is a look, not a battle timer: it runs on unscaled time.
    mf_PulseTime += engine::Time::unscaledDeltaTime();
    if (mf_PulseTime >= kPulseTime) doDisable();
}
