/*
 * Turns a table of looks into bullet templates, one per row, and adds the template of the homing
 * finder. Every bullet kind has the same parts (body, trigger circle, picture and Bullet
 * component) and differs only in the numbers of its row. The behaviour of a shot comes later, from
 * the cannon row set at launch.
 */
#include "battle/BulletPrefabs.h"

#include <string>

#include "battle/Bullet.h"
#include "battle/BulletRader.h"
#include "battle/UnitManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Shape;
using engine::Vec2;

namespace {
// Above the blocks, bars and marker of BattleScene, whose orders end at 30.
constexpr int kBulletOrder = 40;

struct Look {
    const char* name;
    Shape shape;
    uint32_t color;
    Vec2 size;     // of the picture, world units
    float radius;  // of the hit circle
    float mass;    // the launch push is one physics step of force: speed = push * step / mass
};

// A homing missile is steered at its row's speed in units per second; its light body makes the
// launch push give about the same speed.
constexpr Look kLooks[] = {
    {"Bullet_Basic", Shape::Bullet, 0xFFE45C, {0.16f, 0.36f}, 0.12f, 0.5f},
    {"Bullet_Rapid", Shape::Bullet, 0x7CF3FF, {0.1f, 0.26f}, 0.09f, 0.5f},
    {"Bullet_Pierce", Shape::Bullet, 0xB9C8FF, {0.1f, 0.7f}, 0.12f, 0.5f},
    {"Bullet_Missile", Shape::Triangle, 0xFF9A3C, {0.22f, 0.4f}, 0.14f, 0.02f},
    {"Bullet_Shock", Shape::Diamond, 0x66D9FF, {0.26f, 0.34f}, 0.14f, 0.5f},
    {"Bullet_Venom", Shape::Circle, 0x7DFF6A, {0.24f, 0.24f}, 0.13f, 0.5f},
    {"Bullet_Mortar", Shape::Circle, 0xC9C9C9, {0.32f, 0.32f}, 0.17f, 0.5f},
    {"Bullet_Heavy", Shape::Square, 0xFF4B4B, {0.26f, 0.26f}, 0.15f, 0.5f},
    {"Bullet_Plasma", Shape::Glow, 0xFF5CF0, {0.5f, 0.5f}, 0.15f, 0.5f},
    {"Bullet_Bomb", Shape::Glow, 0xFFB347, {2.4f, 2.4f}, 1.0f, 0.5f},
    {"Bullet_Electro", Shape::Ring, 0x8AE8FF, {2.2f, 2.2f}, 1.0f, 0.5f},
    {"Bullet_Explosion", Shape::Glow, 0xFF7A2E, {2.8f, 2.8f}, 1.3f, 0.5f},
};

// The layer set here is only a starting value; the shooter replaces it when a player's base fires.
GameObject* makeBullet(engine::World& world, const Look& look) {
    GameObject* obj = world.create(look.name);
    obj->setLayer(engine::Layer::PLAYER_BULLET);
    auto* body = obj->addComponent<engine::Rigidbody>();
    body->setGravityScale(0);
    body->setMass(look.mass);
    // Without drag a homing bullet's turn rate stays as Bullet::update() sets it.
    body->setAngularDrag(0);
    auto* collider = obj->addComponent<engine::CircleCollider>(look.radius);
    collider->setIsTrigger(true);
    // The picture has its own child, so its size is independent of the hit circle: the bomb is
    // drawn 2.4 wide but hits within a diameter of 2.
    GameObject* image = world.create("Image", obj);
    auto* sprite = image->addComponent<engine::SpriteRenderer>(look.shape, Color::rgb(look.color));
    sprite->setSize(look.size);
    sprite->setSortingOrder(kBulletOrder);
    if (look.shape == Shape::Glow || look.shape == Shape::Ring) sprite->setAdditive(true);
    // Added after the body and collider, because Bullet::awake() looks both up on this object.
    obj->addComponent<Bullet>();
    return obj;
}
}  // namespace

void BulletPrefabs::add() {
    // The lambda keeps a reference to the row. That holds because kLooks has static storage; a
    // reference to a local copy would dangle once add() returns.
    for (const Look& look : kLooks)
        engine::Templates::add(look.name, [&look](engine::World& world) { return makeBullet(world, look); });
    engine::Templates::add("HomingRader", [](engine::World& world) {
        GameObject* obj = world.create("HomingRader");
        // Radius 1 lets the bullet set the search radius through the scale alone.
        obj->addComponent<engine::CircleCollider>(1.0f)->setIsTrigger(true);
        obj->addComponent<BulletRader>();
        return obj;
    });
}
