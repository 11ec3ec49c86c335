#pragma once
#include "engine/Math.h"

namespace engine {
class GameObject;
}

// The planet's pictures, one child "Star_{n}" of `parent` per picture index of the planet table, each a
// sphere of its own colour (rings and a glow on the later ones), at most `size` across. All start hidden.
class StarPictures {
public:
    static void build(engine::GameObject* parent, float size, int depth);
    // Shows only the child at position `index` (the planet's picture index) and hides the others.
    static void show(engine::GameObject* parent, int index);
};
