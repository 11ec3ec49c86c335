/*
 * Runs the account pages end to end: login, registration, saving and fetching, refusals, barring
 * and rollback. A player is registered and logged in to get a SEQ and a LOGINKEY, and push and
 * fetch then act under that session. Each login hands out a new key and ends the old one, so a
 * test that logs in again has to go on with the newer session. Operator commands go through tool
 * and act on the same accounts. The outcome of a page is read from RESULT, where 0 is success, and
 * the Account tests run once for each database backend.
 */
#include "ServerFixture.h"

#include "shared/WireFormat.h"

using Account = ServerFixture;

// postRaw sends the field exactly as given, so broken wrapping can reach the server, whereas call
// takes a JSON object.
TEST_P(Account, AnswersTheReferenceWrappingAndMalformedBodiesWithAnErrorCode) {
    // The reference example "abc" is valid wrapping of text that is not a JSON object.
    const auto [status, answer] = mp_Server->postRaw("/qar/v4/login.php", "f4c0128178a6a21b7a3dd76729725d91|P2MpWg==");
    // Even a refusal is an ordinary HTTP 200; the error travels in RESULT inside the answer.
    EXPECT_EQ(status, 200);
    // The default of -1 matches no expected code, so an answer without RESULT fails the check and
    // is not taken for success.
    EXPECT_EQ(answer.value("RESULT", -1), 99);
    // In turn: no bar, an empty field, a list where an object is needed, 100,000 brackets never
    // closed, an object cut short, and 400 KB in front of the bar.
    for (const std::string& field : {std::string("garbage"), std::string(""), WireFormat::wrap("[1,2]"),
                                     WireFormat::wrap(std::string(100000, '[')), WireFormat::wrap(R"({"SEQ":1,)"),
                                     std::string(400 * 1024, 'a') + "|x"}) {
        const auto [code, a] = mp_Server->postRaw("/qar/v4/executedata.php", field);
        EXPECT_EQ(code, 200);
        // Only the first 20 characters label a failure, because some of these bodies are hundreds
        // of kilobytes long.
        EXPECT_EQ(a.value("RESULT", -1), 99) << field.substr(0, 20);
    }
    // An unknown page under a wrapped root is still a wrapped refusal.
    EXPECT_EQ(call("nosuch.php", json::object()).value("RESULT", -1), 99);
}

TEST_P(Account, LoginRegistrationAndSaveRoundTrip) {
    // 777 answers a player who is not registered yet; no key is given out until there is an
    // account.
    json first = call("login.php", clientInfo("player-1"));
    EXPECT_EQ(first.value("RESULT", -1), 777);
    EXPECT_FALSE(first.contains("LOGINKEY"));

    // There is no session before registration, so SEQ and LOGINKEY go as 0 and the client's own
    // fields identify the player.
    json reg = {{"SEQ", 0}, {"LOGINKEY", 0}, {"NAME", "카르벨1"}};
    reg.update(clientInfo("player-1"));
    ASSERT_EQ(call("nicknameregist.php", reg).value("RESULT", -1), 0);

    const json in = call("login.php", clientInfo("player-1"));
    ASSERT_EQ(in.value("RESULT", -1), 0);
    for (const char* key : {"SEQ", "STATE", "LOGINKEY", "DAILYEFFECT", "DAILYCOUNT", "TOCREWARD", "SAVECNT", "TODAY",
                            "ATTENTION", "ATTENTIONLAST", "SERVERTIME", "STARLEVEL", "STARTIME"})
        EXPECT_TRUE(in[key].is_number_integer()) << key;
    EXPECT_EQ(in["NAME"], "카르벨1");
    EXPECT_EQ(in["DAILYREWARD"], "");
    EXPECT_EQ(in["TODAY"], today());
    EXPECT_EQ(in["SERVERTIME"], now());
    EXPECT_EQ(in["STATE"], 0);
    const Session s{in["SEQ"].get<int64_t>(), in["LOGINKEY"].get<int64_t>()};

    // GOLD is sent in floating-point form but has a whole value, 12345678901, which is more than
    // 32 bits can hold. FOO is a key the server does not know: it does not fail the push, and it
    // is missing from the fetch below.
    const json pushed = push(s, {{"SAVECNT", 7}, {"GOLD", 1.2345678901e10}, {"CASH", 250}, {"USER_LEVEL", 12},
                                 {"SETINFO", sampleLayout()}, {"SETLEVEL", 30}, {"SPEED_DATA", "1|100"}, {"FOO", "bar"},
                                 {"OPTION_DATA", std::string(12 * 1024, 'o')}});
    ASSERT_EQ(pushed.value("RESULT", -1), 0) << pushed.dump();

    const json got = fetch(s, {"SAVECNT", "NAME", "GOLD", "CASH", "USER_LEVEL", "SETINFO", "SPEED_DATA", "FOO", "CANNON_DATA", "PUSHID"});
    ASSERT_EQ(got.value("RESULT", -1), 0);
    const json expected = {{"SAVECNT", 7}, {"NAME", "카르벨1"}, {"GOLD", 12345678901ULL}, {"CASH", 250}, {"USER_LEVEL", 12},
                           {"SETINFO", sampleLayout()}, {"SPEED_DATA", "1|100"}, {"PUSHID", "push-1"}};
    // A text of 12 KB must come back whole, so its length is checked on its own.
    EXPECT_EQ(fetch(s, {"OPTION_DATA"})["GET"]["OPTION_DATA"].get<std::string>().size(), 12u * 1024);
    EXPECT_EQ(got["GET"], expected);  // never-stored keys and unknown keys are absent
    // The type needs its own check, because the JSON library counts an integer and a float of
    // equal value as equal and the comparison above would pass for either.
    EXPECT_TRUE(got["GET"]["GOLD"].is_number_integer());

    // The next login reports the stored counter and a fresh key; the old key stops working.
    const Session again = login("player-1");
    // The new key must differ, or the old session could not be told apart and refused with 98
    // below.
    EXPECT_NE(again.key, s.key);
    EXPECT_EQ(fetch(s, {"GOLD"}).value("RESULT", -1), 98);
    EXPECT_EQ(fetch(again, {"GOLD"})["GET"]["GOLD"], 12345678901ULL);
}

TEST_P(Account, PagesRefuseAMissingOrForgedLoginKey) {
    const Session s = newPlayer("player-1", "alpha");
    // Flipping the lowest bit gives a key that is certain to differ from the real one, and by as
    // little as possible.
    const json forged = {{"SEQ", s.seq}, {"LOGINKEY", s.key ^ 1}};
    const json missing = {{"SEQ", s.seq}};
    // The key is genuine but is sent with another SEQ, so a key must be checked against its own
    // account.
    const json otherSeq = {{"SEQ", s.seq + 1000}, {"LOGINKEY", s.key}};
    for (const char* page : {"executedata.php", "pvp_ready.php", "pvp_start.php", "pvp_finish.php", "pvp_reward.php", "getotheruser.php"}) {
        for (const json& req : {forged, missing, otherSeq}) {
            json r = req;
            // The added fields give the pages a level to read and a value to store, so the refusal
            // rests on the key and a push that slipped through would leave gold behind.
            r["LEVEL"] = 1;
            r["PUSHDATA"] = {{"GOLD", 5}};
            EXPECT_EQ(call(page, r).value("RESULT", -1), 98) << page << " " << r.dump();
        }
    }
    EXPECT_FALSE(fetch(s, {"GOLD"})["GET"].contains("GOLD"));  // the forged pushes stored nothing
}

TEST_P(Account, LoginAndRegistrationRefusals) {
    json noId = clientInfo("");
    EXPECT_EQ(call("login.php", noId).value("RESULT", -1), 99);
    json badPlatform = clientInfo("p");
    // A platform the server does not know gets 99, the same code as an empty id.
    badPlatform["PLATFORM"] = "XBOX";
    EXPECT_EQ(call("login.php", badPlatform).value("RESULT", -1), 99);

    ASSERT_EQ(tool({"min-version", "1.2.0"}), 0);
    // The client's default version is below 1.2.0, and 999 tells it so before registration is even
    // considered.
    EXPECT_EQ(call("login.php", clientInfo("p")).value("RESULT", -1), 999);
    json newer = clientInfo("p");
    // Version parts compare as numbers: 10 is above 2, so 1.10.0 passes a minimum of 1.2.0, though
    // as plain text it would sort below it.
    newer["VER"] = "1.10.0";
    // 777 here means that the version was accepted and the login got as far as finding no account.
    EXPECT_EQ(call("login.php", newer).value("RESULT", -1), 777);
    // The minimum is taken away again so that the registrations below are judged by their names
    // alone.
    ASSERT_EQ(tool({"min-version", ""}), 0);

    newPlayer("taken", "이름");
    // In turn: nine syllables, a space inside, a lone consonant, punctuation, an empty name, and
    // one that the player above already has.
    for (const std::string& name : {std::string("아홉글자의기지이름"), std::string("a b"), std::string("ㄱ"), std::string("x!"),
                                    std::string(""), std::string("이름")}) {
        json reg = {{"SEQ", 0}, {"LOGINKEY", 0}, {"NAME", name}};
        reg.update(clientInfo("p"));
        const json a = call("nicknameregist.php", reg);
        EXPECT_EQ(a.value("RESULT", -1), 3) << name;
        EXPECT_FALSE(a.value("MESSAGE", "").empty());
    }
    // Exactly eight syllables are accepted where nine were refused, which fixes the limit. The
    // earlier refusals registered nothing, so this same player can still sign up.
    json eight = {{"SEQ", 0}, {"LOGINKEY", 0}, {"NAME", "여덟글자기지이름"}};
    eight.update(clientInfo("p"));
    EXPECT_EQ(call("nicknameregist.php", eight).value("RESULT", -1), 0);
    EXPECT_EQ(call("nicknameregist.php", eight).value("RESULT", -1), 3);  // a named account keeps its name
}

TEST_P(Account, RefusesOutOfRangePushesWhole) {
    const Session s = newPlayer("player-1", "alpha");
    // Each case has one value that breaks a rule; the first also carries a valid CASH, which must
    // not be stored either. The item stock of 3000000000 is above 2147483647, the largest 32-bit
    // signed int.
    const struct {
        const char* what;
        json values;
    } cases[] = {
        {"negative gold", {{"GOLD", -1}, {"CASH", 5}}},
        {"fractional gems", {{"CASH", 1.5}}},
        {"level above the curve", {{"USER_LEVEL", 300}}},
        {"text where a number goes", {{"ITEM_BOMB", "many"}}},
        {"number where text goes", {{"CANNON_DATA", 5}}},
        {"string too long", {{"SKIN_DATA", std::string(17 * 1024, 'x')}}},
        {"layout that builds no base", {{"SETINFO", "4|MXwtMQ==|1|0|0|0|5"}}},
        {"layout of an unknown version", {{"SETINFO", "9|x"}}},
        {"item stock beyond int", {{"ITEM_BOMB", 3000000000LL}}},
    };
    for (const auto& c : cases) {
        json values = c.values;
        // The counter is valid in each push, so a push stored in part would show up below as a
        // SAVECNT of 3.
        values["SAVECNT"] = 3;
        EXPECT_EQ(push(s, values).value("RESULT", -1), 3) << c.what;
    }
    const json got = fetch(s, {"SAVECNT", "GOLD", "CASH", "SETINFO"});
    // A new account has a counter of 0, and the other keys are absent because nothing was ever
    // stored for them.
    EXPECT_EQ(got["GET"], json({{"SAVECNT", 0}}));
    json longLog = s.auth();
    longLog["LOGDATA"] = std::string(3000, 'x');
    // Log text has a limit of its own, and 3,000 characters exceed it.
    EXPECT_EQ(call("executedata.php", longLog).value("RESULT", -1), 3);
}

TEST_P(Account, ThePushedSaveCounterNeverMovesBack) {
    const Session s = newPlayer("player-1", "alpha");
    ASSERT_EQ(push(s, {{"SAVECNT", 5}, {"GOLD", 100}, {"USER_LEVEL", 4}}).value("RESULT", -1), 0);
    // The counter is one behind the stored 5, so the whole push has to be dropped, including the
    // level and the request to set STARTIME.
    const json behind = push(s, {{"SAVECNT", 4}, {"GOLD", 999}, {"USER_LEVEL", 9}, {"STARTIME", -1}});
    EXPECT_EQ(behind.value("RESULT", -1), 3);
    EXPECT_EQ(behind.value("MESSAGE", ""), "서버에 더 최근에 저장된 데이터가 있습니다. 다시 접속해 주세요.");
    EXPECT_EQ(fetch(s, {"SAVECNT", "GOLD", "USER_LEVEL", "STARTIME"})["GET"],
              json({{"SAVECNT", 5}, {"GOLD", 100}, {"USER_LEVEL", 4}, {"STARTIME", now()}}));
    // The ranking must still show level 4, since a refused push may not reach it either.
    EXPECT_EQ(call("ranking.php", {{"SEQ", s.seq}, {"RANKTYPE", "LEVEL"}, {"MYVALUE", 0}})["MYVALUE"], 4);
    // The same counter again is the same save pushed again; a push without one is not checked.
    EXPECT_EQ(push(s, {{"SAVECNT", 5}, {"GOLD", 200}}).value("RESULT", -1), 0);
    EXPECT_EQ(push(s, {{"CASH", 7}}).value("RESULT", -1), 0);
    // Gold of 200 shows that the push with an equal counter was stored and not just answered with
    // 0.
    EXPECT_EQ(fetch(s, {"GOLD", "CASH"})["GET"], json({{"GOLD", 200}, {"CASH", 7}}));
}

TEST_P(Account, ServerOwnedFieldsFollowTheServer) {
    const Session s = newPlayer("player-1", "alpha");
    // Moving the clock makes the present time differ from the time of registration, so the
    // STARTIME check below can tell the two apart.
    advanceSeconds(500);
    // STARTIME -1 asks the server to put in its own time. The push succeeds as a whole, while the
    // values sent for the other server-owned fields are passed over without an error.
    ASSERT_EQ(push(s, {{"SAVECNT", 1}, {"STARTIME", -1}, {"PVPCOUPON", 99}, {"PVPSCORE", 5000}, {"PVPREWARD", 2},
                       {"DAILYREWARD", "CASH|99999"}, {"DAILYCOUNT", 1000}, {"NAME", "other"}}).value("RESULT", -1), 0);
    // An attendance the rules do not give is refused, never stored.
    EXPECT_EQ(push(s, {{"SAVECNT", 1}, {"ATTENTION", 8}, {"ATTENTIONLAST", 99999}}).value("RESULT", -1), 3);
    const json got = fetch(s, {"STARTIME", "PVPCOUPON", "PVPSCORE", "PVPREWARD", "ATTENTION", "ATTENTIONLAST", "DAILYREWARD", "NAME"});
    // PVPCOUPON stays at 5 despite the 99 sent, and the name is unchanged. DAILYREWARD is asked
    // for but does not appear in the answer.
    const json expected = {{"STARTIME", now()}, {"PVPCOUPON", 5}, {"PVPSCORE", 0}, {"PVPREWARD", 0},
                           {"ATTENTION", 0}, {"ATTENTIONLAST", 0}, {"NAME", "alpha"}};
    EXPECT_EQ(got["GET"], expected);
    EXPECT_EQ(login("player-1").seq, s.seq);
}

TEST_P(Account, BarredAccountsAreRefusedEverywhere) {
    const Session s = newPlayer("player-1", "alpha");
    ASSERT_EQ(push(s, {{"SETINFO", sampleLayout()}, {"SETLEVEL", 3}, {"USER_LEVEL", 50}}).value("RESULT", -1), 0);
    const Session other = newPlayer("player-2", "beta");
    const json otherRank = {{"SEQ", other.seq}, {"RANKTYPE", "LEVEL"}, {"MYVALUE", 0}};
    // MYRANK counts from zero: alpha at level 50 stands ahead, so beta is at 1. With alpha barred
    // beta moves to 0, and back to 1 once alpha is unbarred.
    EXPECT_EQ(call("ranking.php", otherRank)["MYRANK"], 1);
    ASSERT_EQ(tool({"bar", std::to_string(s.seq)}), 0);
    EXPECT_EQ(call("login.php", clientInfo("player-1")).value("RESULT", -1), 1);
    EXPECT_EQ(fetch(s, {"GOLD"}).value("RESULT", -1), 98);  // barring also ends the session
    // This request carries no LOGINKEY, so the answer is 1 for a barred account and not 98 for an
    // ended session.
    json ranking = {{"SEQ", s.seq}, {"RANKTYPE", "LEVEL"}, {"MYVALUE", 0}};
    EXPECT_EQ(call("ranking.php", ranking).value("RESULT", -1), 1);
    json others = other.auth();
    others["LEVEL"] = 3;
    others["FORCE"] = 0;
    const json bases = call("getotheruser.php", others)["USERINFO"];
    for (const json& base : bases) EXPECT_NE(base["SEQ"], s.seq);  // a barred base never intrudes
    EXPECT_EQ(call("ranking.php", otherRank)["MYRANK"], 0);               // nor ranks
    EXPECT_EQ(call("ranking.php", otherRank)["RANKDATA"].size(), 1u);
    // Unbarring restores both the login and the place in the ranking, so barring hides an
    // account's data and does not delete it.
    ASSERT_EQ(tool({"unbar", std::to_string(s.seq)}), 0);
    EXPECT_EQ(call("login.php", clientInfo("player-1")).value("RESULT", -1), 0);
    EXPECT_EQ(call("ranking.php", otherRank)["MYRANK"], 1);
}

TEST_P(Account, RollbackRestoresAnEarlierSaveAndTheDeviceTakesIt) {
    Session s = newPlayer("player-1", "alpha");
    // Save 2 leaves CANNON_DATA alone, so its value at that point comes from save 1; save 3
    // overwrites both values and is the one to be undone.
    ASSERT_EQ(push(s, {{"SAVECNT", 1}, {"GOLD", 100}, {"CANNON_DATA", "a"}}).value("RESULT", -1), 0);
    ASSERT_EQ(push(s, {{"SAVECNT", 2}, {"GOLD", 200}}).value("RESULT", -1), 0);
    ASSERT_EQ(push(s, {{"SAVECNT", 3}, {"GOLD", 999999}, {"CANNON_DATA", "cheat"}}).value("RESULT", -1), 0);
    std::string history;
    ASSERT_EQ(tool({"history", std::to_string(s.seq)}, &history), 0);
    // Skips the first line of the listing. The second line is save 2, as the counter checked below
    // confirms, and its id is the text before the first tab.
    const std::string second = history.substr(history.find('\n') + 1);
    const std::string secondId = second.substr(0, second.find('\t'));
    ASSERT_EQ(tool({"rollback", std::to_string(s.seq), secondId}), 0);
    // An unknown save id has to fail, and the checks below show that it leaves the finished
    // rollback as it was.
    EXPECT_NE(tool({"rollback", std::to_string(s.seq), "999999"}), 0);

    const json in = call("login.php", clientInfo("player-1"));
    // STATE 2 marks a save restored on the server, which the device is to fetch; it goes back to 0
    // once that has happened.
    EXPECT_EQ(in["STATE"], 2);
    EXPECT_EQ(in["SAVECNT"], 2);
    // The login above issued a new key, so the session must be replaced before anything can be
    // fetched.
    s = {in["SEQ"].get<int64_t>(), in["LOGINKEY"].get<int64_t>()};
    // CANNON_DATA is back to "a" although save 2 never sent it: a rollback restores the full state
    // at that save, not only the fields pushed with it.
    EXPECT_EQ(fetch(s, {"SAVECNT", "GOLD", "CANNON_DATA"})["GET"], json({{"SAVECNT", 2}, {"GOLD", 200}, {"CANNON_DATA", "a"}}));
    EXPECT_EQ(login("player-1").key != 0, true);
    EXPECT_EQ(call("login.php", clientInfo("player-1"))["STATE"], 0);  // the fetch above took the server's copy
}

// Runs each Account test twice, with the backend's name as the fixture's parameter, so both
// databases must give the same answers.
INSTANTIATE_TEST_SUITE_P(Backends, Account, ::testing::Values("sqlite", "postgresql"));

// Needs no running server: the command is called directly with an in-memory database, and its
// printed text is caught in help.
TEST(ServerCommand, HelpNamesEveryCommandAndOption) {
    std::string help;
    ASSERT_EQ(runServerTool({"--help"}, "sqlite::memory:", &help), 0);
    for (const char* word : {"coupon-add", "promo-list", "promo-add", "bar SEQ", "unbar", "min-version", "rollback", "history",
                             "--db", "--listen", "--threads", "--max-body", "--time-zone", "--sqlite-sync", "--test-clock"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // An unknown command must return a non-zero code, so that a script calling the tool notices
    // the mistake.
    EXPECT_NE(runServerTool({"no-such-command"}, "sqlite::memory:"), 0);
}
