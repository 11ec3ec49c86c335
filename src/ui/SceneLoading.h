#pragma once
#include <array>
#include <memory>

#include "engine/Component.h"

namespace engine {
class AsyncLoad;
class UILabel;
class UISprite;
class World;
}  // namespace engine

class WaveDistortion;

// The short scene between the lobby (or a finished battle) and the battle: it loads the battle scene in
// the background behind a bar, a wave and one gameplay tip, and switches after at least a second of fixed
// steps, however fast the load is.
class SceneLoading : public engine::Component {
public:
    static constexpr const char* kBattleScene = "SceneGame";
    static const std::array<const char*, 14>& tips();
    // Registered as the scene "SceneLoading".
    static void build(engine::World& world);

    engine::UISprite* mp_LoadingBar = nullptr;
    WaveDistortion* mp_WaveDistortion = nullptr;
    engine::UILabel* mp_Tip = nullptr;
    bool IsDone = false;
    float fTime = 0;
    std::shared_ptr<engine::AsyncLoad> async_operation;

    // One of the tips, drawn uniformly.
    void setTip();
    // Clamps p to 0…1: the bar fills to p and the wave calms towards 1.
    void setPercent(float p);
    // Starts the background load of the scene (once), then follows its progress until 0.9.
    void StartLoad(const char* sceneName);

    void awake() override;
    void start() override;
    void update() override;
};
