/*
 * Registers one template per row of a burst table. Each row is turned into particle settings for a
 * single, non-looping burst, and the components that time its removal, react to menus and, for
 * some rows, follow the player are added beside it.
 */
#include "battle/EffectPrefabs.h"

#include "battle/FX_Track_Player.h"
#include "battle/ParticleRemover.h"
#include "battle/ParticleUpdater.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Shape;

namespace {
constexpr int kEffectOrder = 50;

struct Burst {
    const char* name;
    uint32_t color;
    int count;
    float speed;
    float size;
    float life;
    Shape shape;
    bool pooled;  // played by hand from a pool; one-shots play as they are made
    bool followsPlayer;  // stays on the player's base while it plays
};

constexpr Burst kBursts[] = {
    {"Effect_Attacked", 0xFFF2A0, 8, 3.0f, 0.16f, 0.25f, Shape::Glow, true, false},
    {"Effect_In", 0x7FB8FF, 24, 1.6f, 0.3f, 0.5f, Shape::Ring, true, false},
    {"Effect_Explosion", 0xFF8A3D, 28, 3.5f, 0.45f, 0.6f, Shape::Glow, false, false},
    {"Effect_ItemGet", 0x9CFF8A, 16, 2.0f, 0.25f, 0.4f, Shape::Star, false, false},
    {"Effect_UnitBreak", 0xFFFFFF, 24, 4.0f, 0.3f, 0.5f, Shape::Square, false, false},
    {"Effect_LevelUp", 0xFFD447, 40, 4.5f, 0.4f, 0.9f, Shape::Star, false, false},
    {"Effect_Overhit", 0xFF5C5C, 40, 5.0f, 0.5f, 0.8f, Shape::Glow, false, true},
    {"Effect_Overhit5x", 0xC45CFF, 60, 6.0f, 0.6f, 0.9f, Shape::Glow, false, true},
};

GameObject* makeBurst(engine::World& world, const Burst& b) {
    GameObject* obj = world.create(b.name);
    ParticleSystem::Settings s;
    s.duration = b.life;
    s.looping = false;
    // A pooled effect must stay quiet when made, as its user starts it later.
    s.playOnAwake = !b.pooled;
    // The limit equals the burst, so the whole burst fits at once; with a rate of 0 nothing
    // follows it.
    s.maxParticles = b.count;
    s.burstCount = b.count;
    s.emissionRate = 0;
    // Lifetimes spread below the row's value: 0.5 gives particles of 0.3 to 0.5 seconds.
    s.lifetimeMin = b.life * 0.6f;
    s.lifetimeMax = b.life;
    s.speedMin = b.speed * 0.4f;
    s.speedMax = b.speed;
    s.sizeMin = b.size * 0.6f;
    s.sizeMax = b.size;
    s.endSizeFactor = 0.3f;
    s.startColor = Color::rgb(b.color);
    s.endColor = Color::rgb(b.color, 0);
    s.image = engine::Atlas::of(b.shape);
    obj->addComponent<ParticleSystem>(s)->setSortingOrder(kEffectOrder);
    // Pooled effects come free soon after their last particle: a life of 0.25 gives 0.35 seconds.
    // One-shots get a flat 2 seconds, which must stay above the longest life in the table, now
    // 0.9.
    obj->addComponent<ParticleRemover>()->TimeDelayToReactivate = b.pooled ? b.life + 0.1f : 2.0f;
    // A burst that starts as a menu opens plays out under it rather than hanging in the air.
    obj->addComponent<ParticleUpdater>();
    if (b.followsPlayer) obj->addComponent<FX_Track_Player>();
    return obj;
}
}  // namespace

// The builders refer to rows of a constant array with static lifetime, so the references stay
// valid.
void EffectPrefabs::add() {
    for (const Burst& b : kBursts)
        engine::Templates::add(b.name, [&b](engine::World& world) { return makeBurst(world, b); });
}
