/*
 * Feeds layout texts to server::layoutBuildsBase and compares each verdict with the one a table
 * row expects. A row holds a label, a layout and its verdict, and the layouts share Base64 fields
 * built once at the top. The first rows are whole or damaged layouts that still yield a block, the
 * later ones leave none.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "server/LayoutCheck.h"
#include "util/TavText.h"

namespace {

// Nested lists use the same | separator as the layout around them, so they are encoded to stay one
// field.
std::string b64(const std::string& s) { return TavText::Base64Encode(s); }

}  // namespace

// The game's reader keeps every entry that reads whole and skips the rest: a layout is taken when
// what the game would build from it has a block.
TEST(LayoutCheck, TakesWhatTheGameBuildsABaseFrom) {
    // In "4|skin|1|0|1|0|5" the fields after the skin are one entry, then slot 0, open, kind 0,
    // level 5.
    const std::string skin = b64("1|-1"), remodel = b64("1|2|3|0"), artefacts = b64("1|1|2");
    const std::string option4 = b64("2|0|0|1|1|20");
    const struct {
        const char* what;
        std::string layout;
        bool builds;
    } cases[] = {
        {"version 4 example", "4|" + skin + "|3|0|1|0|5|1|1|1|" + option4 + "|2|0|1|EMPTY|" + remodel + "|" + artefacts, true},
        {"fixture layout", sampleLayout(), true},
        {"skin with a block list", "4|" + b64("1|0|" + b64("2|101|1|102|0")) + "|1|0|1|0|1", true},
        {"cut after the slot list", "4|" + skin + "|1|0|1|0|5", true},
        {"option cannon only", "4|" + skin + "|1|3|1|1|" + option4, true},
        {"version 1 option", "1|1|0|1|1|" + b64("2|1|1|20"), true},
        {"version 2 option", "2|1|0|1|1|" + b64("2|10|1|1|20"), true},
        {"version 3 option", "3|1|0|1|1|" + b64("2|10|5|0"), true},
        {"slot list cut after a whole entry", "4|" + skin + "|3|0|1|0|5|1|1", true},
        {"unreadable skin, readable slot", "4|@@|1|0|1|0|5", true},
        {"unreadable entry beside a good one", "4|" + skin + "|2|0|1|7|5|1|1|0|5", true},
        {"empty text", "", false},
        {"version 0", "0|" + skin + "|1|0|1|0|5", false},
        {"version 5", "5|" + skin + "|1|0|1|0|5", false},
        {"version not a number", "x|1|0|1|0|5", false},
        {"cut inside the only entry", "4|" + skin + "|1|0|1|0", false},
        {"no slot list", "4|" + skin, false},
        {"every slot closed", "4|" + skin + "|2|0|0|0|5|1|0|1|EMPTY", false},
        {"only an empty option slot", "4|" + skin + "|1|1|1|1|EMPTY", false},
        {"only slot of an unknown kind", "4|" + skin + "|1|0|1|7|5", false},
        {"only level not a number", "4|" + skin + "|1|0|1|0|x", false},
        {"only option not Base64", "4|" + skin + "|1|0|1|1|@@@", false},
        {"version 3 skin field read as slots", "3|" + skin + "|1|0|1|0|5", false},
    };
    // The label names the failing row, and EXPECT lets the remaining rows run.
    for (const auto& c : cases) EXPECT_EQ(server::layoutBuildsBase(c.layout), c.builds) << c.what;
}
