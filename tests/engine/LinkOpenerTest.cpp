#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/LinkOpener.h"
#include "support/StandInOpener.h"

namespace {

class LinkOpenerTest : public ::testing::Test {
protected:
    LinkOpenerTest() { engine::LinkOpener::setHeadless(false); }
    ~LinkOpenerTest() override { engine::LinkOpener::setHeadless(true); }
    StandInOpener opener;
};

// The page reaches the opener as its one argument, exactly: no shell ever reads it, so nothing in it runs.
TEST_F(LinkOpenerTest, ThePageReachesTheOpenerAsItStands) {
    const std::string marker = (opener.folder() / "ran").string();
    for (const std::string& url : std::vector<std::string>{
             "https://example.com/community", "https://example.com/a?b=1&c=2#x y",
             "https://example.com/$(touch " + marker + ");`touch " + marker + "`'\"|"}) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(engine::LinkOpener::open(url));
        EXPECT_EQ(opener.given(), "1\n" + url + "\n");
    }
    // The third address holds touch commands naming this path, so the file would appear if a shell
    // had interpreted the text.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(LinkOpenerTest, OnlyWebPagesAndPlainPackageIdsAreOpened) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x", ""}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(engine::LinkOpener::open(url));
    }
    EXPECT_FALSE(engine::LinkOpener::openStorePage("com.example;rm -rf"));
    EXPECT_TRUE(engine::LinkOpener::openStorePage("com.example.game"));
    EXPECT_EQ(opener.given(), std::string("1\n") + engine::LinkOpener::kStorePage + "com.example.game\n")
        << "only the good one ran";
}

}  // namespace
