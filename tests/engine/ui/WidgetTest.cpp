/*
 * Drives the widgets as a player would and checks what they send, where they move and what is
 * drawn. Most tests build a small tree under the UI root, feed pointer or text input through the
 * fixture, let frames pass where tweens or springs need time, and read the journal, the object
 * positions or a RecordingPainter. Canvas points have their origin in the middle with y pointing
 * up, and sprites are centred on their position. Expected hits follow from that: a sprite 100 wide
 * at x 200 covers 150 to 250.
 */
#include <gtest/gtest.h>

#include "engine/ui/UITestFixture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDragDropItem.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UITweener.h"

using namespace engine;

namespace {

// The button sends its own object's name as the argument, so one sink can serve many buttons: a
// press on "Cover" is journalled as "arg:Cover".
UIButton* makeButton(UISprite* s, GameObject* sink, const std::string& command) {
    auto* b = s->gameObject()->addComponent<UIButton>();
    b->addOnClick(sink, command, s->gameObject()->name());
    return b;
}

}  // namespace

// A click lands on the widget drawn under it at every window size: the field-wide touch area underneath,
// a button on it, and a panel of higher depth over part of the button.
TEST_F(UITest, ClicksLandOnTheTopWidgetAtAnyWindowSize) {
    UISprite* field = sprite("Field", {0, 0}, {720, 1280});
    field->setDepth(0);
    makeButton(field, sinkObject, "cmd_Arg");
    UISprite* button = sprite("Button", {200, -300}, {100, 60});
    button->setDepth(5);
    makeButton(button, sinkObject, "cmd_Arg");
    GameObject* panel = world.create("Panel", rootObject);
    panel->addComponent<UIPanel>()->setDepth(10);
    UISprite* cover = sprite("Cover", {240, -300}, {40, 60}, panel);
    cover->setDepth(-100);  // a low widget depth, but its panel is drawn over the root's widgets
    makeButton(cover, sinkObject, "cmd_Arg");

    // The first three sizes share the field's 9:16 shape at different scales. 1280x720 is
    // landscape and 500x1300 is narrower than 9:16, so there the canvas has to be fitted to a
    // window of another shape.
    struct Size {
        int w, h;
    } sizes[] = {{720, 1280}, {540, 960}, {1080, 1920}, {1280, 720}, {500, 1300}};
    for (Size s : sizes) {
        root->setScreenSize(s.w, s.h);
        journal.clear();
        // The button covers x 150 to 250 and y -330 to -270, the cover x 220 to 260. So x 170
        // meets the button alone, x 235 meets both, and y -250 is 20 above the button's top edge.
        click({170, -300});  // on the button
        click({235, -300});  // on the cover
        click({200, -250});  // just above the button: the field
        click({300, 600});   // far from both: the field
        EXPECT_EQ(journal, (std::vector<std::string>{"arg:Button", "arg:Cover", "arg:Field", "arg:Field"}))
            << s.w << "x" << s.h;
    }
}

TEST_F(UITest, ButtonRunsNamedAndBoundHandlersOnlyWhenReleasedOnIt) {
    UISprite* s = sprite("OK", {0, 0}, {200, 80});
    auto* b = s->gameObject()->addComponent<UIButton>();
    b->addOnClick(sinkObject, "cmd_Hit");
    b->addOnClick(sinkObject, "cmd_Missing");  // nobody answers: nothing happens
    int bound = 0;
    b->addOnClick([&] { ++bound; });
    click({10, 10});
    EXPECT_EQ(journal, std::vector<std::string>{"hit"});
    // The unanswered command before it in the list does not keep a later handler from running.
    EXPECT_EQ(bound, 1);

    pointer({0, 0}, true);  // pressed on it, released beside it
    // The button reaches from y -40 to 40, so a release at 300 is well outside it.
    pointer({0, 300}, false);
    EXPECT_EQ(bound, 1);

    s->gameObject()->setActive(false);  // an inactive button takes no click
    click({0, 0});
    EXPECT_EQ(bound, 1);

    s->gameObject()->setActive(true);
    b->setIsEnabled(false);
    click({0, 0});
    EXPECT_EQ(bound, 1);
    b->click();  // the back key presses a button directly
    // The button is still disabled at this point: setIsEnabled(false) holds back pointer clicks,
    // while a direct click() runs the handlers anyway.
    EXPECT_EQ(bound, 2);
}

TEST_F(UITest, TweensPlayOnUnscaledTimeBackwardsRestartPauseAndFinish) {
    GameObject* o = world.create("Banner", rootObject);
    auto* t = o->addComponent<TweenPosition>();
    t->from = {0, 0};
    t->to = {100, 0};
    t->timeline.duration = 1;
    t->onFinished.push_back(EventDelegate::of(sinkObject, "cmd_Hit"));
    // A new tween starts playing by itself, so it is switched off and put back to its start before
    // any frame passes.
    t->setEnabled(false);
    t->resetToBeginning();
    Time::setTimeScale(0);  // the battle is paused; the UI moves on
    frames(3);
    EXPECT_FLOAT_EQ(o->localPosition().x, 0);

    t->playForward();
    // The frames of the tests are 1/30 s long: 15 of them are half of the one-second tween, hence
    // x = 50.
    frames(15);
    EXPECT_NEAR(o->localPosition().x, 50, 0.5f);
    t->pause();
    frames(10);
    EXPECT_NEAR(o->localPosition().x, 50, 0.5f);
    // Playing on after a pause continues from the middle. 15 frames are left and 20 are run, so
    // the position has to stop at exactly 100 and not overshoot.
    t->playForward();
    frames(20);
    EXPECT_FLOAT_EQ(o->localPosition().x, 100);
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(journal, std::vector<std::string>{"hit"});

    t->playReverse();
    frames(30);
    EXPECT_FLOAT_EQ(o->localPosition().x, 0);
    // Arriving at the start in reverse counts as finishing too, so the handler has run a second
    // time.
    EXPECT_EQ(journal.size(), 2u);

    t->restart();  // from the start, forwards
    // The start value is applied by restart() itself, before a frame has passed.
    EXPECT_FLOAT_EQ(o->localPosition().x, 0);
    // 6 frames are 0.2 s, so x is 20.
    frames(6);
    EXPECT_NEAR(o->localPosition().x, 20, 0.5f);
}

TEST_F(UITest, TweensOfAlphaColourScaleAndRotation) {
    UISprite* s = sprite("Flame", {0, 0}, {10, 10});
    auto* alpha = s->gameObject()->addComponent<TweenAlpha>();
    alpha->from = 0, alpha->to = 1;
    auto* scale = s->gameObject()->addComponent<TweenScale>();
    scale->from = {1, 1}, scale->to = {3, 3};
    auto* rot = s->gameObject()->addComponent<TweenRotation>();
    rot->from = -10, rot->to = 10;
    rot->timeline.style = TweenStyle::PingPong;
    frames(15);  // new tweens play at once; 0.5 s of 1 s
    EXPECT_NEAR(s->alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(s->gameObject()->localScale().x, 2, 0.05f);
    frames(30);  // the ping-pong comes back
    // 45 frames are 1.5 s: one second from -10 up to 10, then half a second back to the middle, 0.
    // A ping-pong has no end, so the tween stays enabled.
    EXPECT_NEAR(s->gameObject()->localRotation(), 0, 0.5f);
    EXPECT_TRUE(rot->enabled());

    auto* color = s->gameObject()->addComponent<TweenColor>();
    color->from = Color::rgb(0xFF0000);
    color->to = Color::rgb(0x0000FF);
    // sample() applies the value at a given point directly, without playing or waiting for a
    // frame; 1 is the end, pure blue.
    color->sample(1);
    EXPECT_FLOAT_EQ(s->color().b, 1);
}

TEST_F(UITest, GridSkipsInactiveAndDestroyedChildren) {
    GameObject* g = world.create("Grid", rootObject);
    auto* grid = g->addComponent<UIGrid>();
    grid->arrangement = GridArrangement::Horizontal;
    grid->maxPerLine = 2;
    grid->cellWidth = 100;
    grid->cellHeight = 40;
    std::vector<GameObject*> cells;
    for (const char* name : {"c0", "c1", "c2", "c3", "c4"}) cells.push_back(world.create(name, g));
    cells[1]->setActive(false);
    world.destroy(cells[3]);  // still there until the frame ends
    // The cells that count are c0, c2 and c4, and they take slots 0, 1 and 2 without gaps. With
    // two per line the third starts a new line, and lines go downwards, so c4 lands at y -40.
    grid->reposition();
    EXPECT_EQ(cells[0]->localPosition(), (Vec2{0, 0}));
    EXPECT_EQ(cells[2]->localPosition(), (Vec2{100, 0}));
    EXPECT_EQ(cells[4]->localPosition(), (Vec2{0, -40}));
}

// A vertical list of ten rows in a window that shows three: rows outside it take no click, the window stays
// in place while the rows scroll, and released rows spring back inside.
TEST_F(UITest, ScrollViewClipsScrollsAndSpringsBack) {
    GameObject* sv = world.create("Scroll View", rootObject);
    auto* panel = sv->addComponent<UIPanel>();
    // Centre and size: the window covers -150 to 150 on both axes.
    panel->setClipping({0, 0}, {300, 300});
    auto* scroll = sv->addComponent<UIScrollView>();
    GameObject* gridObject = world.create("Grid", sv);
    // Row i has its centre at y 100 - 100 * i, so rows 0 to 2 lie in the window and row 4 sits at
    // -300.
    gridObject->setLocalPosition({0, 100});
    auto* grid = gridObject->addComponent<UIGrid>();
    grid->cellHeight = 100;
    for (int i = 0; i < 10; ++i) {
        std::string name = "Row";
        name += std::to_string(i);
        UISprite* row = sprite(name, {}, {280, 90}, gridObject);
        makeButton(row, sinkObject, "cmd_Arg");
    }
    grid->reposition();
    UICorners before = panel->worldCorners();

    click({0, 100});
    click({0, -300});  // row 4 lies below the window
    EXPECT_EQ(journal, std::vector<std::string>{"arg:Row0"});

    RecordingPainter painter;
    root->draw(painter);
    // Rows outside the window are still handed to the painter. Each quad carries the panel's clip
    // rectangle, and cutting is left to whoever draws.
    ASSERT_EQ(painter.quads.size(), 10u);
    EXPECT_TRUE(painter.quads[5].clipped);
    EXPECT_FLOAT_EQ(painter.quads[5].clip.yMin, -150);

    drag({0, 0}, {0, 200});  // pulls the list up by two rows
    EXPECT_EQ(journal.size(), 1u) << "a drag is no click";
    UICorners after = panel->worldCorners();
    // The rows are children of the panel's object, yet scrolling them must not carry the window
    // along in world space.
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[2], after[2]);
    journal.clear();
    // Row 4 started at y -300 and the drag raised it by 200, so it is now at -100.
    click({0, -100});
    EXPECT_EQ(journal, std::vector<std::string>{"arg:Row4"});

    drag({0, 0}, {0, -500});  // far past the top
    // The spring needs time to pull the list back; 60 frames are two seconds.
    frames(60);
    journal.clear();
    click({0, 100});
    EXPECT_EQ(journal, std::vector<std::string>{"arg:Row0"}) << "sprang back to the first row";

    scroll->moveRelative({0, 2000});
    // Row 9 is 90 high. With its lower edge on the window's bottom at -150 its centre is at -105,
    // so the click at -100 falls on it.
    frames(60);  // past the end: the last row ends at the window's bottom
    journal.clear();
    click({0, -100});
    EXPECT_EQ(journal, std::vector<std::string>{"arg:Row9"});
    // Unlike the spring, this takes effect at once: no frame passes before the click.
    scroll->resetPosition();
    journal.clear();
    click({0, 100});
    EXPECT_EQ(journal, std::vector<std::string>{"arg:Row0"});
}

TEST_F(UITest, DragAndDropReachesTheTargetUnderThePointer) {
    UISprite* target = sprite("Target", {200, 0}, {120, 120});
    auto* drop = target->gameObject()->addComponent<UIDropTarget>();
    drop->onDrop.push_back(EventDelegate::of(sinkObject, "cmd_Arg"));
    GameObject* dropped = nullptr;
    drop->mfn_OnDrop = [&](GameObject* o) { dropped = o; };
    UISprite* item = sprite("Item", {-200, 0}, {80, 80});
    item->gameObject()->addComponent<UIDragDropItem>();

    pointer({-200, 0}, true);
    // The press alone does not move the item; these held moves carry it along. The target covers x
    // 140 to 260 and y -60 to 60, so the last point is inside it.
    pointer({0, 10}, true);
    pointer({190, 10}, true);
    EXPECT_NEAR(item->gameObject()->position().x, 190, 1e-3) << "follows the pointer";
    pointer({190, 10}, false);
    // The item itself is under the pointer when it is released, and the target beneath still has
    // to be found. Both ways of listening are run, and the command, registered without an
    // argument, receives the name of the dropped object.
    EXPECT_EQ(dropped, item->gameObject());
    EXPECT_EQ(journal, std::vector<std::string>{"arg:Item"});
    EXPECT_EQ(item->gameObject()->localPosition(), (Vec2{-200, 0})) << "goes back where it came from";

    drag({-200, 0}, {0, 400});  // dropped on nothing
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(UITest, SliderShowsItsValueAndFollowsThePointer) {
    UISprite* back = sprite("Slider", {0, 0}, {400, 40});
    UISprite* fg = sprite("Foreground", {0, 0}, {400, 40}, back->gameObject());
    // The slider shows its value through the fill amount of this sprite.
    fg->setType(SpriteType::Filled);
    auto* slider = back->gameObject()->addComponent<UISlider>();
    slider->setForeground(fg);
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(fg->fillAmount(), 0.25f);
    // Values above the range are clamped, so 7 becomes 1.
    slider->setValue(7);
    EXPECT_FLOAT_EQ(slider->value(), 1);

    slider->setInteractive(true);
    slider->onChange.push_back(EventDelegate::of(sinkObject, "cmd_Hit"));
    // The slider covers x -200 to 200, so the pointer goes from 300 / 400 = 0.75 to 100 / 400 =
    // 0.25.
    drag({100, 0}, {-100, 0});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // How often the change is reported depends on the steps of the drag, so the test asks just
    // that it was reported.
    EXPECT_FALSE(journal.empty());
}

TEST_F(UITest, InputTakesHangulCompositionBackspaceLimitAndSubmit) {
    UISprite* box = sprite("Input", {0, 0}, {400, 60});
    GameObject* labelObject = world.create("Label", box->gameObject());
    auto* label = labelObject->addComponent<UILabel>();
    auto* input = box->gameObject()->addComponent<UIInput>();
    input->mstr_DefaultText = "닉네임";
    input->mn_CharacterLimit = 4;
    input->onSubmit.push_back(EventDelegate::of(sinkObject, "cmd_Hit"));
    // Assigning the default text does not refresh the label by itself; setValue("") at the end of
    // the test does.
    EXPECT_EQ(label->text(), "");
    root->feedText("무시");  // nothing selected: typing goes nowhere
    EXPECT_EQ(input->value(), "");

    click({0, 0});
    EXPECT_TRUE(root->wantsTextInput());
    root->feedComposition("하");
    // rfind(text, 0) == 0 means "starts with", so anything shown after the composed syllable does
    // not matter. The syllable is a preview and never enters the value, as the next check of the
    // value shows.
    EXPECT_EQ(label->text().rfind("하", 0), 0u);
    root->feedText("한글");
    root->feedText("ab\nc");  // one line; stops at four characters
    // The limit counts characters and not bytes: this value has four characters in eight bytes of
    // UTF-8.
    EXPECT_EQ(input->value(), "한글ab");
    root->feedBackspace();
    root->feedBackspace();
    root->feedBackspace();
    // Three presses take away b, a and one whole Hangul syllable, not single bytes of it.
    EXPECT_EQ(input->value(), "한");
    root->feedSubmit();
    EXPECT_EQ(journal, std::vector<std::string>{"hit"});
    // Submitting also ends the selection, so the root stops asking for text input.
    EXPECT_FALSE(root->wantsTextInput());
    EXPECT_EQ(label->text(), "한");

    input->setValue("");
    EXPECT_EQ(label->text(), "닉네임");
}

// Every widget above fades what is drawn: one switched off, one past an object without a widget, and one
// above the UI root itself.
TEST_F(UITest, DrawnAlphaIsTheFinalAlphaThroughEveryWidgetAbove) {
    GameObject* above = world.create("Above");
    above->addComponent<UISprite>()->setAlpha(0.5f);
    rootObject->setParent(above);
    UISprite* panel = sprite("Panel", {0, 0}, {400, 400});
    panel->setAlpha(0.5f);
    panel->setEnabled(false);
    // This object has no widget of its own, so the search for fading parents must go on past it.
    GameObject* holder = world.create("Holder", panel->gameObject());
    UISprite* icon = sprite("Icon", {0, 0}, {40, 40}, holder);
    icon->setAlpha(0.8f);

    RecordingPainter painter;
    root->draw(painter);
    // The icon is the one quad: the panel is switched off, and the sprite above the root is not
    // part of what the root draws.
    ASSERT_EQ(painter.quads.size(), 1u);
    // Compared exactly, so drawing and finalAlpha() must agree to the last bit. The product is 0.5
    // * 0.5 * 0.8 = 0.2.
    EXPECT_EQ(painter.quads[0].command.color.a, icon->finalAlpha());
    EXPECT_FLOAT_EQ(painter.quads[0].command.color.a, 0.2f);
}

TEST_F(UITest, LabelsAndSpritesFadeWithTheirParentsAndDrawInDepthOrder) {
    UISprite* panel = sprite("Panel", {0, 0}, {400, 400});
    panel->setAlpha(0.5f);
    GameObject* l = world.create("Label", panel->gameObject());
    auto* label = l->addComponent<UILabel>();
    label->setText("[FF0000]골드[-] 1,000");
    label->setDepth(3);
    UISprite* icon = sprite("Icon", {0, 0}, {40, 40}, panel->gameObject());
    icon->setDepth(2);
    icon->setAlpha(0.5f);
    // The icon's own 0.5 times the panel's 0.5.
    EXPECT_FLOAT_EQ(icon->finalAlpha(), 0.25f);

    RecordingPainter painter;
    root->draw(painter);
    ASSERT_EQ(painter.quads.size(), 2u);
    EXPECT_EQ(painter.quads[0].command.color.a, 0.5f);  // the panel first, then the icon
    EXPECT_EQ(painter.quads[1].command.color.a, 0.25f);
    EXPECT_EQ(painter.texts, std::vector<std::string>{"골드 1,000"});

    // An inactive object takes its children off the screen as well, so the label and the icon go
    // with the panel.
    panel->gameObject()->setActive(false);
    root->draw(painter);
    EXPECT_TRUE(painter.quads.empty());
    EXPECT_TRUE(painter.texts.empty());
}

// The drawing order follows every change between frames: of a widget's depth, of a panel's, of what is on.
TEST_F(UITest, DrawingOrderFollowsDepthChangesBetweenFrames) {
    UISprite* a = sprite("A", {0, 0}, {10, 10});
    UISprite* b = sprite("B", {0, 0}, {10, 10});
    GameObject* panelObject = world.create("Panel", rootObject);
    auto* panel = panelObject->addComponent<UIPanel>();
    UISprite* c = sprite("C", {0, 0}, {10, 10}, panelObject);
    a->setDepth(1);
    b->setDepth(2);
    c->setDepth(5);
    for (UISprite* s : {a, b, c}) s->setSpriteName(s->gameObject()->name());
    // Gives the drawing order as a string of picture names. A new painter is used for each call,
    // while the root stays the same and has to notice what changed since its last draw.
    const auto order = [&] {
        RecordingPainter painter;
        root->draw(painter);
        std::string drawn;
        for (const auto& q : painter.quads) drawn += q.picture;
        return drawn;
    };
    EXPECT_EQ(order(), "ABC");
    a->setDepth(3);
    // A at 3 now follows B at 2. C still comes last because its panel decides before its own depth
    // does.
    EXPECT_EQ(order(), "BAC");
    panel->setDepth(-1);
    // The panel at -1 goes beneath the root's widgets, so C is drawn first although its widget
    // depth of 5 is the highest.
    EXPECT_EQ(order(), "CBA");
    b->setEnabled(false);
    EXPECT_EQ(order(), "CA");
    b->setEnabled(true);
    b->setDepth(3);
    EXPECT_EQ(order(), "CAB") << "equal depths draw in tree order";
}
