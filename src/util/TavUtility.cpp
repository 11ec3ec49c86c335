/*
 * Resolves a layer name once, before any object is touched, then hands the result to a recursive
 * walk over the object tree.
 */
#include "util/TavUtility.h"

#include "engine/GameObject.h"
#include "engine/Layer.h"
#include "shared/Log.h"

#include <string>

namespace {

// Sets the parent before its children; recursion goes as deep as the tree.
void setLayerDown(engine::GameObject* object, engine::Layer layer) {
    object->setLayer(layer);
    for (int i = 0; i < object->childCount(); ++i) setLayerDown(object->child(i), layer);
}

}  // namespace

void TavUtility::ChangeLayersRecursively(engine::GameObject* trans, std::string_view name) {
    // A null object returns before the lookup, so even an unknown name logs nothing.
    if (!trans) return;
    const auto layer = engine::layerFromName(name);
    if (!layer) {
        engine::logWarn("TavUtility: no layer named " + std::string(name));
        return;
    }
    setLayerDown(trans, *layer);
}
