#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

// One handler a widget runs: a named command on a target object (with or without a string argument), or a
// function bound in code. A destroyed target makes the command do nothing.
struct EventDelegate {
    Handle<GameObject> target;
    std::string command;
    std::optional<std::string> argument;
    std::function<void()> function;

    static EventDelegate of(GameObject* target, std::string command);
    static EventDelegate of(GameObject* target, std::string command, std::string argument);
    static EventDelegate of(std::function<void()> function);

    void execute() const;
};

// Runs every handler of a list. The list is copied first: a handler may change the widget that owns it.
void executeAll(const std::vector<EventDelegate>& delegates);

}  // namespace engine
