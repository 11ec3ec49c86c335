#pragma once
#include <string>

namespace engine {
class World;
}

// Changes the language of the game's texts at once: every label in the world that shows a term shows it in
// the new language (button captions refitted to their buttons), and the head-up texts made from formats are
// made again. The choice is kept in the setting "LANGUAGE".
class LanguageSwitch {
public:
    static void apply(engine::World& world, const std::string& language);
};
