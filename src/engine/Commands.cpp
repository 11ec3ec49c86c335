/*
 * Runs named commands on a game object's components and forwards delayed calls and routines to the
 * world that keeps them. A command map is filled with put, then sorted, and only then searched;
 * sendCommand looks the name up in the map of each component of the receiver and runs what it
 * finds. Calls given an owner use that owner's world, while those given only an id use the current
 * one.
 */
#include "engine/Commands.h"

#include "engine/GameObject.h"

namespace engine {

void CommandMap::put(std::string name, Handler handler) {
    for (auto& e : mlst_Entries)
        if (e.first == name) {
            // A repeated name replaces its handler in place, so the order of the entries is
            // unchanged. A new name goes to the end, and sort() must run again before the next
            // find().
            e.second = std::move(handler);
            return;
        }
    mlst_Entries.emplace_back(std::move(name), std::move(handler));
}

void CommandMap::sort() {
    std::sort(mlst_Entries.begin(), mlst_Entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

const CommandMap::Handler* CommandMap::find(std::string_view name) const {
    auto it = std::lower_bound(mlst_Entries.begin(), mlst_Entries.end(), name,
                               [](const auto& e, std::string_view n) { return std::string_view(e.first) < n; });
    // The binary search gives the first entry not below the name, which may be another one: with
    // "fire" and "stop" stored, "jump" lands on "stop", so the names are compared before the
    // handler is returned.
    return it != mlst_Entries.end() && it->first == name ? &it->second : nullptr;
}

namespace {
// Returns how many handlers ran, at most one for each component visited; 0 means that there was no
// receiver or that no component knew the name.
int dispatch(GameObject* receiver, std::string_view name, const std::string& arg) {
    if (!receiver) return 0;
    int ran = 0;
    // A handler may add components: index, and re-read the count each time.
    for (size_t i = 0; i < receiver->componentCount(); ++i) {
        Component* c = receiver->componentAt(i);
        const CommandMap* map = c->commands();
        if (!map) continue;
        if (const CommandMap::Handler* h = map->find(name)) {
            (*h)(*c, arg);
            ++ran;
        }
    }
    return ran;
}
const std::string kNoArgument;
}  // namespace

int sendCommand(GameObject* receiver, std::string_view name) { return dispatch(receiver, name, kNoArgument); }
int sendCommand(GameObject* receiver, std::string_view name, const std::string& arg) {
    return dispatch(receiver, name, arg);
}
int sendCommand(Handle<GameObject> receiver, std::string_view name) { return dispatch(receiver.get(), name, kNoArgument); }
int sendCommand(Handle<GameObject> receiver, std::string_view name, const std::string& arg) {
    return dispatch(receiver.get(), name, arg);
}

InvokeId invoke(GameObject* owner, std::string_view name, float delay) {
    return owner ? owner->world().addInvoke(owner, name, nullptr, delay) : 0;
}
InvokeId invoke(GameObject* owner, float delay, std::function<void()> fn) {
    return owner && fn ? owner->world().addInvoke(owner, {}, std::move(fn), delay) : 0;
}
InvokeId invoke(Component* owner, float delay, std::function<void()> fn) {
    if (!owner || !fn) return 0;
    GameObject* object = owner->gameObject();
    // The component is passed along with its object, so the call is tied to that component and not
    // just to the object.
    return object->world().addInvoke(object, {}, std::move(fn), delay, owner);
}
void cancelInvoke(GameObject* owner) {
    if (owner) owner->world().cancelInvokes(owner, {}, true);
}
void cancelInvoke(GameObject* owner, std::string_view name) {
    if (owner) owner->world().cancelInvokes(owner, name, false);
}
// An id names no owner to take a world from, so it is looked up in the current world.
bool cancelInvoke(InvokeId id) { return World::current().cancelInvoke(id); }
bool isInvoking(const GameObject* owner, std::string_view name) {
    return owner && owner->world().isInvoking(owner, name, false);
}
bool isInvoking(const GameObject* owner) { return owner && owner->world().isInvoking(owner, {}, true); }

RoutineId startRoutine(GameObject* owner, std::function<bool()> step) {
    // A null owner or an empty step starts nothing and gives 0.
    return owner && step ? owner->world().addRoutine(owner, std::move(step)) : 0;
}
RoutineId startRoutine(Component* owner, std::function<bool()> step) {
    if (!owner || !step) return 0;
    GameObject* object = owner->gameObject();
    return object->world().addRoutine(object, std::move(step), owner);
}
void stopRoutines(GameObject* owner) {
    if (owner) owner->world().stopRoutines(owner);
}
bool stopRoutine(RoutineId id) { return World::current().stopRoutine(id); }
bool isRoutineRunning(RoutineId id) { return World::current().isRoutineRunning(id); }

}  // namespace engine
