#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PgCluster.h"
#include "ServerProcess.h"

using nlohmann::json;

// A real karbel-server process on a fresh database of the backend named by the test parameter
// ("sqlite" or "postgresql"), with a clock the test steps by whole days.
class ServerFixture : public ::testing::TestWithParam<std::string> {
protected:
    // Noon of a day in the server's default zone (+09:00), far from a rollover.
    static constexpr int64_t kFirstDay = 20454;
    static int64_t noonOf(int64_t day) { return day * 86400 - 9 * 3600 + 12 * 3600; }

    void SetUp() override;
    void TearDown() override;

    void setTime(int64_t seconds);
    void advanceSeconds(int64_t seconds) { setTime(mn_Now + seconds); }
    void nextDay() { setTime(mn_Now + 86400); }
    int64_t today() const { return (mn_Now + 9 * 3600) / 86400; }
    int64_t now() const { return mn_Now; }

    json call(const std::string& page, const json& request) const { return mp_Server->post("/qar/v4/" + page, request); }
    // The operator commands, on the same database.
    int tool(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) const {
        return runServerTool(args, mstr_Url, out, mstr_ClockFile, err);
    }

    static json clientInfo(const std::string& userId);

    struct Session {
        int64_t seq = 0;
        int64_t key = 0;
        json auth() const { return {{"SEQ", seq}, {"LOGINKEY", key}}; }
    };
    // Login (777) → registration → login: a player with a base name and a session.
    Session newPlayer(const std::string& userId, const std::string& name);
    Session login(const std::string& userId);
    // A coupon request as the client sends it, with the session's login key.
    static json couponRequest(const Session& s, const std::string& name, const std::string& code) {
        return {{"USERSEQ", s.seq}, {"GAMENAME", "com.palomint.qar2"}, {"USERNAME", name}, {"CODE", code}, {"LOGINKEY", s.key}};
    }
    // A push through the save exchange; returns the answer.
    json push(const Session& s, const json& values, const std::string& log = "test");
    json fetch(const Session& s, const json& keys);
    // After a load of pushes whose SAVECNT, GOLD and CANNON_DATA all carry the push's number, cut short
    // and the server started again: each player (`prefix` + index) holds the last push answered, or the
    // one after it that was in flight, and never a mix of two.
    void expectAnsweredPushesStored(const std::string& prefix, const std::vector<int64_t>& lastAnswered);

    std::string mstr_Dir, mstr_Url, mstr_ClockFile;
    std::unique_ptr<ServerProcess> mp_Server;
    int64_t mn_Now = 0;
};

// A layout string with one open main-cannon slot, as the client writes it.
std::string sampleLayout(int level = 5);
