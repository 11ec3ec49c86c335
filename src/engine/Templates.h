#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class World;

// Named factories of object trees (the scene's templates). The registry lives as long as the process,
// so tables may name templates before any object exists.
class Templates {
public:
    using Build = std::function<GameObject*(World&)>;
    // A later add under the same name replaces the earlier one.
    static void add(std::string name, Build build);
    static bool has(std::string_view name);
    static std::vector<std::string> names();
    static void clear();  // tests
};

// Builds the template in the current world and places its root at a world position and rotation
// under `parent`. Awake/onEnable of the new components run once the whole tree is built.
// An unknown name logs an error and gives nullptr.
GameObject* instantiate(std::string_view templateName, Vec2 position = {}, float rotation = 0,
                        GameObject* parent = nullptr);

}  // namespace engine
