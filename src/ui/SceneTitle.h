#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class TextMesh;
class World;
}  // namespace engine

// The title's art under the lobby: a field of drifting stars, a cluster of hexagon blocks and the game's
// name, and the title music through the SoundManager (made here when no scene has made it yet). The back
// key quits while no screen or popup is open.
class SceneTitle : public engine::Component {
  public:
    static constexpr int kStarCount = 60;
    static constexpr int kRings = 2;  // rings of blocks around the centre block

    // Builds the scene's objects into the world (registered as the scene "SceneTitle").
    static void build(engine::World& world);

    void start() override;
    void update() override;
    void onApplicationQuit() override;

  private:
    struct Star {
        engine::GameObject* object;
        engine::SpriteRenderer* sprite;
        float speed, phase, alpha;
    };

    std::vector<Star> mlst_Stars;
    engine::GameObject* mp_Cluster = nullptr;
    engine::TextMesh* mlbl_Hint = nullptr;
    int mn_Blocks = 0;
};
