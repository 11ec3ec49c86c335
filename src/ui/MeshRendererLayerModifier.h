#pragma once
#include "engine/Component.h"

// Puts the drawing of its object at a fixed sorting order when it is made.
class MeshRendererLayerModifier : public engine::Component {
public:
    explicit MeshRendererLayerModifier(int nLayer = 0) : layer(nLayer) {}
    int layer;

    void awake() override;
};
