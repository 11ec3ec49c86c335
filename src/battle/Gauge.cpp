/*
 * Maps a value to the bar's position and width, and shows the owner for a while after each change.
 */
#include "battle/Gauge.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

void Gauge::awake() {
    mobj_Owner = gameObject()->parent();
    refresh();
}

// Hides the gauge that the refresh in awake has just shown.
void Gauge::start() {
    if (mobj_Owner) mobj_Owner->setActive(false);
}

void Gauge::setValue(float fValue) {
    // Clamps against the current maximum, so call setMax first.
    mf_Value = std::clamp(fValue, 0.0f, std::max(mf_Max, 0.0f));
    refresh();
}

void Gauge::refresh() {
    if (mf_Max == 0) return;
    // At 50 of 100, x becomes -0.162 and the width about 0.163.
    float f = mf_Value / mf_Max;
    engine::GameObject* bar = gameObject();
    engine::Vec2 p = bar->localPosition();
    bar->setLocalPosition({mf_PreX_Min + f * (mf_PreX_Max - mf_PreX_Min), p.y});
    engine::Vec2 s = bar->localScale();
    bar->setLocalScale({mf_PreWidth_Min + f * (mf_PreWidth_Max - mf_PreWidth_Min), s.y});
    if (mobj_Owner) mobj_Owner->setActive(true);
    mf_VisibleTime = 2;
}

void Gauge::update() {
    mf_VisibleTime -= engine::Time::deltaTime();
    if (mf_VisibleTime < 0 && mobj_Owner) mobj_Owner->setActive(false);
}
