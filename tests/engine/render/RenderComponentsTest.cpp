#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RendererUIPainter.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UISprite.h"
#include "engine/window/Screen.h"

namespace engine {
namespace {

// Remembers what was drawn, in order: the colour's red channel names each sprite.
// Keeps what it was given, in order, with the vertices a window's backend would get.
struct RecordingRenderer : HeadlessRenderer {
    std::vector<float> reds;
    std::vector<std::pair<ImageId, int>> images;  // each picture and its vertex count
    std::vector<std::string> texts;
    bool wantsGeometry() const override { return true; }
    void drawImage(ImageId id, const RenderVertex* v, int count, Color c, bool additive) override {
        HeadlessRenderer::drawImage(id, v, count, c, additive);
        reds.push_back(c.r);
        images.emplace_back(id, count);
    }
    void drawText(const TextDraw& t) override {
        HeadlessRenderer::drawText(t);
        texts.emplace_back(t.text);
    }
};

class RenderTest : public EngineTest {
  protected:
    Camera* makeCamera(Vec2 at, float size = 4.8f) {
        GameObject* o = world.create("Camera");
        o->setPosition(at);
        Camera* c = o->addComponent<Camera>();
        c->setOrthographicSize(size);
        return c;
    }
    // One frame of the world drawn through a window's backend and through the headless one.
    struct Drawn {
        RecordingRenderer window;
        HeadlessRenderer headless;
    };
    Drawn drawBoth() {
        Drawn d;
        RenderSystem::render(world, d.window);
        RenderSystem::render(world, d.headless);
        return d;
    }
};

void expectNear(Vec2 a, Vec2 b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST_F(RenderTest, CameraConvertsBetweenWorldAndScreen) {
    // 9.6 units tall on 960 pixels: 100 pixels a unit, centred on the camera.
    Camera* camera = makeCamera({2, -1});
    expectNear(camera->worldToScreenPoint({2, -1}), {270, 480});
    expectNear(camera->worldToScreenPoint({3, 0}), {370, 580});
    expectNear(camera->screenToWorldPoint({0, 0}), {2 - 2.7f, -1 - 4.8f});
    expectNear(camera->screenToWorldPoint(camera->worldToScreenPoint({-7.5f, 3.25f})), {-7.5f, 3.25f});
    // The camera follows its object.
    camera->gameObject()->setPosition({0, 0});
    expectNear(camera->worldToScreenPoint({0, 0}), {270, 480});
    camera->setOrthographicSize(9.6f);
    expectNear(camera->worldToScreenPoint({1, 1}), {320, 530});
}

TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheLowestDepth) {
    Camera* a = makeCamera({});
    Camera* b = makeCamera({});
    a->setDepth(5);
    b->setDepth(1);
    EXPECT_EQ(Camera::main(), b);
    a->gameObject()->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(), b);
}

TEST_F(RenderTest, DrawOrderIsSortingLayerThenOrderThenCreation) {
    makeCamera({});
    const auto sprite = [&](float red, int layer, int order) {
        auto* s = world.create("s")->addComponent<SpriteRenderer>(Shape::Square, Color{red, 0, 0, 1});
        s->setSortingLayer(layer);
        s->setSortingOrder(order);
        return s;
    };
    sprite(0.1f, 1, 0);
    sprite(0.2f, 0, 5);
    sprite(0.3f, 0, -2);
    sprite(0.4f, 0, 5);
    SpriteRenderer* hidden = sprite(0.5f, 0, 0);
    hidden->gameObject()->setActive(false);
    SpriteRenderer* off = sprite(0.6f, 0, 0);
    off->setEnabled(false);
    RecordingRenderer r;
    RenderSystem::render(world, r);
    const std::vector<float> expected = {0.3f, 0.2f, 0.4f, 0.1f};
    EXPECT_EQ(r.reds, expected);
}

// Drawing walks only what is switched on: whatever comes back on (its object, a parent, the component, a
// pooled object renewed) draws again in its sorted place, and what is destroyed or parked never again.
TEST_F(RenderTest, SpritesSwitchedOffAndOnAgainDrawInTheirPlace) {
    makeCamera({});
    const auto sprite = [&](float red, int order, GameObject* parent = nullptr) {
        auto* s = world.create("s", parent)->addComponent<SpriteRenderer>(Shape::Square, Color{red, 0, 0, 1});
        s->setSortingOrder(order);
        return s;
    };
    GameObject* folder = world.create("folder");
    SpriteRenderer* first = sprite(0.1f, 1);
    SpriteRenderer* second = sprite(0.2f, 2, folder);
    SpriteRenderer* third = sprite(0.3f, 3);
    SpriteRenderer* fourth = sprite(0.4f, 4);
    SpriteRenderer* pooled = sprite(0.5f, 5);
    const auto drawn = [&] {
        const auto [window, headless] = drawBoth();
        EXPECT_EQ(headless.stats().images, window.stats().images);
        return window.reds;
    };

    folder->setActive(false);
    first->gameObject()->setActive(false);
    third->setEnabled(false);
    world.parkOnDestroy(pooled->gameObject());
    world.destroy(pooled->gameObject());
    frames(1);
    EXPECT_EQ(drawn(), (std::vector<float>{0.4f}));

    third->setEnabled(true);
    folder->setActive(true);
    first->gameObject()->setActive(true);
    world.destroy(fourth->gameObject());
    frames(1);
    EXPECT_EQ(drawn(), (std::vector<float>{0.1f, 0.2f, 0.3f}));

    world.renew(pooled->gameObject(), {}, 0);
    second->setEnabled(false);
    EXPECT_EQ(drawn(), (std::vector<float>{0.1f, 0.3f, 0.5f}));
}

TEST_F(RenderTest, CamerasSeeOnlyTheirLayersAndOverlaysComeLast) {
    Camera* game = makeCamera({});
    game->setCullingMask(kAllLayers & ~maskOf(Layer::UI));
    Camera* ui = makeCamera({});
    ui->setDepth(1);
    ui->setCullingMask(maskOf(Layer::UI));
    world.create("world")->addComponent<SpriteRenderer>(Shape::Circle, Color{0.1f, 0, 0, 1});
    GameObject* label = world.create("label");
    label->setLayer(Layer::UI);
    label->addComponent<TextMesh>("점수");
    RecordingRenderer r;
    const int id = RenderSystem::addOverlay([&r](Renderer& renderer) {
        EXPECT_EQ(r.texts.back(), "점수") << "the overlay draws after every camera";
        TextDraw d;
        d.text = "overlay";
        renderer.drawText(d);
    });
    // An overlay that removes itself and adds another while drawing: the change shows from the next frame.
    int second = 0;
    int once = 0;
    once = RenderSystem::addOverlay([&](Renderer&) {
        RenderSystem::removeOverlay(once);
        second = RenderSystem::addOverlay([](Renderer& renderer) {
            TextDraw d;
            d.text = "next";
            renderer.drawText(d);
        });
    });
    RenderSystem::render(world, r);
    EXPECT_EQ(r.reds.size(), 1u);
    EXPECT_EQ(r.texts, (std::vector<std::string>{"점수", "overlay"}));
    r.texts.clear();
    RenderSystem::render(world, r);
    EXPECT_EQ(r.texts, (std::vector<std::string>{"점수", "overlay", "next"}));
    RenderSystem::removeOverlay(id);
    RenderSystem::removeOverlay(second);
}

// Counting walks the same: each camera counts what it sees of its own world, particles included.
TEST_F(RenderTest, TheHeadlessBackendCountsWhatEachCameraSeesOfItsWorld) {
    makeCamera({})->setCullingMask(kAllLayers & ~maskOf(Layer::UI));
    Camera* ui = makeCamera({});
    ui->setDepth(1);
    ui->setCullingMask(maskOf(Layer::UI));
    world.create("field")->addComponent<SpriteRenderer>();
    GameObject* icon = world.create("icon");
    icon->setLayer(Layer::UI);
    icon->addComponent<SpriteRenderer>();
    icon->addComponent<TextMesh>("점수");
    ParticleSystem::Settings sparks;
    sparks.playOnAwake = false;
    world.create("sparks")->addComponent<ParticleSystem>(sparks)->emit(3);
    World other;
    other.create("elsewhere")->addComponent<SpriteRenderer>();

    const auto [window, headless] = drawBoth();
    EXPECT_EQ(window.stats().images, 5);  // two sprites, each seen once, and three particles
    EXPECT_EQ(headless.stats().images, window.stats().images);
    EXPECT_EQ(headless.stats().triangles, window.stats().triangles);
    EXPECT_EQ(headless.stats().texts, 1);
}

// The headless count keeps each drawable's layer and count: moving an object to a layer the camera does not
// see, a whole subtree too, and a sprite that changes what it draws must all reach it while it is on.
TEST_F(RenderTest, TheHeadlessCountFollowsLayersAndWhatSpritesDraw) {
    makeCamera({})->setCullingMask(maskOf(Layer::Default));
    GameObject* loose = world.create("loose");
    auto* sprite = loose->addComponent<SpriteRenderer>();
    GameObject* holder = world.create("holder");
    world.create("held", holder)->addComponent<SpriteRenderer>();
    const auto counted = [&] {
        const auto [window, headless] = drawBoth();
        EXPECT_EQ(headless.stats().triangles, window.stats().triangles);
        EXPECT_EQ(headless.stats().images, window.stats().images);
        return std::pair{headless.stats().images, headless.stats().triangles};
    };
    EXPECT_EQ(counted(), std::pair(2, 4));
    loose->setLayer(Layer::UI);
    EXPECT_EQ(counted(), std::pair(1, 2));
    holder->setLayerRecursively(Layer::UI);
    EXPECT_EQ(counted(), std::pair(0, 0));
    loose->setLayer(Layer::Default);
    sprite->setFillMethod(FillMethod::Radial360);
    sprite->setFillAmount(0.5f);
    const auto half = counted();
    EXPECT_EQ(half.first, 1);
    EXPECT_GT(half.second, 2);
    sprite->setColor(Color{1, 1, 1, 0});  // see-through: draws nothing
    EXPECT_EQ(counted(), std::pair(0, 0));
}

TEST_F(RenderTest, SpriteCornersFollowTheTransform) {
    Camera* camera = makeCamera({});
    GameObject* o = world.create("s");
    o->setPosition({1, 0});
    o->setRotation(90);
    o->setLocalScale({2, 1});
    auto* s = o->addComponent<SpriteRenderer>();
    s->setSize({1, 0.5f});
    RenderVertex v[SpriteRenderer::kMaxVertices];
    ASSERT_EQ(s->buildTriangles(*camera, v), 6);
    // The lower left corner (-1, -0.25) in the object's frame, turned a quarter: (0.25, -1) from its centre.
    expectNear(v[0].position, camera->worldToScreenPoint({1.25f, -1}));
    expectNear(v[0].uv, {0, 0});
    s->setFlipX(true);
    s->buildTriangles(*camera, v);
    expectNear(v[0].uv, {1, 0});
}

// Area of the filled part in square units, from the triangles' uv.
float filledArea(const SpriteRenderer& s, const Camera& camera, int& count) {
    RenderVertex v[SpriteRenderer::kMaxVertices];
    count = s.buildTriangles(camera, v);
    float area = 0;
    for (int i = 0; i + 2 < count; i += 3) {
        const Vec2 a = v[i].uv, b = v[i + 1].uv, c = v[i + 2].uv;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// The headless backend gets no vertices, only what it counts: the same counts a window's backend gets.
// Also after the sprites change: the counts it keeps follow every setting a draw depends on.
TEST_F(RenderTest, TheHeadlessBackendCountsWhatAWindowWouldDraw) {
    makeCamera({});
    const auto sprite = [&](FillMethod method, float amount, float alpha) {
        auto* s = world.create("s")->addComponent<SpriteRenderer>(Shape::Square, Color{1, 1, 1, alpha});
        s->setFillMethod(method);
        s->setFillAmount(amount);
        return s;
    };
    SpriteRenderer* whole = sprite(FillMethod::None, 1, 1);
    SpriteRenderer* empty = sprite(FillMethod::None, 0, 1);  // an empty gauge draws nothing
    SpriteRenderer* clear = sprite(FillMethod::None, 1, 0);  // neither does a see-through sprite
    SpriteRenderer* radial = sprite(FillMethod::Radial360, 0.6f, 1);
    SpriteRenderer* bar = sprite(FillMethod::Horizontal, 0.5f, 1);
    const auto compare = [&](int images) {
        const auto [window, headless] = drawBoth();
        EXPECT_EQ(headless.stats().images, images);
        EXPECT_EQ(headless.stats().images, window.stats().images);
        EXPECT_EQ(headless.stats().triangles, window.stats().triangles);
    };
    compare(3);

    whole->setColor({1, 1, 1, 0});
    empty->setFillAmount(1);
    clear->setColor({1, 1, 1, 1});
    clear->setFillMethod(FillMethod::Radial360);
    clear->setFillAmount(0.3f);
    radial->setFillOrigin(2);
    radial->setFillClockwise(false);
    bar->setFillMethod(FillMethod::Radial360);
    compare(4);
}

// So do the UI's quads: plain, sliced, filled and radial ones, clipped or not.
TEST_F(RenderTest, TheHeadlessBackendCountsTheUIQuadsAWindowWouldDraw) {
    UIPicture::setSliceBorder("circle", 8);
    const UIRect clip{0, 0, 50, 50};
    UIQuadCommand plain, sliced, filled, radial, missing;
    sliced.picture = "circle";
    sliced.type = SpriteType::Sliced;
    sliced.size = {100, 40};
    filled.type = SpriteType::Filled;
    filled.fillAmount = 0.4f;
    filled.clip = &clip;
    radial.type = SpriteType::Filled;
    radial.fillDirection = FillDirection::Radial360;
    radial.fillAmount = 0.3f;
    missing.picture = "no such picture";
    const auto paint = [&](Renderer& renderer) {
        UICanvas canvas;
        RendererUIPainter painter(renderer);
        painter.begin(canvas);
        for (const UIQuadCommand* q : {&plain, &sliced, &filled, &radial, &missing}) painter.drawQuad(*q);
        painter.end();
    };
    RecordingRenderer window;
    HeadlessRenderer headless;
    paint(window);
    paint(headless);
    EXPECT_EQ(headless.stats().images, 4);
    EXPECT_EQ(headless.stats().images, window.stats().images);
    EXPECT_EQ(window.stats().triangles, 2 + 18 + 2 + 15);
    EXPECT_EQ(headless.stats().triangles, window.stats().triangles);
}

// Paints one widget through a window's backend and through the headless one.
void paintInBoth(const Widget& widget, RecordingRenderer& window, HeadlessRenderer& headless) {
    const UICanvas canvas;
    for (Renderer* renderer : std::initializer_list<Renderer*>{&window, &headless}) {
        RendererUIPainter painter(*renderer);
        painter.begin(canvas);
        widget.draw(painter, nullptr, 1);
        painter.end();
    }
}

// A UI sprite keeps what its picture name draws from frame to frame, and follows a new name, a picture the
// Atlas takes later and a sliced border set later: in a window and in the headless backend alike.
TEST_F(RenderTest, UISpritesDrawWhatTheirPictureNameNamesNow) {
    auto* sprite = world.create("w")->addComponent<UISprite>();
    sprite->setSize(40, 40);
    // The picture and vertex count a window is given; none when nothing is drawn.
    const auto drawn = [&] {
        RecordingRenderer window;
        HeadlessRenderer headless;
        paintInBoth(*sprite, window, headless);
        EXPECT_EQ(headless.stats().images, window.stats().images);
        EXPECT_EQ(headless.stats().triangles, window.stats().triangles);
        return window.images.empty() ? std::pair<ImageId, int>{-1, 0} : window.images.back();
    };
    using Drawn = std::pair<ImageId, int>;
    sprite->setSpriteName("circle");
    EXPECT_EQ(drawn(), Drawn(Atlas::of(Shape::Circle), 6));
    sprite->setSpriteName("star");
    EXPECT_EQ(drawn(), Drawn(Atlas::of(Shape::Star), 6));

    const std::string late = "painted after the first draw " + std::to_string(Atlas::count());
    sprite->setSpriteName(late);
    EXPECT_EQ(drawn(), Drawn(-1, 0)) << "a name of no picture draws nothing";
    const ImageId id = Atlas::add(late, 16, 16, [](uint8_t*, int, int) {});
    EXPECT_EQ(drawn(), Drawn(id, 6));
    sprite->setType(SpriteType::Sliced);
    EXPECT_EQ(drawn(), Drawn(id, 6)) << "without a border a sliced picture draws whole";
    UIPicture::setSliceBorder(late, 4);
    EXPECT_EQ(drawn(), Drawn(id, 9 * 6)) << "with one, in nine parts";
}

// And labels: each run of each line, with its shadow or its eight outline copies.
TEST_F(RenderTest, TheHeadlessBackendCountsTheTextsAWindowWouldDraw) {
    const auto texts = [&](LabelEffect effect) {
        auto* label = world.create("l")->addComponent<UILabel>();
        label->setText("[FF0000]붉은[-] 글\n둘째 줄");  // two runs on the first line, one on the second
        label->setEffect(effect);
        RecordingRenderer window;
        HeadlessRenderer headless;
        paintInBoth(*label, window, headless);
        EXPECT_EQ(headless.stats().texts, window.stats().texts);
        return headless.stats().texts;
    };
    EXPECT_EQ(texts(LabelEffect::None), 3);
    EXPECT_EQ(texts(LabelEffect::Shadow), 2 * 3);
    EXPECT_EQ(texts(LabelEffect::Outline), 9 * 3);
}

// A window is told where UI widgets land (a backend that only counts is not, and counts the same).
TEST_F(RenderTest, UIWidgetsTellAWindowWhereTheyLand) {
    struct Placing : RecordingRenderer {
        std::vector<Vec2> points;
        void drawImage(ImageId id, const RenderVertex* v, int count, Color c, bool additive) override {
            RecordingRenderer::drawImage(id, v, count, c, additive);
            for (int i = 0; i < count; ++i) points.push_back(v[i].position);
        }
        void drawText(const TextDraw& t) override {
            RecordingRenderer::drawText(t);
            points.push_back(t.position);
        }
    };
    GameObject* o = world.create("w");
    o->setLocalPosition({100, 50});
    o->setLocalScale({2, 2});
    auto* sprite = o->addComponent<UISprite>();
    sprite->setSize(40, 20);
    auto* label = world.create("l", o)->addComponent<UILabel>();
    label->setText("A");
    UICanvas canvas;
    canvas.setScreenSize(360, 640);
    const auto paint = [&](Renderer& renderer) {
        RendererUIPainter painter(renderer);
        painter.begin(canvas);
        sprite->draw(painter, nullptr, 1);
        label->draw(painter, nullptr, 1);
        painter.end();
    };
    Placing window;
    paint(window);
    ASSERT_EQ(window.points.size(), 7u);  // the sprite's two triangles, then the label's one text
    Vec2 lo = window.points[0], hi = lo;
    for (int i = 0; i < 6; ++i) {
        lo = {std::min(lo.x, window.points[i].x), std::min(lo.y, window.points[i].y)};
        hi = {std::max(hi.x, window.points[i].x), std::max(hi.y, window.points[i].y)};
    }
    const UICorners corners = sprite->worldCorners();
    const Vec2 a = canvas.canvasToScreen(corners[0]), b = canvas.canvasToScreen(corners[2]);
    expectNear(lo, {std::min(a.x, b.x), std::min(a.y, b.y)}, "lower left");
    expectNear(hi, {std::max(a.x, b.x), std::max(a.y, b.y)}, "upper right");

    // The text moves with its widget.
    const Vec2 textBefore = window.points[6];
    o->setLocalPosition({110, 50});
    Placing moved;
    paint(moved);
    ASSERT_EQ(moved.points.size(), 7u);
    expectNear(moved.points[6] - textBefore, canvas.canvasToScreen({10, 0}) - canvas.canvasToScreen({0, 0}), "text");

    HeadlessRenderer headless;
    paint(headless);
    EXPECT_EQ(headless.stats().images, window.stats().images);
    EXPECT_EQ(headless.stats().texts, window.stats().texts);
}

TEST_F(RenderTest, FillsShowTheirShareOfTheSprite) {
    Camera* camera = makeCamera({});
    auto* s = world.create("s")->addComponent<SpriteRenderer>();
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {{FillMethod::Horizontal, 0, 0.3f},
                          {FillMethod::Horizontal, 1, 0.7f},
                          {FillMethod::Vertical, 0, 0.25f},
                          {FillMethod::Vertical, 1, 1.f},
                          // A radial fill goes by angle: at eighths of a turn it has covered as much area.
                          {FillMethod::Radial360, 2, 0.125f},
                          {FillMethod::Radial360, 0, 0.375f},
                          {FillMethod::Radial360, 3, 0.625f},
                          {FillMethod::Radial360, 1, 0.875f},
                          {FillMethod::Radial360, 2, 0.999f}};
    for (const Case& c : cases) {
        s->setFillMethod(c.method);
        s->setFillOrigin(c.origin);
        s->setFillAmount(c.amount);
        int count = 0;
        EXPECT_NEAR(filledArea(*s, *camera, count), c.amount, 1e-3f)
            << static_cast<int>(c.method) << " from " << c.origin << " at " << c.amount;
    }
    // A horizontal fill from the left keeps the left edge; from the right, the right edge.
    s->setFillMethod(FillMethod::Horizontal);
    s->setFillOrigin(1);
    s->setFillAmount(0.5f);
    RenderVertex v[SpriteRenderer::kMaxVertices];
    s->buildTriangles(*camera, v);
    EXPECT_NEAR(v[0].uv.x, 0.5f, 1e-5f);
    // A radial fill from the top turns clockwise: a quarter covers the upper right.
    s->setFillMethod(FillMethod::Radial360);
    s->setFillOrigin(2);
    s->setFillAmount(0.25f);
    const int count = s->buildTriangles(*camera, v);
    for (int i = 0; i < count; ++i) {
        EXPECT_GE(v[i].uv.x, 0.5f - 1e-5f);
        EXPECT_GE(v[i].uv.y, 0.5f - 1e-5f);
    }
    s->setFillAmount(0);
    int none = -1;
    filledArea(*s, *camera, none);
    EXPECT_EQ(none, 0);
}

TEST_F(RenderTest, TextLayoutFollowsCameraScaleAndAnchor) {
    Camera* camera = makeCamera({});
    GameObject* o = world.create("t");
    o->setPosition({1, 2});
    auto* text = o->addComponent<TextMesh>("카르벨", 40);
    text->setCharacterSize(0.01f);  // 40 pixels at 100 pixels a unit
    text->setAnchor(TextAnchor::UpperLeft);
    TextDraw d = text->layout(*camera);
    expectNear(d.position, {370, 680});
    EXPECT_EQ(d.fontSize, 40);
    EXPECT_NEAR(d.scale, 1.f, 1e-4f);
    expectNear(d.anchor, {0, 1});
    // Zoomed out to half, the glyphs are rasterised at half size rather than shrunk.
    camera->setOrthographicSize(9.6f);
    o->setRotation(30);
    text->setAnchor(TextAnchor::LowerRight);
    d = text->layout(*camera);
    EXPECT_EQ(d.fontSize, 20);
    EXPECT_NEAR(d.rotation, 30.f, 1e-4f);
    expectNear(d.anchor, {1, 0});
}

}  // namespace
}  // namespace engine
