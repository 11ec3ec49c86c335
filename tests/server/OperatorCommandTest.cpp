// The operator's commands say in one line what they did, or why not with a non-zero exit.
#include <algorithm>

#include "ServerFixture.h"
#include "server/Database.h"
#include "server/GrantString.h"

namespace {

class Operator : public ServerFixture {};

// The cases run in order on one database, and later ones rely on earlier ones: the second WELCOME
// is refused because the first was added, and clearing min_version reports the 1.2.0 set just
// before. A new case must fit the state left at its place.
TEST_P(Operator, EveryCommandSaysWhatItDidOrWhyNot) {
    const Session s = newPlayer("player-1", "alpha");
    const std::string seq = std::to_string(s.seq);
    // In the table, exit 2 goes with arguments that cannot be read or name an unknown setting, and
    // exit 1 with a request that was understood but refused.
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string said;  // on stdout for exit 0, else on stderr
    };
    const Case cases[] = {
        {{"history", seq}, 0, "account " + seq + " has no save pushes yet"},
        {{"history", "abc"}, 2, "SEQ should be an account number (a whole number of 0 or more), got \"abc\""},
        {{"history", "999"}, 1, "no account 999"},
        {{"coupon-add", "WELCOME", "CASH|100|GOLD|5000", "--max-uses", "3"}, 0, "added coupon WELCOME: CASH|100|GOLD|5000, at most 3 uses, never expires"},
        {{"coupon-add", "WELCOME", "CASH|1"}, 1, "coupon WELCOME exists already; nothing changed"},
        {{"coupon-add", "OTHER", "NOTATHING|5"}, 1, "bad reward \"NOTATHING|5\""},
        {{"coupon-add", "BAD CODE", "CASH|1"}, 1, "bad coupon code \"BAD CODE\""},
        {{"coupon-add", "OTHER", "CASH|1", "--days", "x"}, 2, "--days should be a count of days"},
        {{"coupon-add", "OTHER"}, 2, "coupon-add takes 2 argument(s): CODE REWARD"},
        {{"bar", seq}, 0, "account " + seq + " barred"},
        {{"bar", seq}, 0, "account " + seq + " was barred already"},
        {{"unbar", seq}, 0, "account " + seq + " admitted"},
        {{"bar", "999"}, 1, "no account 999; nothing changed"},
        {{"rollback", seq, "x"}, 2, "HISTORY_ID should be a row number from 'history SEQ'"},
        {{"rollback", seq, "12345"}, 1, "history row 12345 is not one of account " + seq + "; nothing changed"},
        {{"setting", "min_version", "1.2.0"}, 0, "setting min_version = \"1.2.0\" (was \"\")"},
        {{"min-version", ""}, 0, "setting min_version = \"\" (was \"1.2.0\")"},
        {{"setting", "no_such", "1"}, 2, "unknown setting \"no_such\""},
        {{"promo-add", "com.example", "Example", "icon.png", "--featured", "1"}, 0,
         "added promoted game com.example \"Example\" icon icon.png featured 1 position 0"},
        {{"promo-add", "com.example", "Example", "icon.png", "--featured", "7"}, 1, "bad featured value 7: it should be 0, 1 or 2"},
        {{"promo-remove", "com.example"}, 0, "removed promoted game com.example"},
        {{"promo-remove", "com.example"}, 1, "no promoted game com.example; nothing changed"},
        {{"promo-list"}, 0, "no promoted games"},
        {{"seed-bases", "0"}, 1, "bad count 0: it should be from 1 to 100000"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(tool(c.args, &out, &err), c.exit) << c.args[0] << " " << out << err;
        // The expected text may be just part of the line, but the stream must hold exactly one
        // newline, so extra output on it fails the case as well.
        const std::string& said = c.exit == 0 ? out : err;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.args[0] << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.args[0] << ": " << said;
    }
    // Each change made is in the audit log; refusals and reads leave nothing there.
    std::string error;
    auto db = server::openDatabase(mstr_Url, error);
    ASSERT_TRUE(db) << error;
    int64_t changes = 0;
    ASSERT_TRUE(db->transact(server::TxMode::READ, [&](server::DbTx& tx) { changes = tx.exec("SELECT COUNT(*) FROM audit_log").rows[0].getInt(0); }, error));
    // Ten cases exit with 0. Without the two reads, history and promo-list, eight remain, so
    // barring an account that is already barred is logged too.
    EXPECT_EQ(changes, 8);
    std::string help;
    ASSERT_EQ(tool({"--help"}, &help), 0);
    EXPECT_NE(help.find("default sqlite:<data folder>/karbel-server.db"), std::string::npos);
}

// Runs the whole table once per backend, so wording, exit codes and audit rows must be the same on
// both.
INSTANTIATE_TEST_SUITE_P(Backends, Operator, ::testing::Values("sqlite", "postgresql"));

// Needs no server or database: it calls the check directly. A grant is a row of NAME|count pairs,
// and one bad or incomplete pair refuses the whole string.
TEST(GrantString, TheGameMustPayEveryPair) {
    // The limits shown are those of a signed 32-bit count: 2147483647 passes and 2147483648 does
    // not. Zero is accepted, as in REMOVEAD|0, while signs, exponents, lower-case names and a
    // trailing separator are refused.
    const std::pair<const char*, bool> cases[] = {
        {"CASH|100", true},
        {"CASH|100|GOLD|5000", true},
        {"DAILYPACKAGE_x30Daysx15Cashx1Artefact|1|REMOVEAD|0", true},
        {"SKINALLOPEN|3|ARTEFACT|2|SPEEDUP|150|AUTOPLAY|1|ITEMGENERATE|1|DAILYCASH|1|DAILYARTEFACT|1", true},
        {"GOLD|2147483647", true},
        {"", false},
        {"NOTATHING|5", false},
        {"CASH", false},
        {"CASH|", false},
        {"CASH|100|", false},
        {"CASH|100|GOLD", false},
        {"CASH|-5", false},
        {"CASH|+5", false},
        {"CASH|2147483648", false},
        {"CASH|1e3", false},
        {"cash|100", false},
        {"|100", false},
    };
    // The grant is printed on failure, since the loop gives the cases no names of their own.
    for (const auto& [grant, ok] : cases) EXPECT_EQ(server::isGrantString(grant), ok) << grant;
}

}  // namespace
