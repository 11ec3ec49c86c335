/*
 * Checks the built-in shapes and the picture store that serves them. Shapes are tested through
 * their names, which must also find their pictures in the Atlas, and through coverage sampled at
 * single points. The Atlas is then given a painted picture, which is repainted under the same name
 * to show what stays and what changes.
 */
#include <gtest/gtest.h>

#include "engine/render/Atlas.h"
#include "engine/render/Shape.h"

namespace engine {
namespace {

TEST(Shape, NamesRoundTrip) {
    // Walking the enum up to Count brings a newly added shape under test without editing this
    // loop; it needs both a name and an Atlas picture to pass.
    for (int s = 0; s < static_cast<int>(Shape::Count); ++s) {
        const Shape shape = static_cast<Shape>(s);
        ASSERT_EQ(shapeFromName(shapeName(shape)), shape) << s;
        EXPECT_EQ(Atlas::find(shapeName(shape)), Atlas::of(shape));
    }
    // An unknown name gives a result that tests false, not some fallback shape.
    EXPECT_FALSE(shapeFromName("nothing"));
}

TEST(Shape, CoverageInsideAndOutside) {
    struct Case {
        Shape shape;
        float x, y;
        bool inside;
    };
    // Points are measured from the shape's centre with y upwards, and most pairs straddle an edge.
    // For the circle, (0.6, 0.6) lies 0.85 from the centre and is inside, while (0.8, 0.8) lies
    // 1.13 away and is outside.
    const Case cases[] = {{Shape::Square, 0.9f, 0.9f, true},
                          {Shape::Square, 0.99f, 0, false},
                          {Shape::Circle, 0.6f, 0.6f, true},
                          {Shape::Circle, 0.8f, 0.8f, false},
                          // Pointy top: the corners touch top and bottom, the flat sides stay inside 0.866.
                          {Shape::Hexagon, 0, 0.95f, true},
                          {Shape::Hexagon, 0.83f, 0, true},
                          {Shape::Hexagon, 0.9f, 0, false},
                          {Shape::Hexagon, 0.7f, 0.8f, false},
                          {Shape::HexagonFrame, 0, 0, false},
                          {Shape::HexagonFrame, 0.8f, 0, true},
                          {Shape::Ring, 0, 0, false},
                          {Shape::Ring, 0, 0.8f, true},
                          {Shape::Triangle, 0, 0.9f, true},
                          {Shape::Triangle, 0.8f, 0.8f, false},
                          {Shape::Triangle, 0.8f, -0.7f, true},
                          {Shape::Diamond, 0.45f, 0.45f, true},
                          {Shape::Diamond, 0.6f, 0.6f, false},
                          {Shape::Star, 0, 0.9f, true},
                          {Shape::Star, 0, -0.9f, false},
                          {Shape::Bullet, 0, 0.9f, true},
                          {Shape::Bullet, 0.5f, 0, false},
                          {Shape::Cross, 0.9f, 0, true},
                          {Shape::Cross, 0.6f, 0.6f, false},
                          {Shape::Flame, 0, 0.85f, true},
                          {Shape::Flame, 0.5f, 0.8f, false},
                          {Shape::RoundRect, 0.9f, 0.5f, true},
                          {Shape::RoundRect, 0.95f, 0.95f, false}};
    for (const Case& c : cases) {
        // Coverage is a degree, not a yes or no; above one half counts as inside.
        const float a = shapeCoverage(c.shape, c.x, c.y);
        EXPECT_EQ(a > 0.5f, c.inside) << shapeName(c.shape) << " at " << c.x << "," << c.y << " = " << a;
    }
    // The glow is checked by value at its centre and rim instead of by the one-half threshold.
    EXPECT_NEAR(shapeCoverage(Shape::Glow, 0, 0), 1.f, 1e-4);
    EXPECT_EQ(shapeCoverage(Shape::Glow, 1, 0), 0.f);
}

TEST(Atlas, AddedPicturesKeepTheirIdWhenRepainted) {
    // Taken before adding, so a new picture's id must be at least this count. That holds only
    // while the name is not yet in the Atlas.
    const ImageId shapes = Atlas::count();
    const ImageId id = Atlas::add("test_dot", 2, 1, [](uint8_t* p, int w, int h) { p[3] = 255; });
    EXPECT_GE(id, shapes);
    const Atlas::Image* image = Atlas::image(id);
    ASSERT_NE(image, nullptr);
    // Four bytes a pixel: 2 x 1 x 4 = 8. Index 3 is the last byte of the first pixel.
    EXPECT_EQ(image->pixels.size(), 8u);
    EXPECT_EQ(image->pixels[3], 255);
    // Copied out before the repaint so the later value has something to be compared with.
    const int version = image->version;

    // The same name with a new size keeps the id, replaces the pixels (1 x 1 x 4 = 4 bytes) and
    // raises the version by one.
    EXPECT_EQ(Atlas::add("test_dot", 1, 1, [](uint8_t* p, int, int) { p[0] = 7; }), id);
    image = Atlas::image(id);
    EXPECT_EQ(image->version, version + 1);
    EXPECT_EQ(image->pixels.size(), 4u);
    EXPECT_EQ(image->pixels[0], 7);
    // Ids run below count, so count itself is the first one past the end; both it and a negative
    // id give null.
    EXPECT_EQ(Atlas::image(Atlas::count()), nullptr);
    EXPECT_EQ(Atlas::image(-1), nullptr);
}

}  // namespace
}  // namespace engine
