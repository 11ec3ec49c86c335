/*
 * Holds the process-wide paused and quit flags and passes each change to the current world's
 * components, then saves the settings if they have unsaved changes.
 */
#include "engine/Application.h"

#include "engine/Component.h"
#include "engine/Guarded.h"
#include "engine/Settings.h"
#include "engine/World.h"

namespace engine {

namespace {
bool g_paused = false;
bool g_quit = false;
}  // namespace

void Application::pause(bool paused) {
    if (paused == g_paused) return;
    // Set before the notices go out, so a handler that asks isPaused() sees the new state.
    g_paused = paused;
    World::current().forEachComponent([paused](Component& c) {
        guarded("onApplicationPause", c.gameObject(), [&] { c.onApplicationPause(paused); });
    });
    if (paused && Settings::instance().dirty()) Settings::instance().save();
}

bool Application::isPaused() { return g_paused; }

void Application::quit() {
    if (g_quit) return;
    g_quit = true;
    World::current().forEachComponent([](Component& c) {
        guarded("onApplicationQuit", c.gameObject(), [&] { c.onApplicationQuit(); });
    });
    // Saved after the notices, so settings changed by the quit handlers are written too.
    if (Settings::instance().dirty()) Settings::instance().save();
}

bool Application::quitRequested() { return g_quit; }

void Application::reset() { g_paused = g_quit = false; }

}  // namespace engine
