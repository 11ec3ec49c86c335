/*
 * Turns pointer notices into handler runs and shows the button's state by multiplying the widget's
 * colour. The disabled shade and the press shade are separate factors, each with its own flag, and
 * each is taken off by multiplying with its reciprocal, as no original colour is saved.
 */
#include "engine/ui/UIButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

constexpr float kPressedShade = 0.75f;
constexpr float kDisabledShade = 0.5f;

Color shaded(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

}  // namespace

void UIButton::addOnClick(GameObject* target, std::string command) {
    onClick.push_back(EventDelegate::of(target, std::move(command)));
}

void UIButton::addOnClick(GameObject* target, std::string command, std::string argument) {
    onClick.push_back(EventDelegate::of(target, std::move(command), std::move(argument)));
}

void UIButton::addOnClick(std::function<void()> function) { onClick.push_back(EventDelegate::of(std::move(function))); }

void UIButton::click() { executeAll(onClick); }

void UIButton::setIsEnabled(bool on) {
    // Without this return a repeated call would shade twice. A red of 0.8 becomes 0.4 when
    // disabled and 0.8 again when enabled.
    if (on == mbln_Enabled) return;
    mbln_Enabled = on;
    if (Widget* w = gameObject()->getComponent<Widget>())
        w->setColor(on ? shaded(w->color(), 1 / kDisabledShade) : shaded(w->color(), kDisabledShade));
}

void UIButton::tint(bool pressed) {
    if (pressed == mbln_Tinted) return;
    mbln_Tinted = pressed;
    if (Widget* w = gameObject()->getComponent<Widget>())
        w->setColor(pressed ? shaded(w->color(), kPressedShade) : shaded(w->color(), 1 / kPressedShade));
}

void UIButton::onUIPress(bool pressed) {
    if (mbln_Enabled) tint(pressed);
}

void UIButton::onUIClick() {
    if (mbln_Enabled) click();
}

// The release may not reach a component that is off, so the press shade comes off here.
void UIButton::onDisable() { tint(false); }

}  // namespace engine
