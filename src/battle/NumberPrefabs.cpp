/*
 * Registers the templates for the floating damage and gold numbers. Each puts its script on the
 * root and its drawing in children, and a rise tween moves those children and calls the script
 * when it ends. The texts start empty.
 */
#include "battle/NumberPrefabs.h"

#include "battle/Damage.h"
#include "battle/Gold.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UITweener.h"

using engine::Color;
using engine::GameObject;

namespace {
constexpr int kNumberOrder = 60;
constexpr int kFontSize = 32;

engine::TextMesh* addText(GameObject* obj, uint32_t color, float height) {
    auto* text = obj->addComponent<engine::TextMesh>("", kFontSize, Color::rgb(color));
    text->setBold(true);
    // Scales the 32-point font to the wanted height: 0.32 / 32 gives a character size of 0.01.
    text->setCharacterSize(height / float(kFontSize));
    text->setSortingOrder(kNumberOrder);
    return text;
}

// Rises and then hands itself back: the battle's clock drives it, so it stops while the game is paused.
engine::TweenPosition* addRise(GameObject* obj, float height, float seconds) {
    auto* rise = obj->addComponent<engine::TweenPosition>();
    rise->from = {0, 0};
    rise->to = {0, height};
    rise->timeline.duration = seconds;
    rise->timeline.method = engine::TweenMethod::EaseOut;
    rise->mbln_IgnoreTimeScale = false;
    return rise;
}

void addDamage(const char* name, uint32_t color, float height, float pop) {
    // The builder runs later and copies only the pointer to the name, so name must outlive the
    // registration, as the string literals below do.
    engine::Templates::add(name, [=](engine::World& world) {
        GameObject* obj = world.create(name);
        GameObject* label = world.create("Label", obj);
        addText(label, color, height);
        auto* damage = obj->addComponent<Damage>();
        // The rise moves the label and not the root, so the root keeps the place where the number
        // was spawned.
        auto* rise = addRise(label, 0.9f, 0.7f);
        rise->onFinished.push_back(engine::EventDelegate::of([damage] { damage->finish(); }));
        auto* scale = label->addComponent<engine::TweenScale>();
        // Starts enlarged and shrinks to normal size in the first 0.2 of the 0.7 seconds of
        // rising.
        scale->from = {pop, pop};
        scale->to = {1, 1};
        scale->timeline.duration = 0.2f;
        scale->mbln_IgnoreTimeScale = false;
        return obj;
    });
}
}  // namespace

void NumberPrefabs::add() {
    // Height and starting scale grow from plain to critical to death damage, so heavier hits stand
    // out.
    addDamage("Damage", 0xFFFFFF, 0.32f, 1.2f);
    addDamage("CriticalDamage", 0xFFE04A, 0.42f, 1.6f);
    addDamage("DeathDamage", 0xFF3B3B, 0.52f, 2.0f);

    engine::Templates::add("Gold", [](engine::World& world) {
        GameObject* obj = world.create("Gold");
        // Groups the text and the coin so that a single tween lifts both together.
        GameObject* golds = world.create("golds", obj);
        GameObject* label = world.create("Label", golds);
        addText(label, 0xFFD447, 0.3f);
        GameObject* coin = world.create("gold", golds);
        auto* sprite = coin->addComponent<engine::SpriteRenderer>(engine::Shape::Circle, Color::rgb(0xFFC21F));
        sprite->setSize({0.26f, 0.26f});
        sprite->setSortingOrder(kNumberOrder);
        auto* gold = obj->addComponent<Gold>();
        // complete() is called when the one-second rise ends. The callback holds a plain pointer
        // to a component on the same object tree as the tween.
        addRise(golds, 1.2f, 1.0f)->onFinished.push_back(engine::EventDelegate::of([gold] { gold->complete(); }));
        return obj;
    });
}
