/*
 * Gives each test its own server process, database and clock, with the client calls that prepare
 * players and saves. SetUp writes the clock file and settles the database URL before starting the
 * server; TearDown stops the server before deleting the directory that holds its files. The player
 * helpers build on each other: newPlayer registers and then logs in, and the resulting Session
 * authenticates push and fetch.
 */
#include "ServerFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "util/TavText.h"

void ServerFixture::SetUp() {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/karbel-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mstr_Dir = pattern;
    mstr_ClockFile = mstr_Dir + "/clock";
    setTime(noonOf(kFirstDay));
    if (GetParam() == "postgresql") {
        REQUIRE_PG_CLUSTER();
        mstr_Url = PgCluster::shared().createDatabase();
    } else {
        mstr_Url = "sqlite:" + mstr_Dir + "/server.db";
    }
    mp_Server = std::make_unique<ServerProcess>(mstr_Url, mstr_ClockFile);
    ASSERT_TRUE(mp_Server->running()) << "karbel-server did not start on " << mstr_Url;
}

void ServerFixture::TearDown() {
    mp_Server.reset();
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(mstr_Dir, ec);
}

void ServerFixture::setTime(int64_t seconds) {
    mn_Now = seconds;
    // Written aside and renamed over the old file, so a reader finds either the old time or the
    // new one, never half a number. The unnamed stream closes at the end of its statement, before
    // the rename.
    const std::string temp = mstr_ClockFile + ".new";
    std::ofstream(temp) << seconds << "\n";
    std::filesystem::rename(temp, mstr_ClockFile);
}

json ServerFixture::clientInfo(const std::string& userId) {
    return {{"VER", "1.0.0"}, {"PLATFORM", "PC"}, {"DEVICE", "test"}, {"USERID", userId}, {"PUSHID", "push-1"}, {"REGION", "Korean"}};
}

ServerFixture::Session ServerFixture::login(const std::string& userId) {
    const json a = call("login.php", clientInfo(userId));
    EXPECT_EQ(a.value("RESULT", -1), 0) << a.dump();
    return {a.value("SEQ", int64_t(0)), a.value("LOGINKEY", int64_t(0))};
}

ServerFixture::Session ServerFixture::newPlayer(const std::string& userId, const std::string& name) {
    // 777 is the answer to a login whose user has no account yet; registration then goes out with
    // SEQ and LOGINKEY 0, and the second login supplies the real ones.
    EXPECT_EQ(call("login.php", clientInfo(userId)).value("RESULT", -1), 777);
    json reg = {{"SEQ", 0}, {"LOGINKEY", 0}, {"NAME", name}};
    reg.update(clientInfo(userId));
    EXPECT_EQ(call("nicknameregist.php", reg).value("RESULT", -1), 0);
    return login(userId);
}

json ServerFixture::push(const Session& s, const json& values, const std::string& log) {
    json req = s.auth();
    req["LOGDATA"] = log;
    req["PUSHDATA"] = values;
    return call("executedata.php", req);
}

json ServerFixture::fetch(const Session& s, const json& keys) {
    json req = s.auth();
    req["GETDATA"] = keys;
    return call("executedata.php", req);
}

// Expects each push to have set GOLD and CANNON_DATA to the same number as SAVECNT, so a
// difference reveals a half-stored push. With 7 the last answered, 7 or 8 may be stored: 8 if its
// answer never arrived.
void ServerFixture::expectAnsweredPushesStored(const std::string& prefix, const std::vector<int64_t>& lastAnswered) {
    for (size_t i = 0; i < lastAnswered.size(); ++i) {
        const json got = fetch(login(prefix + std::to_string(i)), {"SAVECNT", "GOLD", "CANNON_DATA"})["GET"];
        const int64_t stored = got["SAVECNT"].get<int64_t>();
        EXPECT_GE(stored, lastAnswered[i]) << "player " << i;
        EXPECT_LE(stored, lastAnswered[i] + 1) << "player " << i;  // at most the one push in flight
        EXPECT_EQ(got["GOLD"], stored);
        EXPECT_EQ(got["CANNON_DATA"], std::to_string(stored));
    }
}

std::string sampleLayout(int level) {
    // The inner lists use '|' as well; Base64 has no such character, so each stays one field of
    // the outer layout.
    const std::string skin = TavText::Base64Encode("1|-1");
    const std::string remodel = TavText::Base64Encode("1|2|3|0");
    const std::string artefacts = TavText::Base64Encode("1|1|2");
    return "4|" + skin + "|2|0|1|0|" + std::to_string(level) + "|1|0|1|EMPTY|" + remodel + "|" + artefacts;
}
