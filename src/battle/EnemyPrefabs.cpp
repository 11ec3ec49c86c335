/*
 * Builds the objects behind the enemy templates in code: ten enemy kinds, their gauge and the
 * spawner. Each template is registered as a name with a function that assembles a fresh object in
 * a given world, so registration has to come before anything is instantiated by that name. The
 * enemy kinds share one assembly routine and differ only by a row of the look table.
 */
#include "battle/EnemyPrefabs.h"

#include <string>

#include "battle/Enemy.h"
#include "battle/EnemyGenerator.h"
#include "battle/Gauge.h"
#include "battle/Rader.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

using engine::Color;
using engine::GameObject;
using engine::Layer;
using engine::Shape;

namespace {
// Base of the drawing order: body 20, core 21, gauge background 22, gauge bar 23, so each covers
// the one before.
constexpr int kEnemyOrder = 20;

// What sets one kind apart from another. Colours are written as 0xRRGGBB.
struct Look {
    Shape shape;
    uint32_t color;
    uint32_t core;
    float radar;  // radius of the ring in which a base is noticed, before the kind's scale
};

// 0-3 small, 4-6 and 9 medium, 7-8 bosses.
constexpr Look kLooks[EnemyPrefabs::kKinds] = {
    {Shape::Triangle, 0xFF5A5A, 0x7A1010, 2.5f}, {Shape::Diamond, 0xFF8F4A, 0x7A3A10, 2.5f},
    {Shape::Circle, 0xE8507A, 0x6A1030, 2.5f},   {Shape::Star, 0xFFD24A, 0x7A5A10, 2.5f},
    {Shape::Hexagon, 0xB05AFF, 0x40107A, 2.0f},  {Shape::RoundRect, 0x8A6AFF, 0x30207A, 2.0f},
    {Shape::Cross, 0xD45AE8, 0x5A106A, 2.0f},    {Shape::Star, 0xFF2E2E, 0xFFE0A0, 1.6f},
    {Shape::Hexagon, 0xFF2E8A, 0xFFD0E8, 1.6f},  {Shape::Diamond, 0x5A7AFF, 0x10207A, 2.0f},
};

// The kind indexes the table unchecked, so it must lie from 0 to kKinds - 1.
GameObject* makeEnemy(engine::World& world, int kind) {
    const Look& look = kLooks[kind];
    GameObject* obj = world.create("Enemy_" + std::to_string(kind));
    obj->setLayer(Layer::ENEMY);
    auto* body = obj->addComponent<engine::Rigidbody>();
    // The field is seen from above, so nothing falls; the drag below brings each impulse to a
    // gradual stop.
    body->setGravityScale(0);
    body->setLinearDrag(2);
    body->setAngularDrag(2);
    obj->addComponent<engine::CircleCollider>(0.4f);
    obj->addComponent<engine::SpriteRenderer>(look.shape, Color::rgb(look.color))->setSortingOrder(kEnemyOrder);
    GameObject* core = world.create("Core", obj);
    auto* coreSprite = core->addComponent<engine::SpriteRenderer>(Shape::Circle, Color::rgb(look.core));
    coreSprite->setSize({0.35f, 0.35f});
    coreSprite->setSortingOrder(kEnemyOrder + 1);

    // The radar is a child on its own layer, which lets the spawn point test leave it out. On the
    // enemy's layer, its wide ring would block spawn points all around.
    GameObject* radar = world.create("Rader", obj);
    radar->setLayer(Layer::RADER_ENEMY);
    // As a trigger the ring reports overlaps without pushing anything away.
    radar->addComponent<engine::CircleCollider>(look.radar)->setIsTrigger(true);
    auto* rader = radar->addComponent<Rader>();
    rader->addRaderMask(Layer::PLAYER);
    rader->addRaderMask(Layer::OTHERPLAYER);
    // The ring's findings go to the parent, where Enemy implements the receiver's find and exit
    // calls.
    rader->mobj_Receiver = obj;

    obj->addComponent<Enemy>();
    return obj;
}
}  // namespace

// These names must match the ones registered in add, or the pools could not be filled from them.
std::vector<std::string> EnemyPrefabs::names() {
    std::vector<std::string> out;
    for (int kind = 0; kind < kKinds; ++kind) out.push_back("Enemy_" + std::to_string(kind));
    return out;
}

void EnemyPrefabs::add() {
    for (int kind = 0; kind < kKinds; ++kind)
        engine::Templates::add("Enemy_" + std::to_string(kind), [kind](engine::World& world) { return makeEnemy(world, kind); });

    engine::Templates::add("EnemyGauge", [](engine::World& world) {
        GameObject* obj = world.create("EnemyGauge");
        auto* back = obj->addComponent<engine::SpriteRenderer>(Shape::Square, Color::rgb(0x202020, 0.8f));
        back->setSize({0.36f, 0.08f});
        back->setSortingOrder(kEnemyOrder + 2);
        GameObject* bar = world.create("gauge", obj);
        auto* sprite = bar->addComponent<engine::SpriteRenderer>(Shape::Square, Color::rgb(0x4CFF6A));
        sprite->setSize({1, 0.06f});
        sprite->setSortingOrder(kEnemyOrder + 3);
        // Gauge sits on the bar and not on the root, so the background stays separate from the
        // part it drives.
        bar->addComponent<Gauge>();
        return obj;
    });

    engine::Templates::add("EnemyGenerator", [](engine::World& world) {
        GameObject* obj = world.create("EnemyGenerator");
        obj->addComponent<EnemyGenerator>();
        return obj;
    });
}
