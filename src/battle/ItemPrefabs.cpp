/*
 * Registers one template for each picture number, each with a builder that makes a pickup when the
 * template is instantiated. The root carries the body, the trigger and the Item component, while
 * the children "Glow" and "Image" carry the drawing. The look comes from a table indexed by the
 * same number that names the template, so the table's order must follow the picture numbers.
 */
#include "battle/ItemPrefabs.h"

#include "battle/Item.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Shape;

namespace {

constexpr int kOrderItems = 25;  // above the blocks' cannons, below the floating numbers

struct Look {
    Shape shape;
    uint32_t color;
    float size;
};

// By picture number: coin, the six buffs, the three stocks, option cannon, gem, pouch.
constexpr Look kLooks[ItemPrefabs::kCount] = {
    {Shape::Circle, 0xFFC93C, 0.45f},  {Shape::Triangle, 0xFF5A5A, 0.6f}, {Shape::Diamond, 0x9CE3FF, 0.6f},
    {Shape::Star, 0xB388FF, 0.6f},     {Shape::Star, 0xFFD95A, 0.6f},     {Shape::Cross, 0xFF8C42, 0.6f},
    {Shape::Ring, 0xE0E0E0, 0.6f},     {Shape::Circle, 0x707A8A, 0.55f},  {Shape::Diamond, 0x5AC8FF, 0.55f},
    {Shape::Hexagon, 0xFF4FD8, 0.55f}, {Shape::Hexagon, 0x2EC4B6, 0.7f},  {Shape::Diamond, 0x7DF9FF, 0.5f},
    {Shape::Square, 0xD9A441, 0.55f}};

GameObject* makePickup(engine::World& world, int n) {
    const Look& look = kLooks[n];
    GameObject* root = world.create(ItemPrefabs::templateName(n));
    root->setLayer(engine::Layer::ITEM);
    auto* body = root->addComponent<engine::Rigidbody>();
    // No gravity, so a pickup does not fall; the drag wears down the push from generate() and the
    // pull of the magnet.
    body->setGravityScale(0);
    body->setLinearDrag(1.5f);
    // A trigger reports overlaps without blocking anything. The radius is the same for each
    // picture, whatever its drawn size.
    root->addComponent<engine::CircleCollider>(0.35f)->setIsTrigger(true);
    GameObject* glow = world.create("Glow", root);
    auto* halo = glow->addComponent<engine::SpriteRenderer>(Shape::Glow, Color::rgb(look.color, 0.35f));
    // The halo is 1.8 times the picture: 0.81 across for the coin's 0.45. It sorts one step below,
    // at 24.
    halo->setSize({look.size * 1.8f, look.size * 1.8f});
    halo->setSortingOrder(kOrderItems - 1);
    // Item_LevelUpReward::getUIObject() looks this child up by name.
    GameObject* image = world.create("Image", root);
    auto* sprite = image->addComponent<engine::SpriteRenderer>(look.shape, Color::rgb(look.color));
    sprite->setSize({look.size, look.size});
    sprite->setSortingOrder(kOrderItems);
    root->addComponent<Item>();
    return root;
}

}  // namespace

void ItemPrefabs::add() {
    // n is captured by value because the builder runs after this loop has ended.
    for (int n = 0; n < kCount; ++n)
        engine::Templates::add(templateName(n), [n](engine::World& world) { return makePickup(world, n); });
}
