/*
 * Places the children that take part in the grid, in child order, by asking gridCellPosition for
 * each one's cell.
 */
#include "engine/ui/UIGrid.h"

#include "engine/GameObject.h"

namespace engine {

void UIGrid::reposition() {
    GameObject* o = gameObject();
    // Counted in a pass of its own, because each position needs the total.
    int count = 0;
    for (int i = 0; i < o->childCount(); ++i)
        if (o->child(i)->activeSelf() && !o->child(i)->isDestroying()) ++count;
    int index = 0;
    for (int i = 0; i < o->childCount(); ++i) {
        GameObject* c = o->child(i);
        if (!c->activeSelf() || c->isDestroying()) continue;
        c->setLocalPosition(gridCellPosition(index++, count, arrangement, maxPerLine, cellWidth, cellHeight, centred));
    }
}

}  // namespace engine
