/*
 * Checks that an app counts as installed when a desktop entry named after its id lies directly in
 * one of the searched folders. The folders come from the XDG variables unless setFolders supplies
 * a list, so the test builds two temporary trees and switches between both sources.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TempDir.h"
#include "engine/platform/InstalledApps.h"

using engine::InstalledApps;

namespace {

// Missing parent folders are created first, as opening the file would otherwise fail silently.
void touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[Desktop Entry]\nType=Application\n";
}

}  // namespace

TEST(InstalledApps, AnEntryInAnyApplicationFolderCountsAndIdsAreNeverPaths) {
    TempDir home, system;
    touch(home.path() / "applications" / "com.example.one.desktop");
    touch(system.path() / "applications" / "com.example.two.desktop");
    touch(home.path() / "outside.desktop");                          // beside the folder, not in it
    touch(home.path() / "applications" / "sub" / "inner.desktop");  // in a folder below it
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    setenv("XDG_DATA_DIRS", ("/nonexistent:" + system.path().string()).c_str(), 1);
    // An empty list means the environment is used; its folders keep their order, and one that does
    // not exist is listed too.
    InstalledApps::setFolders({});
    EXPECT_EQ(InstalledApps::folders(),
              (std::vector<std::string>{(home.path() / "applications").string(), "/nonexistent/applications",
                                        (system.path() / "applications").string()}));

    EXPECT_TRUE(InstalledApps::isInstalled("com.example.one"));
    EXPECT_TRUE(InstalledApps::isInstalled("com.example.two"));
    EXPECT_FALSE(InstalledApps::isInstalled("com.example.three"));
    // The first two would reach files that do exist, so only a check of the id itself can turn
    // them down.
    for (const char* id : {"../outside", "sub/inner", "..", ".", "", "com.example.one/", "a\nb", "x y"})
        EXPECT_FALSE(InstalledApps::isInstalled(id)) << id;

    InstalledApps::setFolders({(system.path() / "applications").string()});
    EXPECT_FALSE(InstalledApps::isInstalled("com.example.one")) << "a test's own folder replaces the environment's";
    EXPECT_TRUE(InstalledApps::isInstalled("com.example.two"));
    // Folders and variables outlast the test, so both are put back.
    InstalledApps::setFolders({});
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
}
