/*
 * Moves and fades a set of sparks from one clock. play() sets it to 0, update() advances it, and
 * clear() sets it to the duration, which playing() reads as finished.
 */
#include "ui/UI_Burst.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UISprite.h"

void UI_Burst::clear() {
    mf_Time = mf_Duration;
    for (const Spark& s : mlst_Sparks) s.sprite->gameObject()->setActive(false);
}

void UI_Burst::play() {
    mf_Time = 0;
    for (const Spark& s : mlst_Sparks) s.sprite->gameObject()->setActive(true);
    place(0);
}

void UI_Burst::update() {
    if (!playing()) return;
    mf_Time += engine::Time::unscaledDeltaTime();
    if (!playing()) return clear();
    place(mf_Time / mf_Duration);
}

void UI_Burst::place(float progress) {
    // At progress 0.5 a spark has covered 1 - 0.5 * 0.5 = 0.75 of its way, while its alpha is 0.5.
    const float out = 1 - (1 - progress) * (1 - progress);  // fast at first, slowing down
    for (const Spark& s : mlst_Sparks) {
        s.sprite->gameObject()->setLocalPosition(s.direction * out);
        s.sprite->setAlpha(1 - progress);
    }
}
