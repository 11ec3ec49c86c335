/*
 * Checks how Resources turns a path without extension into a file under its root, and how that
 * root is chosen. The fixture points the root at a temporary folder, and the last test reads it
 * from the environment instead.
 */
#include "shared/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "shared/Log.h"

using namespace engine;

class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        std::filesystem::create_directories(dir.path() / "Datas");
        // The length is given because the text contains a zero byte, which would otherwise end the
        // string after its first byte.
        std::ofstream(dir.path() / "Datas/qark_cannon.bytes", std::ios::binary) << std::string("\x01\x00\xff", 3);
        std::ofstream(dir.path() / "Datas/qark_shop") << "shop";
        std::filesystem::create_directories(dir.path() / "Datas/folder");
        Resources::useRoot(dir.path());
    }
    ~ResourcesTest() override { Resources::useRoot({}); }
    TempDir dir;
};

TEST_F(ResourcesTest, FindsByPathWithoutExtension) {
    auto cannon = Resources::loadBytes("Datas/qark_cannon");
    ASSERT_TRUE(cannon);
    EXPECT_EQ(*cannon, (std::vector<uint8_t>{1, 0, 255}));
    EXPECT_EQ(Resources::loadText("Datas/qark_shop"), "shop");
    EXPECT_EQ(Resources::loadText("Datas\\qark_shop"), "shop") << "backslash paths name the same file";
    EXPECT_FALSE(Resources::loadBytes("Datas/qark_missing"));
    EXPECT_FALSE(Resources::loadBytes("Datas/folder")) << "a folder is not a resource";
}

TEST_F(ResourcesTest, PathsOutsideTheRootAreRefused) {
    // The file really exists beside the root, so a refusal cannot be mistaken for a missing file.
    std::ofstream(dir.path().parent_path() / "outside.bytes") << "secret";
    LogCapture log;
    for (const char* p : {"../outside", "Datas/../../outside", "/etc/passwd", ""})
        EXPECT_FALSE(Resources::loadBytes(p)) << p;
    std::filesystem::remove(dir.path().parent_path() / "outside.bytes");
}

// KARBEL_DATA_DIR names the data folder of an installed game run from elsewhere; it wins over the
// tests' own KARBEL_ASSETS, and without either the build's folder (or the installed one) is used.
TEST(ResourcesRoot, TheDataDirectorySettingWins) {
    Resources::useRoot({});
    const char* before = std::getenv("KARBEL_ASSETS");
    // Copied, because changing the variable later may invalidate the pointer from getenv.
    const std::string assets = before ? before : "";
    ::setenv("KARBEL_DATA_DIR", "/opt/karbel-data", 1);
    EXPECT_EQ(Resources::root(), std::filesystem::path("/opt/karbel-data"));
    ::unsetenv("KARBEL_DATA_DIR");
    ::setenv("KARBEL_ASSETS", "/srv/assets", 1);
    // The root follows the changed environment, so it must not be remembered from the call above.
    EXPECT_EQ(Resources::root(), std::filesystem::path("/srv/assets"));
    if (before) ::setenv("KARBEL_ASSETS", assets.c_str(), 1); else ::unsetenv("KARBEL_ASSETS");
}
