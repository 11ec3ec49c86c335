#pragma once

namespace engine {

enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
enum class TweenStyle { Once, Loop, PingPong };

// The eased value of a linear progress t in [0, 1].
float easeSample(TweenMethod method, float t);

// Where a tween stands: its progress (0 at the start, 1 at the end), the way it runs, and its delay.
// Kept apart from the components so the timing can be checked without objects.
class TweenTimeline {
public:
    float duration = 1;
    float delay = 0;
    TweenStyle style = TweenStyle::Once;
    TweenMethod method = TweenMethod::Linear;

    // Runs forwards or backwards from where it stands; the delay counts again.
    void play(bool forward);
    // Back to the start of the way it last played (the end when it plays backwards).
    void resetToBeginning();
    void setProgress(float factor) { mf_Factor = factor; }

    // Advances by dt seconds; true when a Once tween reached its end in this step.
    bool advance(float dt);

    float progress() const { return mf_Factor; }
    float value() const { return easeSample(method, mf_Factor); }
    bool forward() const { return mf_Direction > 0; }

private:
    float mf_Factor = 0;
    float mf_Direction = 1;
    float mf_DelayLeft = 0;
};

}  // namespace engine
