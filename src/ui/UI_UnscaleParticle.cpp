/*
 * Steps the particle system found in start by unscaled time in frames whose time scale is not
 * positive.
 */
#include "ui/UI_UnscaleParticle.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"

void UI_UnscaleParticle::start() { mp_Ps = gameObject()->getComponent<engine::ParticleSystem>(); }

void UI_UnscaleParticle::update() {
    if (!mp_Ps || engine::Time::timeScale() > 0) return;
    mp_Ps->simulate(engine::Time::unscaledDeltaTime(), true, false);
}
