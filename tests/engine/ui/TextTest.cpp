/*
 * Checks the path from tagged text to measured lines: parseColorTags splits a string into
 * TextLines made of coloured TextRuns, and layoutLines then wraps those lines in place and fills
 * in the widths of lines and runs. Expected widths come from a measurer with a fixed advance or
 * from the engine's estimating one, so they can be worked out by hand. The same vector is also
 * laid out twice and parsed over, because callers may keep it between texts and nothing of the
 * earlier content may show through.
 */
#include <gtest/gtest.h>

#include "engine/ui/ColorTags.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

std::string joined(const TextLine& line) {
    std::string s;
    for (const TextRun& r : line.runs) s += r.text;
    return s;
}

// Every character is 10 wide, so break points are easy to read.
struct FixedMeasurer : TextMeasurer {
    // Both the character and the size are ignored, so a limit of 50 holds exactly five characters
    // whatever size is passed to layoutLines.
    float advance(std::string_view, int) const override { return 10; }
};

}  // namespace

TEST(ColorTags, RunsLinesAndNesting) {
    std::vector<TextLine> lines;
    Color base{1, 1, 1, 0.5f};
    parseColorTags("[FF9B87]홍길동[-]님이\n[00FF00]a[0000FF]b[-]c[-]d", base, lines);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].text, "홍길동");
    EXPECT_FLOAT_EQ(lines[0].runs[0].color.r, 1.0f);
    // 0x9B is 155, so the channel comes to about 0.608.
    EXPECT_NEAR(lines[0].runs[0].color.g, 0x9B / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(lines[0].runs[0].color.a, 0.5f);  // a tag keeps the label's alpha
    EXPECT_EQ(lines[0].runs[1].text, "님이");
    EXPECT_FLOAT_EQ(lines[0].runs[1].color.b, 1.0f);

    ASSERT_EQ(lines[1].runs.size(), 4u);
    EXPECT_FLOAT_EQ(lines[1].runs[1].color.b, 1.0f);  // b is blue
    EXPECT_FLOAT_EQ(lines[1].runs[2].color.g, 1.0f);  // c back to green
    EXPECT_FLOAT_EQ(lines[1].runs[3].color.r, 1.0f);  // d back to the base
}

TEST(ColorTags, MalformedTagsStayAsText) {
    std::vector<TextLine> lines;
    // "GG0000" is not hexadecimal and "12345" has five digits instead of six, so both stay in the
    // text, brackets included.
    parseColorTags("[GG0000]x[-][-][12345]", Color{}, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(joined(lines[0]), "[GG0000]x[12345]");  // an extra "[-]" pops nothing
    EXPECT_EQ(stripColorTags("[FF0000]스타트 패키지[-]를\n구입"), "스타트 패키지를\n구입");
}

TEST(TextLayout, WrapsAtSpacesThenCharactersKeepingColours) {
    FixedMeasurer m;
    std::vector<TextLine> lines;
    parseColorTags("ab [FF0000]cd efghijkl[-]", Color{}, lines);
    // "ab cd" measures 5 * 10 = 50 and just fits the limit. The space after it is dropped at the
    // break, and the eight letters left, 80 wide, split into five and three.
    layoutLines(lines, 50, 20, m);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(joined(lines[0]), "ab cd");
    EXPECT_EQ(joined(lines[1]), "efghi");  // no space fits: break between characters
    EXPECT_EQ(joined(lines[2]), "jkl");
    EXPECT_FLOAT_EQ(lines[0].width, 50);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].runs[0].width, 30);  // "ab " then the red "cd": the painter places runs by these
    EXPECT_FLOAT_EQ(lines[0].runs[1].width, 20);
    EXPECT_FLOAT_EQ(lines[0].runs[1].color.g, 0.0f);
    // A run cut by a break passes its colour on to the piece that starts the next line.
    EXPECT_FLOAT_EQ(lines[2].runs[0].color.g, 0.0f);
}

TEST(TextLayout, HangulIsOneCharacterPerGlyph) {
    EstimatedTextMeasurer m;
    std::vector<TextLine> lines;
    parseColorTags("레벨 12", Color{}, lines);
    // A limit of 0 means no wrapping: the text measures 70 and stays on one line. At size 20 a
    // Hangul syllable counts 20, a space or a digit half of that.
    layoutLines(lines, 0, 20, m);
    EXPECT_FLOAT_EQ(lines[0].width, 20 + 20 + 10 + 10 + 10);
    EXPECT_FLOAT_EQ(lines[0].runs[0].width, lines[0].width);
}

TEST(TextLayout, LinesThatFitKeepTheirRunsAndMeasureAlikeWhenLaidOutAgain) {
    FixedMeasurer m;
    std::vector<TextLine> lines;
    parseColorTags("ab[FF0000]c[-]\nd", Color{}, lines);
    // The second pass gets lines that already carry widths. Adding to them instead of setting them
    // afresh would turn 30 into 60.
    for (int pass = 0; pass < 2; ++pass) {
        layoutLines(lines, 50, 20, m);
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(lines[0].runs.size(), 2u);
        EXPECT_FLOAT_EQ(lines[0].width, 30) << pass;
        EXPECT_FLOAT_EQ(lines[0].runs[0].width, 20) << pass;
        EXPECT_FLOAT_EQ(lines[0].runs[1].width, 10) << pass;
        EXPECT_FLOAT_EQ(lines[1].width, 10) << pass;
    }
}

TEST(ColorTags, ParsingOverEarlierLinesGivesWhatAFreshParseGives) {
    FixedMeasurer m;
    // The texts differ in line count, run count and colours, and include an empty one and one of
    // newlines alone. Each is parsed over each, itself included, so the vector has to both grow
    // and shrink.
    const char* texts[] = {"[FF0000]가나다[-]\nb\nc", "x", "", "a[00FF00]b[-]c\n[0000FF]d", "[FF9B87]홍길동[-]님이 접속", "\n\n"};
    const Color base{1, 1, 1, 0.5f};
    for (const char* before : texts)
        for (const char* after : texts) {
            std::vector<TextLine> reused, fresh;
            parseColorTags(before, base, reused);
            layoutLines(reused, 0, 20, m);
            parseColorTags(after, base, reused);
            parseColorTags(after, base, fresh);
            ASSERT_EQ(reused.size(), fresh.size()) << before << " then " << after;
            for (size_t l = 0; l < fresh.size(); ++l) {
                // The layout above left widths in the reused lines, and a parse has to clear them
                // just as a new vector would have none.
                EXPECT_EQ(reused[l].width, 0) << before << " then " << after;
                ASSERT_EQ(reused[l].runs.size(), fresh[l].runs.size()) << before << " then " << after;
                for (size_t r = 0; r < fresh[l].runs.size(); ++r) {
                    const TextRun &a = reused[l].runs[r], &b = fresh[l].runs[r];
                    EXPECT_EQ(a.text, b.text);
                    EXPECT_EQ(a.tagged, b.tagged);
                    EXPECT_EQ(a.width, 0);
                    // Exact comparison is right here: both sides come from the same text through
                    // the same parser.
                    EXPECT_TRUE(a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                                a.color.a == b.color.a)
                        << before << " then " << after;
                }
            }
        }
}
