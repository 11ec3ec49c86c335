#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "engine/ui/TweenTimeline.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIGeometry.h"

using namespace engine;

TEST(UICanvas, DesignAreaFitsAnyWindowAndPointsRoundTrip) {
    struct Case {
        int w, h;
        float scale, vw, vh;
    } cases[] = {
        {720, 1280, 1, 720, 1280},
        {360, 640, 0.5f, 720, 1280},
        {1280, 720, 0.5625f, 1280 / 0.5625f, 1280},  // landscape: the canvas widens
        {720, 1600, 1, 720, 1600},                    // taller phone: the canvas grows taller
    };
    for (const Case& c : cases) {
        UICanvas canvas;
        canvas.setScreenSize(c.w, c.h);
        EXPECT_FLOAT_EQ(canvas.scale(), c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas.virtualWidth(), c.vw, 1e-3);
        EXPECT_NEAR(canvas.virtualHeight(), c.vh, 1e-3);
        Vec2 centre = canvas.screenToCanvas({c.w / 2.0f, c.h / 2.0f});
        EXPECT_NEAR(centre.x, 0, 1e-4);
        EXPECT_NEAR(centre.y, 0, 1e-4);
        Vec2 bottomLeft = canvas.screenToCanvas({0, 0});
        EXPECT_NEAR(bottomLeft.x, -c.vw / 2, 1e-3);
        EXPECT_NEAR(bottomLeft.y, -c.vh / 2, 1e-3);
        Vec2 back = canvas.canvasToScreen(canvas.screenToCanvas({13, 17}));
        EXPECT_NEAR(back.x, 13, 1e-3);
        EXPECT_NEAR(back.y, 17, 1e-3);
    }
}

TEST(UIGeometry, PointInRotatedQuad) {
    // A diamond: the square of side 2 turned by 45 degrees.
    UICorners d{{{0, -1.414f}, {-1.414f, 0}, {0, 1.414f}, {1.414f, 0}}};
    EXPECT_TRUE(pointInQuad(d, {0, 0}));
    EXPECT_TRUE(pointInQuad(d, {0.6f, 0.6f}));
    EXPECT_FALSE(pointInQuad(d, {0.9f, 0.9f}));  // inside the bounds, outside the diamond
    UIRect b = boundsOf(d);
    EXPECT_TRUE(b.contains({0.9f, 0.9f}));
    EXPECT_TRUE(UIRect::around({0, 0}, 2, 2).intersect(UIRect::around({3, 0}, 2, 2)).empty());
}

TEST(GridLayout, RowsColumnsAndCentring) {
    // Horizontal, 3 per row, cells 100 x 50: index 4 is row 1, column 1.
    Vec2 p = gridCellPosition(4, 5, GridArrangement::Horizontal, 3, 100, 50, false);
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, -50);
    // Vertical with no limit is one column going down.
    p = gridCellPosition(2, 3, GridArrangement::Vertical, 0, 100, 50, false);
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, -100);
    // Centred: the middle cell of three in a row sits on the origin.
    p = gridCellPosition(1, 3, GridArrangement::Horizontal, 0, 100, 50, true);
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    p = gridCellPosition(0, 4, GridArrangement::Horizontal, 2, 100, 50, true);
    EXPECT_FLOAT_EQ(p.x, -50);
    EXPECT_FLOAT_EQ(p.y, 25);
}

TEST(TweenTimeline, OnceForwardBackwardAndDelay) {
    TweenTimeline t;
    t.duration = 1;
    t.delay = 0.5f;
    t.play(true);
    EXPECT_FALSE(t.advance(0.4f));
    EXPECT_FLOAT_EQ(t.progress(), 0);
    EXPECT_FALSE(t.advance(0.35f));  // 0.25 s past the delay
    EXPECT_FLOAT_EQ(t.progress(), 0.25f);
    EXPECT_FALSE(t.advance(0.5f));
    EXPECT_TRUE(t.advance(0.5f));
    EXPECT_FLOAT_EQ(t.progress(), 1);

    t.delay = 0;
    t.play(false);  // backwards from the end
    EXPECT_FALSE(t.advance(0.0f));  // a zero step never finishes a tween that just started
    EXPECT_FALSE(t.advance(0.75f));
    EXPECT_FLOAT_EQ(t.progress(), 0.25f);
    EXPECT_TRUE(t.advance(1));
    EXPECT_FLOAT_EQ(t.progress(), 0);
    t.resetToBeginning();  // backwards begins at the end
    EXPECT_FLOAT_EQ(t.progress(), 1);
}

TEST(TweenTimeline, LoopAndPingPongNeverFinish) {
    TweenTimeline loop;
    loop.style = TweenStyle::Loop;
    loop.duration = 2;
    loop.play(true);
    EXPECT_FALSE(loop.advance(2.5f));
    EXPECT_FLOAT_EQ(loop.progress(), 0.25f);

    TweenTimeline pp;
    pp.style = TweenStyle::PingPong;
    pp.play(true);
    EXPECT_FALSE(pp.advance(1.25f));
    EXPECT_FLOAT_EQ(pp.progress(), 0.75f);
    EXPECT_FALSE(pp.forward());
    EXPECT_FALSE(pp.advance(1.0f));
    EXPECT_FLOAT_EQ(pp.progress(), 0.25f);
    EXPECT_TRUE(pp.forward());
}

TEST(TweenTimeline, EasingEndsAndShape) {
    for (TweenMethod m : {TweenMethod::Linear, TweenMethod::EaseIn, TweenMethod::EaseOut, TweenMethod::EaseInOut,
                          TweenMethod::BounceIn, TweenMethod::BounceOut}) {
        EXPECT_NEAR(easeSample(m, 0), 0, 1e-5);
        EXPECT_NEAR(easeSample(m, 1), 1, 1e-5);
    }
    EXPECT_LT(easeSample(TweenMethod::EaseIn, 0.5f), 0.5f);
    EXPECT_GT(easeSample(TweenMethod::EaseOut, 0.5f), 0.5f);
}
