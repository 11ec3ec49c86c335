/*
 * Keeps the render system's list in step with enabling, layer changes and destruction. Serials
 * come from one rising counter, so a later creation or renewal sorts above earlier ones of equal
 * layer and order.
 */
#include "engine/render/Drawable.h"

#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
uint64_t g_nextSerial = 0;
}

Drawable::Drawable() : Component(ROLE_LAYERED), mn_Serial(g_nextSerial++) {}

void Drawable::setCountedVertices(int vertices) {
    if (vertices == mn_CountedVertices) return;
    mn_CountedVertices = vertices;
    mn_CountedTriangles = vertices / 3;
    RenderSystem::refresh(this);
}

void Drawable::onLayerChanged() { RenderSystem::refresh(this); }

void Drawable::onRenew() { mn_Serial = g_nextSerial++; }

void Drawable::onEnable() { RenderSystem::add(this); }

void Drawable::onDisable() { RenderSystem::remove(this); }

// Does nothing when the drawable was already switched off.
Drawable::~Drawable() {
    RenderSystem::remove(this);
}

}  // namespace engine
