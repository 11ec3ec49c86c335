/*
 * Sways each band sideways on unscaled time, changing only its x, with neighbours out of step.
 */
#include "ui/WaveDistortion.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UISprite.h"

void WaveDistortion::update() {
    const float t = engine::Time::unscaledTime();
    // A phase of 0.26 gives the amplitude itself, 180 by default; 0.13 gives 90.
    const float reach = mf_Amplitude * mf_Phase / 0.26f;
    for (size_t i = 0; i < mlst_Bands.size(); ++i) {
        engine::GameObject* band = mlst_Bands[i]->gameObject();
        engine::Vec2 p = band->localPosition();
        p.x = reach * std::sin(t * 2.4f + static_cast<float>(i) * 0.7f + mf_Phase * 12.f);
        band->setLocalPosition(p);
    }
}
