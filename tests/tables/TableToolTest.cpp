// The table tool's checks, on copies of the shipped sources with one fault each.
#include <gtest/gtest.h>

#include <regex>

#include <unistd.h>

#include "TableFiles.h"

namespace {

// Gives each test a scratch copy of every source under m_folder/src, so a fault can be written
// into one without touching the shipped files. Tests edit with replaceLine(), run the tool with
// build(), then look at its exit status, its messages and m_folder/out.
class TableTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Several builds run these tests at once on one machine: the folder is this process's own.
        m_folder = std::filesystem::temp_directory_path() /
                   ("karbel-tables-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Copying onto a file that already exists fails, so anything left in the folder has to go
        // first. The rule test depends on this too, as it calls SetUp() again in the middle of its
        // run.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "src");
        for (const std::string& name : tablefiles::names()) {
            std::filesystem::copy_file(tablefiles::source(name), m_folder / "src" / (name + ".tsv"));
        }
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Replaces the first line of a source that matches `pattern` (a whole line) by `line`.
    int replaceLine(const std::string& name, const std::string& pattern, const std::string& line) {
        // Returns the 1-based number of the replaced line, or 0 when no line matched, in which
        // case the file keeps its content. Callers assert on the result, since an edit that misses
        // would leave a source without its fault.
        const std::filesystem::path file = m_folder / "src" / (name + ".tsv");
        std::ifstream in(file);
        std::string text;
        int at = 0;
        int number = 0;
        for (std::string current; std::getline(in, current);) {
            ++number;
            // Once `at` is set, later lines that match pass through unchanged.
            if (at == 0 && std::regex_match(current, std::regex(pattern))) {
                current = line;
                at = number;
            }
            text += current + "\n";
        }
        in.close();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the tool reads it.
        std::ofstream(file) << text;
        return at;
    }

    tablefiles::Run build() {
        // The quotes keep a temporary path with spaces in it together as one argument.
        return tablefiles::tool("build '" + (m_folder / "src").string() + "' '" + (m_folder / "out").string() + "'");
    }

    std::filesystem::path m_folder;
};

}  // namespace

TEST_F(TableTool, BuildsTheShippedSources) {
    const tablefiles::Run run = build();
    ASSERT_EQ(run.status, 0) << run.output;
    for (const std::string& name : tablefiles::names()) {
        // Outputs carry the bare table name, without the sources' .tsv ending.
        EXPECT_TRUE(std::filesystem::exists(m_folder / "out" / name)) << name;
    }
}

TEST_F(TableTool, NamesFileLineAndColumnOfABadCellAndWritesNothing) {
    // Counted by tabs, the 0 after 345 and 125 is the seventh cell, which is where the expected
    // ":7:" comes from.
    const int line = replaceLine("qark_cannon", "^3\t0\t3\t.*",
                                 "3\t0\t3\tCannon_Basic\t345\t125\t0\tBullet_Basic\t33\t1500\t500\t300\t0\t0\t-1\t0\t0\t-1\tFIRE_CANNON\tHIT_NORMAL");
    ASSERT_GT(line, 0);
    // A second fault in another table shows that the tool goes on past the first bad file and
    // reports both in one run. Here the bad cell is the fourth one.
    replaceLine("qark_enemy", "^1\t1\t80\t.*", "1\t1\t80\tnine\t106\t50\t1\t4\t106\t20\t0\t3\t350\t3\t5");
    const tablefiles::Run run = build();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("qark_cannon.tsv:" + std::to_string(line) + ":7: error: column AttackTime: 0 is below 50"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("qark_enemy.tsv:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(":4: error: column HP: 'nine' is not a whole number"), std::string::npos) << run.output;
    // Even the output folder must be absent: the tables without faults may not be written either.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out"));
}

TEST_F(TableTool, RefusesRowsThatBreakRulesBetweenTables) {
    struct Case {
        const char* table;
        const char* pattern;
        const char* line;
        const char* message;
    };
    // Each replacement row is meant to read well cell by cell and to fail only against other rows
    // or tables. For example, the slot row that began 8, 2, 1 becomes 8, 2, 0 and lands on a place
    // another slot already holds.
    const Case cases[] = {
        {"qark_optioncannon", "^0\t철갑포.*", "0\t철갑포\t설명\t1\t0\t100\t1\t3\t0\t1\t799",
         "column CannonKind: cannon kind 799 does not exist"},
        {"qark_cannon", "^5\t0\t5\t.*",
         "5\t0\t5\tCannon_Basic\t497\t146\t400\tBullet_Basic\t40\t1500\t500\t300\t0\t0\t77\t0\t0\t-1\tFIRE_CANNON\tHIT_NORMAL",
         "column After: follow-up kind 77 does not exist"},
        {"qark_slots", "^8\t2\t1\t.*", "8\t2\t0\t1\t옵션 슬롯 2\t설명\t-1\t0\t5400", "column Number: two slots share this place"},
        {"qark_slots", "^1\t1\t0\t.*", "1\t1\t0\t0\t속사포대\t설명\t2\t0\t2000",
         "column CannonKind: a main-cannon slot's kind must equal its position 1"},
        {"qark_artefact", "^14\t.*", "14\timg_Artefact_14\t융합의 결정\t{0}%\t0\t2\t2\t10\t80",
         "this artefact's level-0 value is live in battle"},
        {"qark_items", "^3\t.*", "3\t포 레벨업\t설명\t3\t0\t1\t0\t1", "column Apply: kinds 1 ... 6 are buffs (0)"},
        {"qark_stars", "^3\t.*", "3\t3\t60000\t8000\t60000\t1", "needs exactly one start stage"},
        {"qark_shop", "^12\t.*",
         "12\t2\t0\tshop_event_0\t이벤트\t0\t1\t₩3,300\t$2.99\tid\tid\tARTEFACT|15", "artefact 15 does not exist"},
        {"qark_skindata", "^0\t0\t0\t0\t.*", "0\t0\t3\t0\t10\tt3n0", "no slot of the base sits at this place"},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, otherwise the faults of earlier cases would pile up and a
        // build could fail for the wrong reason.
        SetUp();
        const int line = replaceLine(c.table, c.pattern, c.line);
        ASSERT_GT(line, 0) << c.table << " " << c.pattern;
        const tablefiles::Run run = build();
        EXPECT_NE(run.status, 0) << c.message;
        EXPECT_NE(run.output.find(c.table), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.message << "\n" << run.output;
    }
}

TEST_F(TableTool, RefusesAHeaderThatDoesNotMatchTheLayout) {
    // Five names, while a row of this table has six cells.
    ASSERT_GT(replaceLine("qark_stars", "^Index\t.*", "Index\tImage\tPrice\tGoldPerHour\tStart"), 0);
    const tablefiles::Run run = build();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("the header must name the columns"), std::string::npos) << run.output;
}

TEST_F(TableTool, DumpRefusesFilesThatAreNotGameTables) {
    std::ofstream(m_folder / "qark_unknown") << "xyz";
    EXPECT_NE(tablefiles::tool("dump '" + (m_folder / "qark_unknown").string() + "'").status, 0);
    // The first file has a name the tool does not know. This one has a known name, so its three
    // bytes of content must be what gets it refused.
    std::ofstream(m_folder / "qark_stars") << "xyz";
    EXPECT_NE(tablefiles::tool("dump '" + (m_folder / "qark_stars").string() + "'").status, 0);
}

TEST(TableToolUsage, HelpSucceedsAndAWrongCallFails) {
    const tablefiles::Run help = tablefiles::tool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("karbel-tables build"), std::string::npos) << help.output;
    // Wrong usage has its own status, 2, both for no command at all and for a build that lacks its
    // second folder.
    EXPECT_EQ(tablefiles::tool("").status, 2);
    EXPECT_EQ(tablefiles::tool("build only-one-folder").status, 2);
}
