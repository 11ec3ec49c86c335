#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

class TavUtility {
  public:
    // Puts `trans` and everything below it, depth first, on the layer named `name` (e.g. copies of
    // pictures and effects moved into "UI"). An unknown name changes nothing.
    static void ChangeLayersRecursively(engine::GameObject* trans, std::string_view name);
};
