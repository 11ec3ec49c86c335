#include "engine/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "shared/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
void writeAll(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
void replaceIn(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = readAll(p);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    writeAll(p, text);
}
}  // namespace

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { Settings::useFolder(dir.path()); }
    ~SettingsTest() override { Settings::useFolder(other.path()); }
    static Settings& s() { return Settings::instance(); }

    TempDir dir, other;
};

TEST_F(SettingsTest, ValuesSurviveARestartByKind) {
    s().setString("LANG", "ko");
    s().setInt("SPEED", 150);
    s().setFloat("BGM", -12.5f);
    ASSERT_TRUE(s().save());
    Settings::useFolder(dir.path());  // a new run reads the file
    EXPECT_EQ(s().getString("LANG"), "ko");
    EXPECT_EQ(s().getInt("SPEED"), 150);
    EXPECT_FLOAT_EQ(s().getFloat("BGM"), -12.5f);
    EXPECT_FLOAT_EQ(s().getFloat("SPEED"), 150.0f);
    EXPECT_EQ(s().getInt("LANG", 7), 7) << "a value of another kind gives the default";
    EXPECT_EQ(s().getString("NONE", "d"), "d");
    s().deleteKey("LANG");
    EXPECT_FALSE(s().hasKey("LANG"));
}

TEST_F(SettingsTest, FailedOrInterruptedWriteKeepsThePreviousFile) {
    s().setString("DATA", "old");
    ASSERT_TRUE(s().save());
    // The temporary file's place is taken (as by a crash leaving junk we cannot replace): the save fails
    // and says so, and the stored file is untouched.
    fs::path tmp = s().file();
    tmp += ".tmp." + std::to_string(::getpid());
    fs::create_directory(tmp);
    fs::create_directory(tmp / "keep");
    s().setString("DATA", "new");
    {
        LogCapture log;
        EXPECT_FALSE(s().save());
    }
    Settings::useFolder(dir.path());
    EXPECT_EQ(s().getString("DATA"), "old");

    // A crash halfway through writing leaves a partial temporary file: the store reads as before.
    fs::remove_all(tmp);
    writeAll(tmp, "{\"values\": {\"DATA\": \"ne");
    Settings::useFolder(dir.path());
    EXPECT_EQ(s().getString("DATA"), "old");
    s().setString("DATA", "new");
    EXPECT_TRUE(s().save());
    Settings::useFolder(dir.path());
    EXPECT_EQ(s().getString("DATA"), "new");
}

TEST_F(SettingsTest, UnreadableFileIsSetAsideNotOverwritten) {
    writeAll(s().file(), "not json at all");
    LogCapture log;
    Settings::useFolder(dir.path());
    EXPECT_FALSE(s().hasKey("DATA"));
    EXPECT_TRUE(fs::exists(dir.path() / "settings.json.broken"));
    EXPECT_TRUE(log.contains("unreadable"));
}

TEST_F(SettingsTest, FileThatCannotBeReadIsNeverWrittenOver) {
    // A link to itself stands for any file that is there but cannot be opened.
    fs::create_symlink("settings.json", s().file());
    LogCapture log;
    Settings::useFolder(dir.path());
    s().setString("DATA", "fresh");
    EXPECT_FALSE(s().save());
    EXPECT_TRUE(fs::is_symlink(s().file()));
    EXPECT_TRUE(log.contains("cannot be read"));
}

TEST_F(SettingsTest, ProtectedValueRoundTripsAcrossRuns) {
    ASSERT_TRUE(ProtectedSettings::setString("DATA", "eyJTQVZFQ05UIjo1fQ=="));
    Settings::useFolder(dir.path());
    EXPECT_EQ(ProtectedSettings::getString("DATA"), "eyJTQVZFQ05UIjo1fQ==");
    EXPECT_EQ(ProtectedSettings::getString("MISSING"), "");
    ASSERT_TRUE(ProtectedSettings::setString("EMPTY", ""));
    EXPECT_EQ(ProtectedSettings::getString("EMPTY"), "");
    EXPECT_NE(readAll(s().file()).find("checks"), std::string::npos);
    EXPECT_EQ(readAll(s().file()).find(readAll(dir.path() / "secret.key").substr(0, 64)), std::string::npos)
        << "the secret never goes into the store";
}

TEST_F(SettingsTest, TamperedValueReadsAsEmpty) {
    ASSERT_TRUE(ProtectedSettings::setString("DATA", "gold=100"));
    ASSERT_TRUE(ProtectedSettings::setString("OTHER", "gold=999999"));
    replaceIn(s().file(), "gold=100", "gold=900");
    Settings::useFolder(dir.path());
    EXPECT_EQ(ProtectedSettings::getString("DATA"), "") << "edited by hand";
    EXPECT_EQ(s().getString("DATA"), "gold=900") << "the raw store still holds it";
    EXPECT_EQ(ProtectedSettings::getString("OTHER"), "gold=999999") << "other values are unharmed";

    // A value written through the plain store has no check.
    s().setString("OTHER", "gold=1");
    EXPECT_EQ(ProtectedSettings::getString("OTHER"), "");
}

TEST_F(SettingsTest, ValueFromAnotherInstallReadsAsEmpty) {
    ASSERT_TRUE(ProtectedSettings::setString("DATA", "mine"));
    // Another install: same store file, its own secret.
    fs::copy_file(s().file(), other.path() / "settings.json");
    Settings::useFolder(other.path());
    EXPECT_EQ(ProtectedSettings::getString("DATA"), "");

    // Check values are tied to their key: moving a value with its check under another key fails too.
    Settings::useFolder(dir.path());
    ASSERT_TRUE(ProtectedSettings::setString("A", "x"));
    replaceIn(s().file(), "\"A\": \"x\"", "\"B\": \"x\"");
    replaceIn(s().file(), "\"A\": \"", "\"B\": \"");  // its check
    Settings::useFolder(dir.path());
    EXPECT_EQ(ProtectedSettings::getString("B"), "");
}

// A hand-edited value of the wrong kind ("20" for a number) is named once, with the kind expected, and
// the reader's default is used; a whole number still serves where a real one is read.
TEST_F(SettingsTest, AValueOfTheWrongKindIsReportedOnceAndTheDefaultUsed) {
    writeAll(dir.path() / "settings.json",
             R"({"values":{"NETWORK_TIMEOUT":"20","SERVER_URL":5,"BGMVOLUME":-12}})");
    Settings::useFolder(dir.path());
    LogCapture log;
    EXPECT_EQ(s().getInt("NETWORK_TIMEOUT", 7), 7);
    EXPECT_EQ(s().getInt("NETWORK_TIMEOUT", 7), 7);
    EXPECT_EQ(s().getString("SERVER_URL", "none"), "none");
    EXPECT_FLOAT_EQ(s().getFloat("BGMVOLUME", 0), -12.f);
    ASSERT_EQ(log.lines().size(), 2u) << "one line per wrong key, none for a whole number read as real";
    EXPECT_NE(log.lines()[0].find("\"NETWORK_TIMEOUT\" should be a whole number, not a string; the default (7)"),
              std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("\"SERVER_URL\" should be a string, not a whole number"), std::string::npos)
        << log.lines()[1];
}
