/*
 * Each update advances the timeline and hands its eased value to the subclass's apply, which
 * blends `from` and `to` and writes the result to the object or its widget. Playing is the same as
 * being enabled, so play, restart and onRenew all enable the component.
 */
#include "engine/ui/UITweener.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// `t` is not clamped: a value of 1.1 between 10 and 20 gives 21.
float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

}  // namespace

void UITweener::play(bool forward) {
    timeline.play(forward);
    setEnabled(true);
}

void UITweener::resetToBeginning() {
    timeline.resetToBeginning();
    apply(timeline.value());
}

void UITweener::restart() {
    // The direction must be set first, as the reset goes to the start of the way last played.
    timeline.play(true);
    resetToBeginning();
    setEnabled(true);
}

void UITweener::sample(float progress) {
    timeline.setProgress(progress);
    apply(timeline.value());
}

void UITweener::onRenew() {
    // A fresh timeline drops progress and direction, and only the four settings are carried over.
    TweenTimeline fresh;
    fresh.duration = timeline.duration;
    fresh.delay = timeline.delay;
    fresh.style = timeline.style;
    fresh.method = timeline.method;
    timeline = fresh;
    apply(timeline.value());
    setEnabled(true);
}

// A tween that is enabled from the start plays from the start, delay included.
void UITweener::start() { timeline.play(timeline.forward()); }

void UITweener::update() {
    float dt = mbln_IgnoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    bool finished = timeline.advance(dt);
    apply(timeline.value());
    if (finished) {
        // Disabling before the handlers run lets one of them play this tween again without being
        // switched off afterwards.
        setEnabled(false);
        executeAll(onFinished);
    }
}

void TweenPosition::apply(float t) { gameObject()->setLocalPosition(lerp(from, to, t)); }

void TweenScale::apply(float t) { gameObject()->setLocalScale(lerp(from, to, t)); }

void TweenRotation::apply(float t) { gameObject()->setLocalRotation(lerp(from, to, t)); }

void TweenAlpha::apply(float t) {
    if (Widget* w = gameObject()->getComponent<Widget>()) w->setAlpha(lerp(from, to, t));
}

void TweenColor::apply(float t) {
    if (Widget* w = gameObject()->getComponent<Widget>())
        w->setColor({lerp(from.r, to.r, t), lerp(from.g, to.g, t), lerp(from.b, to.b, t), lerp(from.a, to.a, t)});
}

}  // namespace engine
