#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The figures a run reports in its last line ("summary: frames=300 seconds=10.00 scene=SceneTitle …").
// Scenes and systems set their own keys; a key set again keeps its place and takes the new value.
class Summary {
  public:
    static void set(std::string_view key, std::string_view value);
    template <std::integral T>
    static void set(std::string_view key, T value) {
        set(key, std::string_view(std::to_string(value)));
    }
    static void set(std::string_view key, double value);  // two decimals

    // "" when the key was not set.
    static std::string get(std::string_view key);
    static std::string line();
    static void clear();

  private:
    static std::vector<std::pair<std::string, std::string>>& entries();
};

}  // namespace engine
