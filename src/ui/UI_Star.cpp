/*
 * Shows a grade as stars: awake gathers and hides the child objects, and set, which needs that
 * list, shows and centres those of one group.
 */
#include "ui/UI_Star.h"

#include <algorithm>

void UI_Star::awake() {
    mlst_Stars.clear();
    for (engine::GameObject* star : gameObject()->children()) {
        if (static_cast<int>(mlst_Stars.size()) == kMaxGrade) break;
        star->setActive(false);
        mlst_Stars.push_back(engine::Handle<engine::GameObject>::of(star));
    }
}

void UI_Star::set(int nStar) {
    for (const auto& star : mlst_Stars)
        if (engine::GameObject* o = star.get()) o->setActive(false);
    if (nStar <= 0) return;
    // Past the widget's last group the top grade is shown rather than stars that do not exist.
    nStar = std::min(nStar, kMaxGrade);
    // Grade 7 gives first 5 and left -15, so children 5 and 6 stand at -15 and 15; grade 5 spans
    // -60 to 60.
    const int first = (nStar - 1) / 5 * 5;
    const float left = -15.0f * static_cast<float>((nStar - 1) % 5);
    for (int i = first, k = 0; i < nStar; ++i, ++k) {
        if (i >= static_cast<int>(mlst_Stars.size())) break;
        if (engine::GameObject* o = mlst_Stars[static_cast<size_t>(i)].get()) {
            o->setLocalPosition({left + kSpacing * static_cast<float>(k), 0});
            o->setActive(true);
        }
    }
}
