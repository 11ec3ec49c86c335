#pragma once
#include <string_view>

#include "engine/Component.h"

namespace engine {
class World;
}

// The player of a headless battle at every popup and screen that would wait for a press: it declines, as a
// player who buys nothing would (NO on a question, OK on a notice, the back key or the close on a screen,
// restart on a game over whose countdown does not run). A video or a countdown that ends by itself is left
// to end. Each answer counts in the summary's "answered".
class HeadlessAnswers : public engine::Component {
public:
    // Adds the answers to the battle scene being built.
    static void attach(engine::World& world);
    // One answer given by a headless player, logged and counted.
    static void count(std::string_view what);
    static int answered();
    // Tests: the count starts again.
    static void reset();

    void start() override;
    void update() override;

private:
    static inline int smn_Answered = 0;
};
