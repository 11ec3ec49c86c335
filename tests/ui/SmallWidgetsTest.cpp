/*
 * Checks small interface components one at a time. Each fixture test builds its objects under a
 * fresh world, sets the component's fields, runs frames where the component works by frame, and
 * reads back the public state. LinkOpener and Time hold static state that outlives a test, so the
 * tests using them set it at their start or put it back at normal.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "shared/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/WebView.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/window/Screen.h"
#include "ui/MeshRendererLayerModifier.h"
#include "ui/TavDrawEnable.h"
#include "ui/TavWebView.h"
#include "ui/TextOutline.h"
#include "ui/UI_Star.h"
#include "ui/UI_UnscaleParticle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/Time.h"

using namespace engine;

class SmallWidgetsTest : public EngineTest {
protected:
    SmallWidgetsTest() {
        rootObject = world.create("UI Root");
        root = rootObject->addComponent<UIRoot>();
        root->setScreenSize(Screen::width(), Screen::height());
    }
    GameObject* rootObject;
    UIRoot* root;
};

// A skin row's picture is hidden once its row has left the list sideways, and shown when it comes back.
TEST_F(SmallWidgetsTest, DrawEnableFollowsTheRowAcrossTheListsEdges) {
    GameObject* list = world.create("Scroll View", rootObject);
    auto* panel = list->addComponent<UIPanel>();
    panel->setClipping({0, 0}, {300, 200});
    GameObject* row = world.create("Row", list);
    auto* rowWidget = row->addComponent<UISprite>();
    rowWidget->setSize(100, 100);
    GameObject* holder = world.create("Image", row);
    GameObject* picture = world.create("picture", holder);
    // The component sits on the holder and switches only a child, so hiding the picture leaves the
    // component's own object active for the way back.
    auto* draw = holder->addComponent<TavDrawEnable>();
    draw->m_DrawRect = panel;
    draw->m_CheckRect = rowWidget;
    draw->m_Target = picture;

    // The clip reaches 150 units to each side of 0 and half the row is 50, so the row still
    // touches the list at 150 + 50 = 200 and has left it at 201.
    struct Step {
        float x;
        bool shown;
    } steps[] = {{0, true}, {-199, true}, {-200, true}, {-201, false}, {-1000, false}, {199, true}, {201, false},
                 {0, true}};
    for (const Step& s : steps) {
        row->setLocalPosition({s.x, 500});  // far below the window: only the sideways extents count
        frames(1);
        EXPECT_EQ(picture->activeSelf(), s.shown) << s.x;
    }
}

TEST_F(SmallWidgetsTest, WebViewCoversItsWidgetAndOpensThePageOnce) {
    LinkOpener::setHeadless(true);
    LinkOpener::clearOpened();
    LogCapture log;
    GameObject* o = world.create("Web", rootObject);
    o->setLocalPosition({0, 100});
    o->addComponent<UISprite>()->setSize(400, 300);
    auto* web = o->addComponent<TavWebView>();
    web->mstr_TargetURL = "https://example.com/notice";
    frames(1);

    EXPECT_EQ(web->width, 720);  // 1280 high, at the screen's 540 x 960 aspect
    EXPECT_EQ(web->height, 1280);
    ASSERT_NE(web->mp_WebView, nullptr);
    EXPECT_EQ(web->mp_WebView->gameObject()->name(), "WebViewObject");
    EXPECT_TRUE(web->mp_WebView->getVisibility());
    // The margins leave 540 - 139 - 139 = 262 by 960 - 307 - 457 = 196 pixels. Their middle lies
    // 307 + 98 = 405 from the top, 75 above the screen's middle, which is the widget's 100 units
    // scaled by 960 / 1280.
    WebView::Margins m = web->mp_WebView->margins();
    EXPECT_EQ(m.left, 139);
    EXPECT_EQ(m.top, 307);
    EXPECT_EQ(m.right, 139);
    EXPECT_EQ(m.bottom, 457);

    // Hiding and showing the object must reach the web view at once, with no frame between, and
    // must not open the address again: the record still holds one entry.
    o->setActive(false);
    EXPECT_FALSE(web->mp_WebView->getVisibility());
    o->setActive(true);
    EXPECT_TRUE(web->mp_WebView->getVisibility());
    EXPECT_EQ(LinkOpener::opened(), std::vector<std::string>{"https://example.com/notice"});

    web->mp_WebView->receiveMessage("ready");
    EXPECT_TRUE(log.contains("CallFromJS[ready]"));
}

// A refused text gives false and leaves no entry, so four calls end with a record of one.
TEST(LinkOpener, OnlyWebPagesAreOpened) {
    LinkOpener::setHeadless(true);
    LinkOpener::clearOpened();
    EXPECT_TRUE(LinkOpener::open("http://127.0.0.1/a"));
    EXPECT_FALSE(LinkOpener::open("--help"));
    EXPECT_FALSE(LinkOpener::open("file:///etc/passwd"));
    EXPECT_FALSE(LinkOpener::open("javascript:alert(1)"));
    EXPECT_EQ(LinkOpener::opened().size(), 1u);
}

// The outline is eight copies of the text, made as child objects and drawn one sorting order below
// it. They follow later changes of the text, and after dead() both they and the component are gone
// by the next frame.
TEST_F(SmallWidgetsTest, TextOutlineFollowsItsTextOnePixelAround) {
    GameObject* cam = world.create("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    GameObject* t = world.create("Damage");
    t->setLocalPosition({2, 3});
    auto* text = t->addComponent<TextMesh>("1,234", 40, Color{1, 0.8f, 0.2f, 0.5f});
    text->setSortingOrder(7);
    auto* outline = t->addComponent<TextOutline>();
    outline->pixelSize = 2;
    frames(2);

    ASSERT_EQ(t->childCount(), 8);
    Vec2 centre = camera->worldToScreenPoint(t->position());
    // The order of the children is part of the check. With pixelSize 2, child 1 must lie 2 pixels
    // off on both axes, measured on screen and not in world units, hence the worldToScreenPoint
    // calls.
    const Vec2 offsets[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    for (int i = 0; i < 8; ++i) {
        GameObject* c = t->child(i);
        EXPECT_EQ(c->name(), "outline");
        auto* copy = c->getComponent<TextMesh>();
        EXPECT_EQ(copy->text(), "1,234");
        EXPECT_EQ(copy->fontSize(), 40);
        EXPECT_FLOAT_EQ(copy->color().a, 0.25f);
        EXPECT_EQ(copy->sortingOrder(), 6);
        Vec2 at = camera->worldToScreenPoint(c->position()) - centre;
        EXPECT_NEAR(at.x, offsets[i].x * 2, 1e-3) << i;
        EXPECT_NEAR(at.y, offsets[i].y * 2, 1e-3) << i;
    }
    text->setText("99");
    frames(1);
    EXPECT_EQ(t->child(3)->getComponent<TextMesh>()->text(), "99");

    outline->dead();
    frames(1);
    EXPECT_EQ(t->childCount(), 0);
    EXPECT_EQ(t->getComponent<TextOutline>(), nullptr);
}

// No frame runs before the check, so the order has to be applied to the renderer already present
// within addComponent itself.
TEST_F(SmallWidgetsTest, LayerModifierSetsTheSortingOrderWhenMade) {
    GameObject* o = world.create("Effect");
    auto* sprite = o->addComponent<SpriteRenderer>();
    o->addComponent<MeshRendererLayerModifier>(12);
    EXPECT_EQ(sprite->sortingOrder(), 12);
}

// Each group of five grades has its own stars; the row is centred on the widget.
TEST_F(SmallWidgetsTest, StarRowShowsTheLastGroupTheGradeReaches) {
    GameObject* row = world.create("Stars", rootObject);
    for (int i = 0; i < 20; ++i) world.create("star" + std::to_string(i), row)->addComponent<UISprite>();
    auto* stars = row->addComponent<UI_Star>();
    struct Case {
        int grade;
        std::vector<std::pair<int, float>> shown;  // child and its x
    } cases[] = {
        {5, {{0, -60}, {1, -30}, {2, 0}, {3, 30}, {4, 60}}},
        {7, {{5, -15}, {6, 15}}},
        {1, {{0, 0}}},
        {20, {{15, -60}, {16, -30}, {17, 0}, {18, 30}, {19, 60}}},
        {21, {{15, -60}, {16, -30}, {17, 0}, {18, 30}, {19, 60}}},  // past the top: the top grade
        {1000, {{15, -60}, {16, -30}, {17, 0}, {18, 30}, {19, 60}}},
        {0, {}},
        {-4, {}},
    };
    // One row takes every grade in turn, so each call must also hide what the last one showed.
    // Grade 7 is a full group of 5 and 2 more: children 5 and 6 show, 30 apart around 0, at -15
    // and 15.
    for (const Case& c : cases) {
        stars->set(c.grade);
        std::vector<std::pair<int, float>> shown;
        for (int i = 0; i < 20; ++i)
            if (GameObject* s = row->children()[static_cast<size_t>(i)]; s->activeSelf())
                shown.emplace_back(i, s->localPosition().x);
        EXPECT_EQ(shown, c.shown) << c.grade;
    }
}

TEST_F(SmallWidgetsTest, UIParticlesKeepMovingOnlyWhileTheBattleIsPaused) {
    GameObject* o = world.create("Sparkle", rootObject);
    ParticleSystem::Settings s;
    s.looping = true;
    s.duration = 10;
    o->addComponent<ParticleSystem>(s);
    o->addComponent<UI_UnscaleParticle>();
    frames(1);
    auto* system = o->getComponent<ParticleSystem>();
    // At scale 0 the engine's own step is nothing, so the advance must come from the component:
    // three frames of 1/30 second give 0.1.
    Time::setTimeScale(0);
    float before = system->time();
    frames(3);
    EXPECT_NEAR(system->time() - before, 3.0f / 30.0f, 1e-4f) << "advanced by the unscaled frames";
    // At normal scale the gain must stay 0.1; a component still adding its own step would make it
    // 0.2. This also leaves the static scale at 1 for later tests.
    Time::setTimeScale(1);
    before = system->time();
    frames(3);
    EXPECT_NEAR(system->time() - before, 3.0f / 30.0f, 1e-4f) << "the engine alone moves it at speed";
}
