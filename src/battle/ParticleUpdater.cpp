/*
 * Looks its particle system up each frame and steps it by hand once the time scale has all but
 * stopped.
 */
#include "battle/ParticleUpdater.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"

void ParticleUpdater::update() {
    auto* system = gameObject()->getComponent<engine::ParticleSystem>();
    if (!system || system->settings().looping || engine::Time::timeScale() >= 0.01f) return;
    system->simulate(engine::Time::unscaledDeltaTime(), true, false);
}
