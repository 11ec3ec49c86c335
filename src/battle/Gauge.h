#pragma once
#include "engine/Component.h"

// The world-space HP bar of a block or an enemy. Its object is the bar itself, a unit-wide sprite
// whose local x scale is its width; the parent object (the owner) is shown for 2 s after a change.
class Gauge : public engine::Component {
public:
    float mf_Max = 100;
    float mf_Value = 100;
    float mf_PreX_Min = -0.324f;
    float mf_PreX_Max = 0;
    float mf_PreWidth_Min = 0;
    float mf_PreWidth_Max = 0.3253106f;
    float mf_VisibleTime = 0;
    engine::GameObject* mobj_Owner = nullptr;

    void setMax(float fValue) { mf_Max = fValue; }
    void setValue(float fValue);
    void refresh();

    void awake() override;
    void start() override;
    void update() override;
};
