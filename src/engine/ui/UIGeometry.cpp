/*
 * Rectangle and quadrilateral arithmetic behind hit testing and clipping.
 */
#include "engine/ui/UIGeometry.h"

#include <algorithm>

namespace engine {

UIRect UIRect::intersect(const UIRect& o) const {
    // Rectangles that do not meet give an inverted result, which empty() reports: x ranges 0..10
    // and 20..30 give xMin 20 and xMax 10.
    return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
}

bool pointInQuad(const UICorners& quad, Vec2 p) {
    bool anyPositive = false, anyNegative = false;
    for (size_t i = 0; i < 4; ++i) {
        Vec2 a = quad[i], b = quad[(i + 1) % 4];
        // The sign tells on which side of the edge p lies; inside, the four edges never disagree.
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) anyPositive = true;
        if (cross < 0) anyNegative = true;
    }
    return !(anyPositive && anyNegative);
}

UIRect boundsOf(const UICorners& quad) {
    UIRect r{quad[0].x, quad[0].y, quad[0].x, quad[0].y};
    for (const Vec2& v : quad) {
        r.xMin = std::min(r.xMin, v.x);
        r.yMin = std::min(r.yMin, v.y);
        r.xMax = std::max(r.xMax, v.x);
        r.yMax = std::max(r.yMax, v.y);
    }
    return r;
}

}  // namespace engine
