// The request log: one line per request with its UTC time, the client's address, page, result and duration.
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "ServerFixture.h"
#include "shared/WireFormat.h"

namespace {

// Runs the fixture's server again with other options and its stderr in a file, so that a test can
// read what was logged for one request.
class RequestLog : public ServerFixture {
protected:
    // Restarts the server with `options`, its stderr kept; returns that file's path.
    std::string restart(std::vector<std::string> options) {
        // A new name per restart keeps the lines of an earlier server out of the count.
        const std::string path = mstr_Dir + "/stderr-" + std::to_string(++mn_Logs);
        // The database and clock file stay the same, so a session opened before the restart
        // remains usable after it.
        mp_Server = std::make_unique<ServerProcess>(mstr_Url, mstr_ClockFile, std::move(options), path);
        return path;
    }
    json postFrom(const std::string& realIp, const std::string& page, const json& request) {
        httplib::Client client("127.0.0.1", mp_Server->port());
        const auto res = client.Post("/qar/v4/" + page, {{"X-Real-IP", realIp}},
                                     httplib::Params{{std::string(WireFormat::FORM_FIELD), WireFormat::wrap(request.dump())}});
        if (!res) return nullptr;
        const auto text = WireFormat::unwrap(res->body);
        return text ? json::parse(*text, nullptr, false) : json();
    }
    // A file that cannot be opened gives no lines, which fails the count of exactly one.
    static std::vector<std::string> lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    int mn_Logs = 0;
};

TEST_P(RequestLog, LinesCarryTimeClientPageResultAndDurationButNoSecret) {
    const Session s = newPlayer("player-1", "alpha");
    const std::string key = std::to_string(s.key);
    struct Case {
        std::vector<std::string> options;
        std::string client;  // the address the line must name for a request that says X-Real-IP 203.0.113.9
        std::regex form;
    };
    const std::string stamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)";
    const Case cases[] = {
        {{"--trusted-proxy", "127.0.0.1"}, "203.0.113.9", std::regex(stamp + R"( 203\.0\.113\.9 POST /qar/v4/executedata\.php 0 \d+\.\dms)")},
        {{}, "127.0.0.1", std::regex(stamp + R"( 127\.0\.0\.1 POST /qar/v4/executedata\.php 0 \d+\.\dms)")},
        {{"--log-format", "json", "--trusted-proxy", "10.0.0.1"}, "127.0.0.1",
         std::regex(R"(\{"time":")" + stamp + R"(","client":"127\.0\.0\.1","method":"POST","path":"/qar/v4/executedata\.php","result":0,"ms":\d+(\.\d)?\})")},
    };
    for (const Case& c : cases) {
        const std::string path = restart(c.options);
        ASSERT_TRUE(mp_Server->running());
        json push = s.auth();
        push["LOGDATA"] = "log";
        push["PUSHDATA"] = {{"GOLD", 5}};
        ASSERT_EQ(postFrom("203.0.113.9", "executedata.php", push).value("RESULT", -1), 0);
        mp_Server.reset();  // the line is written before the answer leaves; stopping flushes nothing more
        const auto logged = lines(path);
        // regex_search lets other text surround the entry, and other lines may be present, but
        // exactly one must match.
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(), [&](const std::string& line) { return std::regex_search(line, c.form); }), 1)
            << path;
        // The key travels in the request body, so every line is searched for it, not just the
        // matching one.
        for (const std::string& line : logged) EXPECT_EQ(line.find(key), std::string::npos) << "the login key was logged: " << line;
    }
}

// The parameter selects the fixture's database; with SQLite alone this suite needs no PostgreSQL
// cluster.
INSTANTIATE_TEST_SUITE_P(Backends, RequestLog, ::testing::Values("sqlite"));

}  // namespace
