#pragma once
#include <exception>
#include <string_view>

#include "engine/GameObject.h"
#include "shared/Log.h"

namespace engine {

// Runs one behaviour's hook. A fault in it is logged and the frame goes on with the next one, so no
// exception leaves the engine's loop. Returns false when the hook threw.
template <class F>
bool guarded(std::string_view what, const GameObject* owner, F&& hook) {
    try {
        hook();
        return true;
    } catch (const std::exception& e) {
        logError(format("{} of '{}' failed: {}", what, owner ? owner->name() : std::string(), e.what()));
    } catch (...) {
        logError(format("{} of '{}' failed", what, owner ? owner->name() : std::string()));
    }
    return false;
}

}  // namespace engine
