#pragma once
#include "engine/Math.h"

namespace engine {

enum class GridArrangement { Horizontal, Vertical };

// Where the i-th cell of a grid sits relative to the grid's origin. Horizontal grids fill a row left to right
// (maxPerLine cells, 0 = one endless row) and then start the next row below; vertical grids fill a column
// downwards and then start the next column to the right. With `centred` the whole block of `count` cells is
// centred on the origin instead of starting at it.
Vec2 gridCellPosition(int index, int count, GridArrangement arrangement, int maxPerLine, float cellWidth,
                      float cellHeight, bool centred);

}  // namespace engine
