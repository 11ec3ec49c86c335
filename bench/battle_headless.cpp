// The battle as `karbel --headless` plays it: the real scene on a fresh player, nobody steering, drawn
// every frame through the headless renderer, 1/30 s a frame. Reports the frame, the share of it that is
// Box2D's own step and the share that is everything else (the game, our physics layer, drawing), and
// the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Input.h"
#include "ui/IngameUIBuilder.h"
#include "ui/UI_Tutorial.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30;

struct HeadlessBattle {
    std::filesystem::path home;
    SteppedClock clock{kFrame};
    World world;
    World::Scope scope{world};
    HeadlessRenderer renderer;

    explicit HeadlessBattle(int warmUpSeconds) {
        std::string pattern = (std::filesystem::temp_directory_path() / "karbel-bench-XXXXXX").string();
        home = ::mkdtemp(pattern.data());
        Settings::useFolder(home);
        Time::reset();
        Time::useClock(clock);
        Random::seed(7);
        // As in `karbel --headless`: nobody reads the tutorial pages, so none holds the battle.
        UI_Tutorial::setReader(false);
        GameData::getInstance() = GameData();
        IngameUIBuilder::connect();  // the battle with its HUD, as the game plays it
        SceneManager::add("SceneGame", BattleScene::build);
        SceneManager::loadNow(world, "SceneGame");
        for (int i = 0; i < warmUpSeconds * 30; ++i) frame();
    }
    ~HeadlessBattle() {
        Time::reset();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    void frame() {
        Input::newFrame();
        world.tick();
        RenderSystem::render(world, renderer);
        renderer.endFrame();
    }
};

void BM_HeadlessBattleFrame(benchmark::State& state) {
    HeadlessBattle battle(int(state.range(0)));
    PhysicsWorld& physics = PhysicsWorld::of(battle.world);
    const double box2dBefore = physics.box2dSeconds();
    bench::FrameAllocations allocations;
    const double started = engine::threadCpuSeconds();
    for (auto _ : state) allocations.frame([&] { battle.frame(); });
    const double total = engine::threadCpuSeconds() - started;
    const double box2d = physics.box2dSeconds() - box2dBefore;
    const double frames = double(state.iterations());
    state.counters["frame_us"] = total / frames * 1e6;
    state.counters["box2d_us"] = box2d / frames * 1e6;
    state.counters["other_us"] = (total - box2d) / frames * 1e6;
    state.counters["other_per_box2d"] = box2d > 0 ? (total - box2d) / box2d : 0;
    allocations.report(state);
    state.counters["objects"] = double(battle.world.objectCount());
    state.counters["drawn"] = double(battle.renderer.stats().images);
}
// After 10 s and after 60 s of play (the wave grown, the base levelled).
BENCHMARK(BM_HeadlessBattleFrame)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
