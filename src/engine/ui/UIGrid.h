#pragma once
#include "engine/Component.h"
#include "engine/ui/GridLayout.h"

namespace engine {

// Lays out the children of its object in rows or columns of fixed cells, in child order. Inactive children
// and children being destroyed take no cell.
class UIGrid : public Component {
public:
    GridArrangement arrangement = GridArrangement::Vertical;
    float cellWidth = 200;
    float cellHeight = 200;
    int maxPerLine = 0;
    bool centred = false;

    void reposition();
};

}  // namespace engine
