#pragma once
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/World.h"

namespace engine {

// One named handler of a component type T: a member taking nothing or one string.
template <class T>
struct CommandEntry {
    std::string_view name;
    std::function<void(T&, const std::string&)> call;

    CommandEntry(std::string_view n, void (T::*m)()) : name(n), call([m](T& t, const std::string&) { (t.*m)(); }) {}
    CommandEntry(std::string_view n, void (T::*m)(const std::string&))
        : name(n), call([m](T& t, const std::string& arg) { (t.*m)(arg); }) {}
    CommandEntry(std::string_view n, void (T::*m)(std::string))
        : name(n), call([m](T& t, const std::string& arg) { (t.*m)(arg); }) {}
};

// The handlers a component type answers by name. Built once per type, in its commands() override:
//   static const CommandMap map = CommandMap::of<SceneGame>({{"cmd_Pause", &SceneGame::cmd_Pause}});
// A derived type that adds handlers passes its base's map first: CommandMap::of<Derived>(Base::map(), {...}).
class CommandMap {
public:
    using Handler = std::function<void(Component&, const std::string&)>;

    template <class T>
    static CommandMap of(std::initializer_list<CommandEntry<T>> entries) {
        return of<T>(nullptr, entries);
    }
    template <class T>
    static CommandMap of(const CommandMap* base, std::initializer_list<CommandEntry<T>> entries) {
        static_assert(std::is_base_of_v<Component, T>);
        CommandMap map;
        if (base) map.mlst_Entries = base->mlst_Entries;
        for (const auto& e : entries)
            map.put(std::string(e.name),
                    [call = e.call](Component& c, const std::string& arg) { call(static_cast<T&>(c), arg); });
        map.sort();
        return map;
    }

    const Handler* find(std::string_view name) const;
    size_t size() const { return mlst_Entries.size(); }

private:
    void put(std::string name, Handler handler);
    void sort();
    std::vector<std::pair<std::string, Handler>> mlst_Entries;  // sorted by name
};

// Runs the handler `name` on every component of the receiver that has one, with the argument when the
// handler takes one (a handler that takes a string gets "" when none is sent). A null receiver or a
// name nobody answers does nothing. Components of inactive objects are told too. Returns how many ran.
int sendCommand(GameObject* receiver, std::string_view name);
int sendCommand(GameObject* receiver, std::string_view name, const std::string& arg);
int sendCommand(Handle<GameObject> receiver, std::string_view name);
int sendCommand(Handle<GameObject> receiver, std::string_view name, const std::string& arg);

// Delayed calls run on scaled time: they do not come due while the time scale is 0. They still run
// when their object is inactive (a parked pool object still gets its timers) and are dropped when it is
// destroyed. A delay of 0 or less runs in the delayed-call phase of the current frame (or the next one
// when asked from inside that phase). A null owner does nothing and returns 0.
InvokeId invoke(GameObject* owner, std::string_view name, float delay);
InvokeId invoke(GameObject* owner, float delay, std::function<void()> fn);
// Bound to one component's life as well: the usual form for a lambda that captures `this`.
InvokeId invoke(Component* owner, float delay, std::function<void()> fn);
void cancelInvoke(GameObject* owner);
void cancelInvoke(GameObject* owner, std::string_view name);
bool cancelInvoke(InvokeId id);
bool isInvoking(const GameObject* owner, std::string_view name);
bool isInvoking(const GameObject* owner);

// Routines are polled once per frame after the delayed calls, on every frame whatever the time scale,
// until the step returns false. Unlike delayed calls they stop for good when their owner becomes
// inactive or is destroyed. Starting one on a null or inactive owner does nothing and returns 0.
RoutineId startRoutine(GameObject* owner, std::function<bool()> step);
RoutineId startRoutine(Component* owner, std::function<bool()> step);
void stopRoutines(GameObject* owner);
bool stopRoutine(RoutineId id);
bool isRoutineRunning(RoutineId id);

}  // namespace engine
