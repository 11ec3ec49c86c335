#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

// A scene being loaded in the background. Loading takes one frame; while activation is held back the
// progress stays at 0.9, and the switch happens at the end of the first frame that allows it.
class AsyncLoad {
public:
    float progress() const { return mf_Progress; }
    bool isDone() const { return mbln_Done; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return mstr_Scene; }

private:
    friend class SceneManager;
    std::string mstr_Scene;
    float mf_Progress = 0;
    bool mbln_Done = false;
    bool mbln_Loaded = false;
};

// Scenes by name. A scene is a builder that fills the world; switching destroys every object not kept
// with dontDestroyOnLoad and then runs the new scene's builder, at the end of the frame.
class SceneManager {
public:
    static void add(std::string name, std::function<void(World&)> build);
    static bool has(std::string_view name);
    // Switches at the end of the current frame; an unknown name logs an error and changes nothing.
    static void load(std::string_view name);
    static std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
    static const std::string& activeSceneName();
    // Switches at once when outside a frame (program start and tests); inside one, as load().
    static bool loadNow(World& world, std::string_view name);
    static void clear();  // tests: forgets scenes, requests and the active name

    // Called by World::tick at the end of every frame.
    static void processFrame(World& world);
};

}  // namespace engine
