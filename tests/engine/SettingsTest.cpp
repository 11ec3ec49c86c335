#include "engine/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <set>
#include <vector>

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
// The files of `dir` whose names begin with `prefix`.
std::vector<fs::path> keptFiles(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix)) found.push_back(e.path());
    return found;
}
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
    EXPECT_EQ(keptFiles(dir.path(), "settings.json.broken-").size(), 1u);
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
    fs::remove(s().previousFile());  // nothing to fall back on
    LogCapture log;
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

// Each save keeps the file it replaces as the previous store. A current store that is damaged between
// two runs is kept aside under a time-stamped name (never written over), and the protected value
// comes back from the previous store where it is whole there; without the secret nothing can be
// checked, so nothing comes back, but the store is kept all the same.
TEST_F(SettingsTest, DamagedStoreIsKeptAndTheValueComesFromThePreviousOne) {
    using State = ProtectedSettings::State;
    struct Case {
        const char* name;
        void (*damage)(const fs::path& dir);
        const char* keptPrefix;  // "" when nothing is left to keep
        State state;
        const char* value;
        bool secretLost;
    };
    const Case cases[] = {
        {"one edited byte", [](const fs::path& dir) { replaceIn(dir / "settings.json", "gold=200", "gold=900"); },
         "settings.json.damaged-", State::RESTORED, "gold=100", false},
        {"unreadable file", [](const fs::path& dir) { writeAll(dir / "settings.json", "{\"values\": {\"DA"); },
         "settings.json.broken-", State::RESTORED, "gold=100", false},
        {"file gone", [](const fs::path& dir) { fs::remove(dir / "settings.json"); }, "", State::RESTORED, "gold=100",
         false},
        {"secret gone", [](const fs::path& dir) { fs::remove(dir / "secret.key"); }, "settings.json.damaged-",
         State::DAMAGED, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        Settings::useFolder(home.path());
        ASSERT_TRUE(ProtectedSettings::setString("DATA", "gold=100"));
        ASSERT_TRUE(ProtectedSettings::setString("DATA", "gold=200"));
        ASSERT_NE(readAll(s().previousFile()).find("gold=100"), std::string::npos) << "the previous store";
        const std::string damagedText = (c.damage(home.path()), readAll(s().file()));

        LogCapture log;
        Settings::useFolder(home.path());
        const ProtectedSettings::Read read = ProtectedSettings::read("DATA");
        EXPECT_EQ(read.state, c.state);
        EXPECT_EQ(read.value, c.value);
        EXPECT_EQ(s().damage().mbln_SecretLost, c.secretLost);
        const auto kept = std::string(c.keptPrefix).empty() ? std::vector<fs::path>{}
                                                             : keptFiles(home.path(), c.keptPrefix);
        ASSERT_EQ(kept.size(), std::string(c.keptPrefix).empty() ? 0u : 1u);
        if (!kept.empty()) {
            EXPECT_EQ(s().damage().mpath_Kept, kept[0]);
            EXPECT_EQ(readAll(kept[0]), damagedText) << "kept as it was found";
        }

        // Saving again keeps both the kept file and the last good store.
        ASSERT_TRUE(ProtectedSettings::setString("DATA", "gold=300"));
        if (!kept.empty()) {
            EXPECT_EQ(readAll(kept[0]), damagedText);
        }
        if (std::string(c.name) == "one edited byte") {
            EXPECT_NE(readAll(s().previousFile()).find("gold=100"), std::string::npos)
                << "the damaged file never becomes the previous store";
        }
        Settings::useFolder(home.path());
        EXPECT_EQ(ProtectedSettings::read("DATA").value, "gold=300");
        EXPECT_EQ(ProtectedSettings::read("DATA").state, State::GOOD);
        Settings::useFolder(other.path());
    }
}

TEST_F(SettingsTest, KeptFilesNeverReplaceEachOther) {
    for (int i = 0; i < 3; ++i) {
        writeAll(s().file(), "broken " + std::to_string(i));
        LogCapture log;
        Settings::useFolder(dir.path());
    }
    const auto kept = keptFiles(dir.path(), "settings.json.broken-");
    ASSERT_EQ(kept.size(), 3u);  // all within a second or two: the later ones carry "-2", "-3"
    std::set<std::string> texts;
    for (const auto& k : kept) texts.insert(readAll(k));
    EXPECT_EQ(texts, (std::set<std::string>{"broken 0", "broken 1", "broken 2"}));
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
