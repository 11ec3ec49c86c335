#include "engine/ui/EventDelegate.h"

#include <deque>

#include "engine/Commands.h"

namespace engine {

EventDelegate EventDelegate::of(GameObject* target, std::string command) {
    EventDelegate d;
    d.target = Handle<GameObject>::of(target);
    d.command = std::move(command);
    return d;
}

EventDelegate EventDelegate::of(GameObject* target, std::string command, std::string argument) {
    EventDelegate d = of(target, std::move(command));
    d.argument = std::move(argument);
    return d;
}

EventDelegate EventDelegate::of(std::function<void()> function) {
    EventDelegate d;
    d.function = std::move(function);
    return d;
}

void EventDelegate::execute() const {
    if (function) {
        function();
        return;
    }
    GameObject* receiver = target.get();
    if (!receiver || command.empty()) return;
    if (argument)
        sendCommand(receiver, command, *argument);
    else
        sendCommand(receiver, command);
}

void executeAll(const std::vector<EventDelegate>& delegates) {
    if (delegates.empty()) return;
    // The handlers run from a copy, as they may change the list they were called from. The copies'
    // storage is kept, one per depth of calls nested inside handlers, so a steady frame allocates nothing.
    static std::deque<std::vector<EventDelegate>> copies;
    static size_t depth = 0;
    if (copies.size() <= depth) copies.emplace_back();
    struct Nesting {
        std::vector<EventDelegate>& copy;
        ~Nesting() {
            copy.clear();
            --depth;
        }
    } nesting{copies[depth++]};
    nesting.copy.assign(delegates.begin(), delegates.end());
    for (const EventDelegate& d : nesting.copy) d.execute();
}

}  // namespace engine
