#include "battle/Gold.h"

#include "battle/ObjectPooler.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UITweener.h"

namespace {
constexpr float kIconGap = 0.474f;
}

void Gold::awake() {
    mp_Text = gameObject()->getComponentInChildren<engine::TextMesh>(true);
    mp_Rise = gameObject()->getComponentInChildren<engine::UITweener>(true);
}

void Gold::show(const std::string& gold, ObjectPooler* pool) {
    mp_Pool = pool;
    setGold(gold);
    // A new label's rise starts by itself; one back from the pool starts over.
    if (mbln_Shown && mp_Rise) mp_Rise->restart();
    mbln_Shown = true;
}

void Gold::setGold(const std::string& gold) {
    if (!mp_Text) return;
    mp_Text->setText(gold);
    // The coin sits just left of the text, whatever its width.
    if (engine::GameObject* icon = gameObject()->find("golds/gold")) {
        float width = engine::Font::measure(gold, mp_Text->fontSize(), mp_Text->bold()).x * mp_Text->characterSize();
        icon->setLocalPosition({-0.5f * width - kIconGap, 0});
    }
}

void Gold::complete() {
    if (mp_Pool)
        mp_Pool->complete(gameObject());
    else
        world().destroy(gameObject());
}
