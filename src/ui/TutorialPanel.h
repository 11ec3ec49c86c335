#pragma once
#include <optional>
#include <span>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

// The pages of the tutorial overlay, one per TUTORIALTYPE in order: a title, one sentence of what to do, and
// the canvas point of the control the page is about (none for a page about a whole screen or something that
// can be anywhere on the field).
class TutorialPanel {
public:
    struct Page {
        const char* title;
        const char* text;
        std::optional<engine::Vec2> target;
    };
    static std::span<const Page> pages();

    // The panel "UI_Tutorial" (inactive) under `layer`, with its UI_Tutorial and its pages.
    static engine::GameObject* build(engine::GameObject* layer);
};
