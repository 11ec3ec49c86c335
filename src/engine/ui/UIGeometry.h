#pragma once
#include <array>

#include "engine/Math.h"

namespace engine {

// An axis-aligned rectangle on the canvas.
struct UIRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    static UIRect around(Vec2 centre, float width, float height) {
        return {centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
    }
    bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
    UIRect intersect(const UIRect& o) const;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
};

// A widget's four corners: bottom-left, top-left, top-right, bottom-right.
using UICorners = std::array<Vec2, 4>;

// True when p lies inside the convex quadrilateral (either winding), edges included.
bool pointInQuad(const UICorners& quad, Vec2 p);
UIRect boundsOf(const UICorners& quad);

}  // namespace engine
