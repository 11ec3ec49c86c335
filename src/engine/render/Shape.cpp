/*
 * Computes each shape from formulas instead of loading art. For the hard-edged shapes, distance()
 * measures how far a point lies from the outline, and shapeCoverage turns that into opacity; the
 * glow skips the distance and fades from its centre. paintShape samples coverage and shade at each
 * pixel centre and writes them as alpha and grey. Nothing is kept between calls, and the name
 * table at the top serves lookups in both directions.
 */
#include "engine/render/Shape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
// Indexed by the enum's value, so the order must follow Shape. A missing name would leave an empty
// entry at the end, which an empty search name would then match.
constexpr std::array<std::string_view, static_cast<int>(Shape::Count)> kNames = {
    "square", "circle", "hexagon", "hexagon_frame", "triangle", "diamond",   "ring",
    "flame",  "star",   "bullet",  "glow",          "cross",    "round_rect"};
}

std::string_view shapeName(Shape shape) {
    const int i = static_cast<int>(shape);
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[i] : std::string_view{};
}

std::optional<Shape> shapeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Shape>(i);
    return std::nullopt;
}

namespace {

// Signed distance to a box with half sides hx and hy. Outside, the first term measures to the
// nearest side or corner; inside it is 0 and the second gives the negative depth.
float box(float x, float y, float hx, float hy) {
    const float qx = std::abs(x) - hx, qy = std::abs(y) - hy;
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f);
}

// Pointy-top hexagon with inradius a: flat sides left and right.
float hexagon(float x, float y, float a) {
    const float ax = std::abs(x), ay = std::abs(y);
    return std::max(ax, 0.5f * ax + 0.8660254f * ay) - a;
}

// Five-pointed star with tips at radius r and inner corners at r * rf. The mirrorings fold the
// plane until one edge stands for all ten, then the distance to that edge is taken.
float star5(float x, float y, float r, float rf) {
    const float k1x = 0.809016994f, k1y = -0.587785252f;
    const float k2x = -k1x, k2y = k1y;
    x = std::abs(x);
    float d = std::max(k1x * x + k1y * y, 0.f);
    x -= 2 * d * k1x, y -= 2 * d * k1y;
    d = std::max(k2x * x + k2y * y, 0.f);
    x -= 2 * d * k2x, y -= 2 * d * k2y;
    x = std::abs(x);
    y -= r;
    const float bax = rf * -k1y, bay = rf * k1x - 1;
    const float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.f, r);
    const float dist = std::hypot(x - bax * h, y - bay * h);
    return (y * bax - x * bay) > 0 ? dist : -dist;
}

// Hexagon inradius so that its corners touch the top and bottom of the cell.
constexpr float kHexInradius = 0.99f * 0.8660254f;

// Signed distance in cell units (negative inside) for the shapes with a hard edge.
float distance(Shape shape, float x, float y) {
    switch (shape) {
        case Shape::Square:
            return box(x, y, 0.97f, 0.97f);
        case Shape::Circle:
            return std::hypot(x, y) - 0.97f;
        case Shape::Hexagon:
            return hexagon(x, y, kHexInradius);
        case Shape::HexagonFrame: {
            const float d = hexagon(x, y, kHexInradius);
            // Inside the hexagon but outside one 0.16 smaller: d = -0.05 stays negative, while d =
            // -0.3 gives 0.14, the hole.
            return std::max(d, -(d + 0.16f));
        }
        case Shape::Triangle:
            // The base lies at y = -0.75 and the slanted sides meet at y = 0.95, where 0.5 * y
            // equals 0.475.
            return std::max(-y - 0.75f, 0.8660254f * std::abs(x) + 0.5f * y - 0.475f);
        case Shape::Diamond:
            return (std::abs(x) + std::abs(y) - 0.97f) * 0.7071068f;
        case Shape::Ring:
            return std::abs(std::hypot(x, y) - 0.8f) - 0.17f;
        case Shape::Flame: {
            // A round bottom that narrows to a tip at the top.
            const float cy = -0.35f, r = 0.6f;
            if (y <= cy) return std::hypot(x, y - cy) - r;
            // Falls from 0.6 at the circle's centre height, where both parts meet, to 0 at the
            // tip; y = 0.3 gives 0.3. The factor 0.9 below brings the sideways gap close to the
            // true distance from the slanted side.
            const float halfWidth = r * (0.95f - y) / (0.95f - cy);
            return std::max(std::abs(x) - halfWidth, y - 0.95f) * 0.9f;
        }
        case Shape::Star:
            return star5(x, y, 0.97f, 0.45f);
        case Shape::Bullet:
            // Clamping y picks the nearest point of the capsule's axis, so the round ends reach
            // 0.96.
            return std::hypot(x, y - std::clamp(y, -0.6f, 0.6f)) - 0.36f;
        case Shape::Cross:
            return std::min(box(x, y, 0.97f, 0.28f), box(x, y, 0.28f, 0.97f));
        case Shape::RoundRect:
            // A box of 0.67 grown by 0.3 reaches 0.97 and gets corners of radius 0.3.
            return box(x, y, 0.67f, 0.67f) - 0.3f;
        case Shape::Glow:
        case Shape::Count:
            break;
    }
    return 1.f;
}

}  // namespace

float shapeCoverage(Shape shape, float x, float y) {
    if (shape == Shape::Glow) {
        const float t = std::max(0.f, 1.f - std::hypot(x, y));
        return t * t;
    }
    // One pixel of anti-aliasing across the edge.
    const float pixel = 2.f / kShapeCell;
    // On the outline the opacity is 0.5, half a pixel inside it is 1. The pixel is that of a
    // kShapeCell picture, so one 256 wide gets an edge two pixels soft.
    return std::clamp(0.5f - distance(shape, x, y) / pixel, 0.f, 1.f);
}

float shapeShade(Shape shape, float x, float y) {
    switch (shape) {
        case Shape::Hexagon: {
            // A bright bevel around a slightly darker face, lit from the top.
            const float d = hexagon(x, y, kHexInradius);
            return d > -0.14f ? 1.f : 0.78f + 0.08f * y;
        }
        case Shape::Flame:
        case Shape::Bullet:
            // Darkens away from the long axis: 1 at x = 0, 0.775 at 0.3, and 0.55 from 0.6
            // outwards.
            return 1.f - 0.45f * std::clamp(std::abs(x) / 0.6f, 0.f, 1.f);
        default:
            return 1.f;
    }
}

// The buffer must hold width * height * 4 bytes; all of them are written, so it needs no clearing.
void paintShape(Shape shape, uint8_t* rgba, int width, int height) {
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            // Square coordinates with y up; rows of the picture go down.
            const float x = (px + 0.5f) / width * 2.f - 1.f;
            const float y = 1.f - (py + 0.5f) / height * 2.f;
            const float a = shapeCoverage(shape, x, y);
            // Transparent pixels stay white, so a filtered edge does not pick up a dark fringe.
            const float v = a > 0 ? shapeShade(shape, x, y) : 1.f;
            uint8_t* p = rgba + (static_cast<size_t>(py) * width + px) * 4;
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(v * 255));
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
}

}  // namespace engine
