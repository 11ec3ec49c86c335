#include "engine/render/Drawable.h"

#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
uint64_t g_nextSerial = 0;
}

Drawable::Drawable() : mn_Serial(g_nextSerial++) {}

void Drawable::onRenew() { mn_Serial = g_nextSerial++; }

void Drawable::onEnable() { RenderSystem::add(this); }

void Drawable::onDisable() { RenderSystem::remove(this); }

Drawable::~Drawable() {
    RenderSystem::remove(this);
}

}  // namespace engine
