#pragma once

namespace engine {
class GameObject;
}

// A row of star pictures, children "0" to "4": the first n are shown.
class StarRow {
public:
    static constexpr int kStars = 5;
    static void set(engine::GameObject* row, int n);
};
