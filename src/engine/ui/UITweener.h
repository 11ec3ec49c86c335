#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/TweenTimeline.h"

namespace engine {

// Animates one property of its object from a start value to an end value. An enabled tween plays; pausing it
// disables it. When a one-shot tween reaches its end it disables itself and runs its finish handlers. UI
// tweens run on unscaled time by default, so they keep moving while the battle is paused.
class UITweener : public Component {
public:
    TweenTimeline timeline;
    bool mbln_IgnoreTimeScale = true;
    std::vector<EventDelegate> onFinished;

    void play(bool forward);
    void playForward() { play(true); }
    void playReverse() { play(false); }
    // Puts the property at the start of the way the tween last played.
    void resetToBeginning();
    // From the start, forwards.
    void restart();
    void pause() { setEnabled(false); }

    // Puts the property at a progress from 0 to 1 (eased).
    void sample(float progress);

    void start() override;
    void update() override;
    // Renewed from a pool: enabled and back at the start, to play from there as a new one would.
    void onRenew() override;

protected:
    virtual void apply(float eased) = 0;
};

class TweenPosition : public UITweener {
public:
    Vec2 from, to;

protected:
    void apply(float eased) override;
};

class TweenScale : public UITweener {
public:
    Vec2 from{1, 1}, to{1, 1};

protected:
    void apply(float eased) override;
};

// Degrees about the z axis.
class TweenRotation : public UITweener {
public:
    float from = 0, to = 0;

protected:
    void apply(float eased) override;
};

// The alpha of the widget on its object.
class TweenAlpha : public UITweener {
public:
    float from = 1, to = 1;

protected:
    void apply(float eased) override;
};

// The colour of the widget on its object.
class TweenColor : public UITweener {
public:
    Color from, to;

protected:
    void apply(float eased) override;
};

}  // namespace engine
