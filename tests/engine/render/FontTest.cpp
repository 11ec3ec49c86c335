/*
 * Checks that both font weights cover the Korean text and refuse what they can't draw, and that
 * measured sizes grow with text, lines and point size.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"

namespace engine {
namespace {

TEST(Font, KoreanGlyphsAreInTheFont) {
    for (bool bold : {false, true}) {
        EXPECT_NE(Font::get(32, bold), nullptr) << Font::path(bold);
        EXPECT_TRUE(Font::provides("카르벨 버전 0.1.0\nEsc 키를 누르면 종료합니다 기지 보석 똠방각하", bold));
        EXPECT_FALSE(Font::provides("\xF0\x9F\x9B\xB8", bold)) << "no glyph for a flying saucer";
        // Two bytes of a three-byte UTF-8 sequence.
        EXPECT_FALSE(Font::provides("\xEC\xB9", bold)) << "a cut-off character";
    }
}

TEST(Font, MeasuresLinesAsDrawn) {
    const Vec2 one = Font::measure("카르벨", 40, true);
    EXPECT_GT(one.x, 60.f);
    EXPECT_GT(one.y, 30.f);
    const Vec2 two = Font::measure("카르벨\n카", 40, true);
    EXPECT_EQ(two.x, one.x) << "the widest line";
    // Nearly double, leaving room for line spacing that differs from one line's height.
    EXPECT_GT(two.y, one.y * 1.8f);
    EXPECT_EQ(Font::measure("", 40, false).x, 0.f);
    EXPECT_LT(Font::measure("카르벨", 20, true).x, one.x);
}

}  // namespace
}  // namespace engine
