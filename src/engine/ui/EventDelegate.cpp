#include "engine/ui/EventDelegate.h"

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
    std::vector<EventDelegate> copy = delegates;
    for (const EventDelegate& d : copy) d.execute();
}

}  // namespace engine
