#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The procedural shapes every sprite is drawn with: there are no art files, so each look of the game is
// one of these, tinted by the sprite's colour. All are white (grey where shaded) on transparent.
enum class Shape : int {
    Square,
    Circle,
    Hexagon,       // pointy-top, circumradius 0.5 of the cell: blocks of a base on a grid with pitch 0.866
    HexagonFrame,  // outline of Hexagon
    Triangle,      // nose along +y
    Diamond,
    Ring,
    Flame,   // teardrop with its tip along +y, brighter core
    Star,    // five points
    Bullet,  // capsule along y
    Glow,    // soft round falloff, for sparks and halos
    Cross,
    RoundRect,
    Count
};

std::string_view shapeName(Shape shape);
std::optional<Shape> shapeFromName(std::string_view name);

// Shapes are painted into square pictures of this many pixels.
constexpr int kShapeCell = 128;

// Opacity (0..1) of a shape at a point of its square, x and y in [-1, 1] with y up.
float shapeCoverage(Shape shape, float x, float y);
// Brightness (0..1) the shape is shaded with at that point (1 for flat shapes).
float shapeShade(Shape shape, float x, float y);
// Paints the shape, white on transparent, into RGBA pixels (rows top first).
void paintShape(Shape shape, uint8_t* rgba, int width, int height);

}  // namespace engine
