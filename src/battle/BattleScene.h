#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

// The battle scene as the game, the tests and the benchmarks see it: the camera rig with its view
// edges and parallax starfield, the field's walls, the scene controller with its parents, marker and
// magnet, the in-game UI, and the player's base.
class BattleScene {
public:
    static constexpr float kFieldHalfSize = 40;  // the field is 80 x 80 units, walled
    static constexpr float kBlockPitch = 0.866f;  // distance between neighbouring hexagon blocks

    // Builds the head-up display and screens over the battle; `battleScene` receives their answers.
    using HudBuilder = engine::GameObject* (*)(engine::World& world, engine::GameObject* battleScene);
    // The screens the scene builds over the battle, set where the programs wire the game together; with
    // none the battle runs without a HUD.
    static void setHudBuilder(HudBuilder builder) { sp_HudBuilder = builder; }

    // Registered as the scene "SceneGame".
    static void build(engine::World& world);
    // The templates of a base ("Unit") and of one block ("UnitSubBlock").
    static void registerTemplates();

private:
    static inline HudBuilder sp_HudBuilder = nullptr;
};
