/*
 * Keeps named builder functions in one process-wide map and runs them on request to create object
 * trees in the current world.
 */
#include "engine/Templates.h"

#include <map>

#include "engine/GameObject.h"
#include "shared/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
std::map<std::string, Templates::Build, std::less<>>& registry() {
    static std::map<std::string, Templates::Build, std::less<>> r;
    return r;
}
}  // namespace

void Templates::add(std::string name, Build build) { registry()[std::move(name)] = std::move(build); }

bool Templates::has(std::string_view name) { return registry().find(name) != registry().end(); }

std::vector<std::string> Templates::names() {
    std::vector<std::string> out;
    for (const auto& [name, build] : registry()) out.push_back(name);
    return out;
}

void Templates::clear() { registry().clear(); }

GameObject* instantiate(std::string_view templateName, Vec2 position, float rotation, GameObject* parent) {
    auto it = registry().find(templateName);
    // A name registered with an empty function is treated like an unknown one.
    if (it == registry().end() || !it->second) {
        logError(format("no template '{}'", templateName));
        return nullptr;
    }
    World& world = World::current();
    // Stays open until the function returns, so parent, position and rotation are set before it
    // closes.
    World::BuildScope build(world);
    GameObject* root = it->second(world);
    // A builder may give up by returning null; the caller gets nullptr, without a log line from
    // here.
    if (!root) return nullptr;
    if (parent) root->setParent(parent, false);
    root->setPosition(position);
    root->setRotation(rotation);
    return root;
}

}  // namespace engine
