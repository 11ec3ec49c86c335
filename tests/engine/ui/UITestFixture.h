/*
 * Gives widget tests a world with a UI root, a way to press and drag at canvas points, and a
 * record of what comes out. Pointer helpers turn canvas points into screen points and feed them to
 * the root, commands sent by widgets end up as strings in the journal through CommandSink, and a
 * draw leaves its quads and texts in a RecordingPainter. A test acts first and then compares the
 * journal or the recorded lists.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Commands.h"
#include "engine/EngineFixture.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

// Keeps what the UI asked to draw.
struct RecordingPainter : engine::UIPainter {
    // The picture name and the clip rectangle are held by value, so a test can read them after the
    // draw without following the pointer in command.
    struct Quad {
        std::string picture;
        engine::UIQuadCommand command;
        bool clipped;
        engine::UIRect clip;
    };
    std::vector<Quad> quads;
    std::vector<std::string> texts;
    // Starting empty lets one painter be used for several draws and show just the latest.
    void begin(const engine::UICanvas&) override {
        quads.clear();
        texts.clear();
    }
    void drawQuad(const engine::UIQuadCommand& q) override {
        quads.push_back({std::string(q.picture), q, q.clip != nullptr, q.clip ? *q.clip : engine::UIRect{}});
    }
    // Lines and runs are joined without a separator, so a label in several colours reads as one
    // string.
    void drawText(const engine::UITextCommand& t) override {
        std::string s;
        for (const auto& line : *t.lines)
            for (const auto& run : line.runs) s += run.text;
        texts.push_back(s);
    }
};

// Answers the commands a widget sends, writing them to the journal.
struct CommandSink : engine::Component {
    // The journal is borrowed and has to outlive this component.
    explicit CommandSink(std::vector<std::string>* journal) : mp_Journal(journal) {}
    void cmd_Hit() { mp_Journal->push_back("hit"); }
    void cmd_Arg(const std::string& arg) { mp_Journal->push_back("arg:" + arg); }
    const engine::CommandMap* commands() const override {
        // Built on the first call and kept, because the caller receives its address.
        static const engine::CommandMap map = engine::CommandMap::of<CommandSink>(
            {{"cmd_Hit", &CommandSink::cmd_Hit}, {"cmd_Arg", &CommandSink::cmd_Arg}});
        return &map;
    }
    std::vector<std::string>* mp_Journal;
};

// A world with a UI root on a screen of a given size, and a pointer to drive it by canvas points.
class UITest : public EngineTest {
protected:
    UITest() {
        rootObject = world.create("UIRoot");
        root = rootObject->addComponent<engine::UIRoot>();
        sinkObject = world.create("Sink");
        sinkObject->addComponent<CommandSink>(&journal);
    }

    engine::UISprite* sprite(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.create(name, parent ? parent : rootObject);
        // The position is relative to the parent, so it equals a canvas point only under an
        // unmoved parent.
        o->setLocalPosition(at);
        auto* s = o->addComponent<engine::UISprite>();
        s->setSize(size.x, size.y);
        return s;
    }

    // The pointer at a canvas point, as the screen reports it.
    void pointer(engine::Vec2 canvas, bool held) { root->feedPointer(root->canvas().canvasToScreen(canvas), held); }
    void click(engine::Vec2 canvas) {
        pointer(canvas, true);
        pointer(canvas, false);
    }
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        pointer(from, true);
        // The cast keeps i / steps from being an integer division, which would give 0 until the
        // last step. With 4 steps a drag of 200 moves 50 at a time, and the pointer is already at
        // the end point when it is released.
        for (int i = 1; i <= steps; ++i) pointer(from + (to - from) * (static_cast<float>(i) / steps), true);
        pointer(to, false);
    }

    engine::GameObject* rootObject;
    engine::UIRoot* root;
    engine::GameObject* sinkObject;
};
