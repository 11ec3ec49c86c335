/*
 * Builds each cannon's object tree in code from one table of looks. names and add both walk that
 * table, so a row added there is listed and registered together. add stores a builder under each
 * row's name; when the template is made, makeCannon creates the round background, then for each
 * barrel a pivot with an image and a muzzle below it, and finally adds the Cannon component.
 */
#include "battle/CannonPrefabs.h"

#include "battle/Cannon.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Shape;
using engine::Vec2;

namespace {
constexpr int kBackgroundOrder = 10;
constexpr int kBarrelOrder = 30;

// One barrel's pivot. Offset and angle go on the "Bullet" object, so image and muzzle turn with
// it.
struct Barrel {
    Vec2 offset;  // of the barrel's root on the cannon
    float angle;  // degrees, 0 = along the base's nose (+y)
};

// One row of the table. The name serves both as template key and as the made object's name, and
// every barrel of a row shares one size and colour.
struct Look {
    const char* name;
    uint32_t color;
    Vec2 barrelSize;
    std::vector<Barrel> barrels;
};

const std::vector<Look>& looks() {
    static const std::vector<Look> list{
        {"Cannon_Basic", 0xD8D8D8, {0.12f, 0.4f}, {{{0, 0}, 0}}},
        {"Cannon_Rapid", 0x7CF3FF, {0.08f, 0.36f}, {{{-0.08f, 0}, 0}, {{0.08f, 0}, 0}}},
        {"Cannon_Pierce", 0xB9C8FF, {0.1f, 0.5f}, {{{0, 0}, 0}}},
        {"Cannon_Homing", 0xFF9A3C, {0.12f, 0.3f}, {{{-0.12f, 0}, 20}, {{0.12f, 0}, -20}}},
        {"Cannon_Shock", 0x66D9FF, {0.16f, 0.34f}, {{{0, 0}, 0}}},
        {"Cannon_Venom", 0x7DFF6A, {0.16f, 0.34f}, {{{0, 0}, 0}}},
        {"Cannon_Mortar", 0xA0A0A0, {0.22f, 0.3f}, {{{0, 0}, 0}}},
        {"Cannon_Bomb", 0xFFB347, {0.2f, 0.2f}, {{{0, 0}, 0}}},
        {"Cannon_Electro", 0x8AE8FF, {0.2f, 0.2f}, {{{0, 0}, 0}}},
        {"Cannon_Option_0", 0xFFFFFF, {0.12f, 0.42f}, {{{0, 0}, 0}}},
        {"Cannon_Option_1", 0x7CF3FF, {0.08f, 0.38f}, {{{-0.1f, 0}, 0}, {{0.1f, 0}, 0}}},
        {"Cannon_Option_2", 0xFFFFFF, {0.1f, 0.36f}, {{{0, 0}, -25}, {{0, 0}, 0}, {{0, 0}, 25}}},
        {"Cannon_Option_3", 0xB9C8FF, {0.1f, 0.52f}, {{{0, 0}, 0}}},
        {"Cannon_Option_4", 0xFF9A3C, {0.12f, 0.3f}, {{{-0.12f, 0}, 25}, {{0.12f, 0}, -25}}},
        {"Cannon_Option_5", 0x66D9FF, {0.16f, 0.34f}, {{{0, 0}, 0}}},
        {"Cannon_Option_6", 0x7DFF6A, {0.16f, 0.34f}, {{{0, 0}, 0}}},
        {"Cannon_Option_7", 0xFF4B4B, {0.2f, 0.4f}, {{{0, 0}, 0}}},
        {"Cannon_Option_8", 0xFF5CF0, {0.12f, 0.5f}, {{{0, 0}, 0}}},
        {"Cannon_Option_9", 0x66D9FF, {0.12f, 0.34f}, {{{-0.1f, 0}, 0}, {{0.1f, 0}, 0}}},
        {"Cannon_Option_10", 0xA0A0A0, {0.22f, 0.32f}, {{{0, 0}, 0}}},
        {"Cannon_Option_11", 0xFF9A3C, {0.12f, 0.3f}, {{{-0.14f, 0}, 30}, {{0, 0}, 0}, {{0.14f, 0}, -30}}},
    };
    return list;
}

GameObject* makeCannon(engine::World& world, const Look& look) {
    GameObject* obj = world.create(look.name);
    GameObject* background = world.create("background", obj);
    auto* round = background->addComponent<engine::SpriteRenderer>(Shape::Circle, Color::rgb(0x303848));
    round->setSize({0.42f, 0.42f});
    round->setSortingOrder(kBackgroundOrder);
    for (const Barrel& b : look.barrels) {
        GameObject* barrel = world.create("Bullet", obj);
        barrel->setLocalPosition(b.offset);
        barrel->setLocalRotation(b.angle);
        GameObject* image = world.create("Image", barrel);
        // The image's centre lies half its length up, so the barrel starts at its pivot and turns
        // about its root. A length of 0.4 puts the centre at 0.2 and the muzzle at 0.4, the
        // barrel's tip.
        image->setLocalPosition({0, look.barrelSize.y * 0.5f});
        auto* sprite = image->addComponent<engine::SpriteRenderer>(Shape::RoundRect, Color::rgb(look.color));
        sprite->setSize(look.barrelSize);
        sprite->setSortingOrder(kBarrelOrder);
        GameObject* muzzle = world.create("BulletPosition", barrel);
        muzzle->setLocalPosition({0, look.barrelSize.y});
    }
    // Added last, when the barrels and muzzles already exist below the object.
    obj->addComponent<Cannon>();
    return obj;
}
}  // namespace

const std::vector<std::string>& CannonPrefabs::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const Look& look : looks()) out.emplace_back(look.name);
        return out;
    }();
    return list;
}

// The builders keep a reference to their row. This holds because the table is a function static
// that is never changed, so its rows stay in place after add returns.
void CannonPrefabs::add() {
    for (const Look& look : looks())
        engine::Templates::add(look.name, [&look](engine::World& world) { return makeCannon(world, look); });
}
