#include "RawConnection.h"
#include "ServerFixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "shared/WireFormat.h"
#include "server/Database.h"

// Requests an attacker would send: text the backends could store differently, values the rules
// refuse, and connections that hold the server's resources without finishing a request.
using Hostile = ServerFixture;

namespace {

const std::string kNul("\0", 1);

}  // namespace

TEST_P(Hostile, TextTheBackendsCouldStoreDifferentlyIsRefusedAndNothingStored) {
    const Session victim = newPlayer("victimid", "victim");
    ASSERT_EQ(push(victim, {{"SAVECNT", 1}, {"CANNON_DATA", "kept"}}).value("RESULT", -1), 0);
    const std::string auth = "\"SEQ\":" + std::to_string(victim.seq) + ",\"LOGINKEY\":" + std::to_string(victim.key);

    // Each case is the JSON text of a request, some with bytes no JSON writer would produce.
    const struct {
        const char* what;
        std::string page, text, message;
    } cases[] = {
        {"NUL in the player id", "login.php", json(clientInfo("victimid" + kNul + "anything")).dump(), "제어 문자"},
        {"NUL in a save string", "executedata.php", "{" + auth + R"(,"PUSHDATA":{"CANNON_DATA":"cut\u0000here"}})", "제어 문자"},
        {"NUL in a key name", "executedata.php", "{" + auth + R"(,"PUSHDATA":{"GOLD\u0000x":5}})", "제어 문자"},
        {"line feed in a save string", "executedata.php", "{" + auth + R"(,"PUSHDATA":{"CANNON_DATA":"a\nb"}})", "제어 문자"},
        {"carriage return in the log line", "executedata.php", "{" + auth + R"(,"LOGDATA":"a\rb","PUSHDATA":{"GOLD":5}})", "제어 문자"},
        {"escape in the base name", "nicknameregist.php", R"({"SEQ":0,"LOGINKEY":0,"NAME":"a\u001bb","VER":"1","PLATFORM":"PC","USERID":"n"})", "제어 문자"},
        {"lone 0xFF", "executedata.php", "{" + auth + ",\"PUSHDATA\":{\"CANNON_DATA\":\"a\xFF\"}}", "UTF-8"},
        {"overlong slash", "executedata.php", "{" + auth + ",\"PUSHDATA\":{\"CANNON_DATA\":\"\xC0\xAF\"}}", "UTF-8"},
        {"encoded surrogate", "executedata.php", "{" + auth + ",\"PUSHDATA\":{\"CANNON_DATA\":\"\xED\xA0\x80\"}}", "UTF-8"},
        {"cut-off sequence", "login.php", "{\"VER\":\"1\",\"PLATFORM\":\"PC\",\"USERID\":\"x\xE3\x81\"}", "UTF-8"},
    };
    for (const auto& c : cases) {
        const auto [status, a] = mp_Server->postRaw("/qar/v4/" + c.page, WireFormat::wrap(c.text));
        EXPECT_EQ(status, 200) << c.what;
        EXPECT_EQ(a.value("RESULT", -1), 99) << c.what;
        EXPECT_NE(a.value("MESSAGE", "").find(c.message), std::string::npos) << c.what << ": " << a.dump();
    }
    const json coupon = couponRequest(victim, "victim", "A" + kNul + "B");
    EXPECT_EQ(mp_Server->post("/coupon/v2/coupon.php", coupon).value("RESULT", -1), 99);
    // The promotion query: a player id of bytes that are not UTF-8 is refused as a whole (a real one
    // is listed), whether or not the backend would have refused it too.
    const std::string promo = "/promo/GetList.php?Type=GetList_V2&ID=palomint&MyPackage=x&User=";
    EXPECT_EQ(mp_Server->get(promo + "%EC%9D%B4%EB%A6%84")["Result"], 1);
    for (const char* user : {"victimid%00x", "%C0%AF", "%E0%80%AF", "%F0%80%80%AF", "%ED%A0%80", "%F4%90%80%80", "a%80", "%E3%81", "%FF"})
        EXPECT_EQ(mp_Server->get(promo + user)["Result"], -9) << user;

    // The victim's session was not taken over and its save is whole; free text keeps tabs and line feeds.
    const json got = fetch(victim, {"CANNON_DATA", "GOLD"});
    ASSERT_EQ(got.value("RESULT", -1), 0);
    EXPECT_EQ(got["GET"], json({{"CANNON_DATA", "kept"}}));
    json req = victim.auth();
    req["LOGDATA"] = "줄 하나\n\t줄 둘";
    req["PUSHDATA"] = {{"GOLD", 7}};
    EXPECT_EQ(call("executedata.php", req).value("RESULT", -1), 0);
    std::string history;
    ASSERT_EQ(tool({"history", std::to_string(victim.seq)}, &history), 0);
    EXPECT_NE(history.find("줄 하나\n\t줄 둘"), std::string::npos);
}

TEST_P(Hostile, ARequestNestedThousandsDeepIsRefusedOnEveryPageAndTheServerStaysUp) {
    const Session s = newPlayer("player-1", "alpha");
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    const std::string auth = "\"SEQ\":" + std::to_string(s.seq) + ",\"LOGINKEY\":" + std::to_string(s.key);
    const std::string bodies[] = {
        "{" + auth + ",\"PUSHDATA\":{\"GOLD\":" + deep + "}}",  // valid JSON, deep inside a page's own field
        std::string(20000, '{'),                                      // deep and never closed
    };
    const char* pages[] = {"/qar/v4/login.php", "/qar/v4/nicknameregist.php", "/qar/v4/executedata.php",
                           "/qar/v4/ranking.php", "/qar/v4/pvp_ready.php", "/qar/v4/pvp_start.php",
                           "/qar/v4/pvp_finish.php", "/qar/v4/pvp_reward.php", "/qar/v4/getotheruser.php",
                           "/coupon/v2/coupon.php", "/qar/v4/nosuchpage.php"};
    for (const char* page : pages)
        for (const std::string& body : bodies) {
            const auto [status, a] = mp_Server->postRaw(page, WireFormat::wrap(body));
            EXPECT_EQ(status, 200) << page;
            EXPECT_EQ(a.value("RESULT", -1), 99) << page;
            if (std::string(page) != "/qar/v4/nosuchpage.php") {
                EXPECT_EQ(a.value("MESSAGE", ""), "요청의 중첩이 너무 깊습니다.") << page;
            }
        }
    EXPECT_EQ(fetch(s, {"GOLD"}).value("RESULT", -1), 0) << "the server still serves";
}

TEST_P(Hostile, TheStorageLayerItselfRefusesANulByte) {
    // Whatever a page lets through, neither backend stores a shortened text.
    std::string error;
    auto db = server::openDatabase(mstr_Url, error);
    ASSERT_TRUE(db) << error;
    const bool stored = db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
        tx.exec("INSERT INTO settings (name, value) VALUES (?, ?)", {std::string("probe"), "a" + kNul + "b"});
    }, error);
    EXPECT_FALSE(stored);
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;
}

TEST_P(Hostile, SmallRefusals) {
    const Session s = newPlayer("player-1", "alpha");

    // A registration whose account number is not a number does not fall back to the player id.
    json reg = clientInfo("fresh");
    reg.update({{"SEQ", "12abc"}, {"LOGINKEY", 0}, {"NAME", "fresh"}});
    EXPECT_EQ(call("nicknameregist.php", reg).value("RESULT", -1), 99);
    EXPECT_EQ(call("login.php", clientInfo("fresh")).value("RESULT", -1), 777);  // still without a name

    json log = s.auth();
    log["LOGDATA"] = 12345;
    log["PUSHDATA"] = {{"GOLD", 1}};
    const json wrongType = call("executedata.php", log);
    EXPECT_EQ(wrongType.value("RESULT", -1), 3);
    EXPECT_EQ(wrongType.value("MESSAGE", ""), "기록은 글자여야 합니다.");
    log["LOGDATA"] = std::string(5000, 'x');
    EXPECT_EQ(call("executedata.php", log).value("MESSAGE", ""), "기록이 너무 깁니다.");

    const json nobody = call("ranking.php", {{"SEQ", s.seq + 1000}, {"RANKTYPE", "LEVEL"}, {"MYVALUE", 0}});
    EXPECT_EQ(nobody.value("RESULT", -1), 1);
    EXPECT_FALSE(nobody.contains("MYRANK"));
    EXPECT_EQ(call("ranking.php", {{"SEQ", s.seq}, {"RANKTYPE", "LEVEL"}, {"MYVALUE", 0}}).value("RESULT", -1), 0);
}

TEST_P(Hostile, ThePlanetDevelopsOneStepAtATimeWithinItsTable) {
    const Session s = newPlayer("player-1", "alpha");
    auto stage = [&] { return fetch(s, {"STARLEVEL"})["GET"]["STARLEVEL"].get<int64_t>(); };
    const struct {
        int64_t push, expected;
    } steps[] = {{9, 0}, {1, 1}, {3, 1}, {0, 1}, {1, 1}, {2, 2}};
    for (const auto& step : steps) {
        ASSERT_EQ(push(s, {{"STARLEVEL", step.push}}).value("RESULT", -1), 0);
        EXPECT_EQ(stage(), step.expected) << "pushed " << step.push;
    }
    for (int64_t level = 3; level <= 9; ++level) push(s, {{"STARLEVEL", level}});
    EXPECT_EQ(stage(), 9);  // the table's last stage
    push(s, {{"STARLEVEL", 10}});
    EXPECT_EQ(stage(), 9);
}

TEST_P(Hostile, CouponAttemptsAreCountedPerAccountAndPerAddress) {
    // Players behind one address: seven of them try nine codes each, more than the old shared cap.
    std::vector<Session> players;
    for (int i = 0; i < 7; ++i) players.push_back(newPlayer("p" + std::to_string(i), "p" + std::to_string(i)));
    auto redeem = [&](int i) {
        return mp_Server->post("/coupon/v2/coupon.php", couponRequest(players[i], "p" + std::to_string(i), "NOPE")).value("RESULT", -1);
    };
    int refused = 0;
    for (int round = 0; round < 9; ++round)
        for (int i = 0; i < 7; ++i) refused += redeem(i) != 1;
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(redeem(0), 1);  // the tenth of the minute
    EXPECT_EQ(redeem(0), 5);  // one account keeps its own cap

    // The address has had 64 attempts this minute (an account's refused ones are not counted there).
    ASSERT_EQ(tool({"setting", "coupon_attempts_per_minute_per_address", "64"}), 0);
    EXPECT_EQ(redeem(1), 5);
    advanceSeconds(61);
    EXPECT_EQ(redeem(1), 1);
}

TEST_P(Hostile, RequestLogLinesAreTextJsonOrOff) {
    for (const auto& [option, lines] : {std::pair{std::string("json"), 1}, std::pair{std::string("quiet"), 0}}) {
        const std::string path = mstr_Dir + "/" + option + ".log";
        const std::vector<std::string> flags = option == "quiet" ? std::vector<std::string>{"--quiet"}
                                                                 : std::vector<std::string>{"--log-format", "json"};
        {
            ServerProcess logged(mstr_Url, mstr_ClockFile, flags, path);
            ASSERT_TRUE(logged.running());
            EXPECT_EQ(logged.post("/qar/v4/login.php", clientInfo("logged")).value("RESULT", -1), 777);
        }
        std::ifstream in(path);
        std::vector<json> requests;
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("path")) requests.push_back(j);
        }
        ASSERT_EQ(requests.size(), static_cast<size_t>(lines)) << option;
        if (lines == 1) {
            EXPECT_EQ(requests[0]["method"], "POST");
            EXPECT_EQ(requests[0]["path"], "/qar/v4/login.php");
            EXPECT_EQ(requests[0]["result"], 777);
            EXPECT_TRUE(requests[0]["ms"].is_number());
        }
    }
}

TEST_P(Hostile, SlowAndIdleConnectionsNeitherBlockOthersNorStayForever) {
    ServerProcess server(mstr_Url, mstr_ClockFile, {"--header-timeout", "1", "--idle-timeout", "2", "--body-timeout", "2"});
    ASSERT_TRUE(server.running());
    // Far more stalled connections than the server has database workers or I/O threads.
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 64; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(stalled.back()->open());
        if (i % 2 == 0) stalled.back()->send("POST /qar/v4/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 99\r\n");
        else if (i % 4 == 1) stalled.back()->send("POST /qar/v4/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 999\r\n\r\ndata=");
    }
    EXPECT_EQ(server.post("/qar/v4/login.php", clientInfo("prompt")).value("RESULT", -1), 777);

    // A client that sends a header byte every 300 ms never finishes its header: the deadline
    // counts from the first byte, so it is closed though it is never silent for long.
    RawConnection drip(server.port());
    ASSERT_TRUE(drip.open());
    const std::string header = "POST /qar/v4/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(100, 'x');
    bool closed = false;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < header.size() && !closed; ++i) {
        closed = !drip.send(header.substr(i, 1)) || drip.closedWithin(std::chrono::milliseconds(300));
    }
    EXPECT_TRUE(closed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The stalled ones are gone too, each at its own deadline.
    for (auto& c : stalled) EXPECT_TRUE(c->closedWithin(std::chrono::seconds(20)));
}

TEST_P(Hostile, AFloodOfConnectionsFromOneAddressLeavesRoomForEveryoneElse) {
    using namespace std::chrono_literals;
    ServerProcess server(mstr_Url, mstr_ClockFile,
                         {"--max-connections-per-address", "16", "--max-connections", "64", "--trusted-proxy", "127.0.0.9"});
    ASSERT_TRUE(server.running());
    const json hello = clientInfo("bystander");
    // A player from an address of its own, on a connection of its own, is answered at once.
    auto served = [&](const std::string& from, const std::string& headers = "") {
        RawConnection c(server.port(), from);
        const std::string answer = c.send(RawConnection::post("/qar/v4/login.php", hello, headers)) ? c.answer(5s) : "";
        const json a = RawConnection::unwrapped(answer);
        return a.is_object() && a.value("RESULT", -1) == 777;
    };
    // How many of `cs` are open once the server has had time to close what it closes: until no more
    // than `expected` are, or 5 s.
    auto stillOpen = [](std::vector<std::unique_ptr<RawConnection>>& cs, int expected) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        int open = 0;
        do {
            std::this_thread::sleep_for(300ms);
            open = 0;
            for (auto& c : cs) open += !c->closedWithin(1ms);
        } while (open > expected && std::chrono::steady_clock::now() < until);
        return open;
    };
    // Closed before the server, so that its stop need not wait for them.
    std::vector<std::unique_ptr<RawConnection>> idleFlood, busyFlood, proxied, crowd;

    // Idle connections: each one past the limit closes the oldest of its own address.
    for (int i = 0; i < 200; ++i) idleFlood.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.1"));
    EXPECT_EQ(stillOpen(idleFlood, 16), 16);
    EXPECT_TRUE(idleFlood.front()->closedWithin(1ms));
    EXPECT_FALSE(idleFlood.back()->closedWithin(1ms));
    EXPECT_TRUE(served("127.0.0.2"));
    EXPECT_TRUE(served("127.0.0.1")) << "the flooding address too: its idle connections make room";

    // Connections that have begun a request are not closed for another; one more is refused.
    for (int i = 0; i < 17; ++i) {
        busyFlood.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.3"));
        busyFlood.back()->send("POST /qar/v4/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        if (i == 15) std::this_thread::sleep_for(500ms);  // the 16 have begun their requests
    }
    EXPECT_TRUE(busyFlood.back()->closedWithin(2s));
    busyFlood.pop_back();
    EXPECT_EQ(stillOpen(busyFlood, 16), 16);
    EXPECT_TRUE(served("127.0.0.2"));

    // Behind the trusted proxy, the player's address is counted, not the proxy's.
    const std::string half = RawConnection::post("/qar/v4/login.php", hello, "X-Real-IP: 10.0.0.1\r\n");
    for (int i = 0; i < 16; ++i) {
        proxied.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.9"));
        proxied.back()->send(half.substr(0, half.size() - 10));
    }
    std::this_thread::sleep_for(500ms);  // their headers are read
    RawConnection oneMore(server.port(), "127.0.0.9");
    oneMore.send(RawConnection::post("/qar/v4/login.php", hello, "X-Real-IP: 10.0.0.1\r\n"));
    EXPECT_EQ(oneMore.answer(5s).rfind("HTTP/1.1 503", 0), 0u);
    EXPECT_TRUE(served("127.0.0.9", "X-Real-IP: 10.0.0.2\r\n"));

    // Near the overall limit, idle connections of every address make room, oldest first; none that
    // has a request under way is closed.
    for (int i = 0; i < 24; ++i) crowd.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0." + std::to_string(10 + i % 3)));
    EXPECT_TRUE(served("127.0.0.20"));
    EXPECT_EQ(stillOpen(busyFlood, 16), 16);
    EXPECT_EQ(stillOpen(proxied, 16), 16);
    EXPECT_LT(stillOpen(idleFlood, 14), 15) << "the oldest idle ones were closed";
    EXPECT_FALSE(crowd.back()->closedWithin(1ms));
}

INSTANTIATE_TEST_SUITE_P(Backends, Hostile, ::testing::Values("sqlite", "postgresql"));
