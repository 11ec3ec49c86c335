/*
 * Splits a cell index into a place along its line and a line number, maps the two to column and
 * row by arrangement, and optionally shifts the result by half the block.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>

namespace engine {

Vec2 gridCellPosition(int index, int count, GridArrangement arrangement, int maxPerLine, float cellWidth,
                      float cellHeight, bool centred) {
    // At least 1, so an empty grid does not divide by zero.
    int perLine = maxPerLine > 0 ? maxPerLine : std::max(count, 1);
    int along = index % perLine;
    int across = index / perLine;
    bool horizontal = arrangement == GridArrangement::Horizontal;
    int column = horizontal ? along : across;
    int row = horizontal ? across : along;
    Vec2 p{static_cast<float>(column) * cellWidth, -static_cast<float>(row) * cellHeight};
    if (centred && count > 0) {
        // Rounded up: five cells at three per line make two lines, so a horizontal block moves
        // left one cell width and up half a cell height. A short last line is not centred
        // separately.
        int lines = (count + perLine - 1) / perLine;
        int inLine = std::min(count, perLine);
        int columns = horizontal ? inLine : lines;
        int rows = horizontal ? lines : inLine;
        p.x -= static_cast<float>(columns - 1) * cellWidth * 0.5f;
        p.y += static_cast<float>(rows - 1) * cellHeight * 0.5f;
    }
    return p;
}

}  // namespace engine
