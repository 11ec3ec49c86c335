#include "battle/Gold.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"

namespace {
constexpr float kIconGap = 0.474f;
}

void Gold::awake() { mp_Text = gameObject()->getComponentInChildren<engine::TextMesh>(true); }

void Gold::setGold(const std::string& gold) {
    if (!mp_Text) return;
    mp_Text->setText(gold);
    // The coin sits just left of the text, whatever its width.
    if (engine::GameObject* icon = gameObject()->find("golds/gold")) {
        float width = engine::Font::measure(gold, mp_Text->fontSize(), mp_Text->bold()).x * mp_Text->characterSize();
        icon->setLocalPosition({-0.5f * width - kIconGap, 0});
    }
}

void Gold::complete() { world().destroy(gameObject()); }
