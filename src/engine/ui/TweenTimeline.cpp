/*
 * Moves a linear progress by elapsed time and eases it only when value() is read. play() sets the
 * direction and restarts the delay but keeps the progress; resetToBeginning() depends on that
 * direction, so call it after play() when turning round.
 */
#include "engine/ui/TweenTimeline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at 1: at t = 2 / 2.75 the second gives 0.25 + 0.75.
float bounceOut(float t) {
    auto arc = [](float u, float top) { return 7.5625f * u * u + top; };
    if (t < 1 / 2.75f) return arc(t, 0);
    if (t < 2 / 2.75f) return arc(t - 1.5f / 2.75f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(t - 2.25f / 2.75f, 0.9375f);
    return arc(t - 2.625f / 2.75f, 0.984375f);
}

}  // namespace

float easeSample(TweenMethod method, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (method) {
        case TweenMethod::Linear: return t;
        case TweenMethod::EaseIn: return 1 - std::sin(0.5f * kPi * (1 - t));
        case TweenMethod::EaseOut: return std::sin(0.5f * kPi * t);
        case TweenMethod::EaseInOut: return 0.5f - 0.5f * std::cos(kPi * t);
        case TweenMethod::BounceIn: return 1 - bounceOut(1 - t);
        case TweenMethod::BounceOut: return bounceOut(t);
    }
    return t;
}

void TweenTimeline::play(bool forward) {
    mf_Direction = forward ? 1.0f : -1.0f;
    mf_DelayLeft = delay;
}

void TweenTimeline::resetToBeginning() { mf_Factor = mf_Direction > 0 ? 0.0f : 1.0f; }

bool TweenTimeline::advance(float dt) {
    if (mf_DelayLeft > 0) {
        mf_DelayLeft -= dt;
        if (mf_DelayLeft > 0) return false;
        // Time beyond the delay is not lost: with 0.1 left, a step of 0.25 moves the tween by
        // 0.15.
        dt = -mf_DelayLeft;
        mf_DelayLeft = 0;
    }
    float step = duration > 0 ? dt / duration : 1.0f;
    mf_Factor += step * mf_Direction;
    switch (style) {
        case TweenStyle::Once:
            if ((mf_Direction > 0 && mf_Factor >= 1) || (mf_Direction < 0 && mf_Factor <= 0)) {
                mf_Factor = std::clamp(mf_Factor, 0.0f, 1.0f);
                return true;
            }
            return false;
        case TweenStyle::Loop:
            // 1.25 wraps to 0.25 and -0.25 to 0.75; exactly 1 stays.
            if (mf_Factor > 1 || mf_Factor < 0) mf_Factor -= std::floor(mf_Factor);
            return false;
        case TweenStyle::PingPong:
            // Repeats for steps longer than the tween: 2.3 folds to -0.3, then 0.3, turning twice.
            while (mf_Factor > 1 || mf_Factor < 0) {
                mf_Factor = mf_Factor > 1 ? 2 - mf_Factor : -mf_Factor;
                mf_Direction = -mf_Direction;
            }
            return false;
    }
    return false;
}

}  // namespace engine
