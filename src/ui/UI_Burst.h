#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class UISprite;
}

// A burst of sparks drawn as UI widgets: each spark flies out from the centre along its own direction and
// fades. It runs on unscaled time, as the screens that show it pause the battle.
class UI_Burst : public engine::Component {
public:
    struct Spark {
        engine::UISprite* sprite = nullptr;
        engine::Vec2 direction;  // canvas points travelled over the whole burst
    };
    std::vector<Spark> mlst_Sparks;
    float mf_Duration = 0.8f;

    void clear();
    void play();
    bool playing() const { return mf_Time < mf_Duration; }
    void update() override;

private:
    void place(float progress);
    float mf_Time = 1e9f;
};
