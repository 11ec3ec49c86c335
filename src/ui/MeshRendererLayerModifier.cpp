/*
 * Copies `layer` to the object's Drawable once, on awake, so changing it afterwards has no effect;
 * an object without a Drawable is left alone.
 */
#include "ui/MeshRendererLayerModifier.h"

#include "engine/GameObject.h"
#include "engine/render/Drawable.h"

void MeshRendererLayerModifier::awake() {
    if (auto* drawable = gameObject()->getComponent<engine::Drawable>()) drawable->setSortingOrder(layer);
}
