/*
 * Keeps a registry of scene builders by name and switches the world between them. load() and
 * loadAsync() just record a request, and processFrame() carries out at most one per call through
 * loadNow(), which empties the world and runs the builder. All functions share one unlocked static
 * state.
 */
#include "engine/SceneManager.h"

#include <map>
#include <vector>

#include "engine/Guarded.h"
#include "shared/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
struct SceneState {
    // std::less<> allows lookup by string_view without building a string.
    std::map<std::string, std::function<void(World&)>, std::less<>> scenes;
    std::string active;
    std::string pending;  // requested by load(); empty when none
    std::vector<std::shared_ptr<AsyncLoad>> loads;
};

SceneState& state() {
    static SceneState s;
    return s;
}
}  // namespace

void SceneManager::add(std::string name, std::function<void(World&)> build) {
    // Adding a name again replaces its builder.
    state().scenes[std::move(name)] = std::move(build);
}

bool SceneManager::has(std::string_view name) { return state().scenes.find(name) != state().scenes.end(); }

void SceneManager::load(std::string_view name) {
    if (!has(name)) {
        logError(format("no scene '{}'", name));
        return;
    }
    // A later request overwrites an earlier one, so the last load() before processFrame() wins.
    state().pending = std::string(name);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->mstr_Scene = std::string(name);
    if (!has(name)) {
        logError(format("no scene '{}'", name));
        return load;  // never progresses, never done
    }
    state().loads.push_back(load);
    return load;
}

const std::string& SceneManager::activeSceneName() { return state().active; }

bool SceneManager::loadNow(World& world, std::string_view name) {
    auto it = state().scenes.find(name);
    if (it == state().scenes.end()) {
        logError(format("no scene '{}'", name));
        return false;
    }
    if (world.isTicking()) {  // the frame is walking the objects: switch at its end instead
        state().pending = std::string(name);
        return true;
    }
    // The copy keeps the running function alive even if the builder registers its own name again.
    auto build = it->second;  // a builder may add scenes
    world.destroyAllExceptKept();
    state().active = std::string(name);
    World::BuildScope scope(world);
    return guarded(format("building scene '{}'", name), nullptr, [&] { build(world); });
}

void SceneManager::clear() { state() = SceneState{}; }

// Call it outside the world's tick, or loadNow() merely puts the name back into pending.
void SceneManager::processFrame(World& world) {
    SceneState& s = state();
    std::string next;
    std::shared_ptr<AsyncLoad> activated;
    for (auto& load : s.loads) {
        // The first call brings a load to 0.9, so activation happens on the second call at the
        // earliest. If several are ready, the oldest goes first.
        if (!load->mbln_Loaded) {
            load->mbln_Loaded = true;
            load->mf_Progress = 0.9f;
        } else if (load->allowSceneActivation && !activated) {
            activated = load;
        }
    }
    if (activated) {
        next = activated->mstr_Scene;
        std::erase(s.loads, activated);
    } else if (!s.pending.empty()) {
        next = s.pending;
    }
    if (next.empty()) return;
    // Cleared before building, so a load() made by the builder survives for the next call. An
    // activated async load also discards a pending request.
    s.pending.clear();
    loadNow(world, next);
    if (activated) {
        activated->mf_Progress = 1;
        activated->mbln_Done = true;
    }
}

}  // namespace engine
