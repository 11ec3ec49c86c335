#include "ServerFixture.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

// Request ids: a resend of a state-changing request is answered as the first time and changes
// nothing, on both backends and across server processes.
using RequestIds = ServerFixture;

namespace {

// A well-formed id, distinct for each n.
std::string reqId(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

json withId(json request, const std::string& id) {
    request["REQID"] = id;
    return request;
}

int resultOf(const json& a) { return a.contains("RESULT") ? a.value("RESULT", -1) : a.value("Result", -100); }

}  // namespace

TEST_P(RequestIds, EveryStateChangingPageActsOncePerId) {
    ASSERT_EQ(tool({"coupon-add", "GIFT", "CASH|10"}), 0);
    ASSERT_EQ(tool({"promo-add", "com.example.one", "One", "http://127.0.0.1/one.png"}), 0);
    // The reward needs a fight on an earlier day.
    const Session fighter = newPlayer("fighter", "fighter");
    ASSERT_EQ(call("pvp_start.php", fighter.auth()).value("RESULT", -1), 0);
    advanceSeconds(5);
    json fought = fighter.auth();
    fought.update({{"PVPTODAY", std::to_string(today())}, {"PVPSCORE", 100}});
    ASSERT_EQ(call("pvp_finish.php", fought).value("RESULT", -1), 0);
    nextDay();

    const Session starter = newPlayer("starter", "starter"), finisher = newPlayer("finisher", "finisher"),
                  buyer = newPlayer("buyer", "buyer"), redeemer = newPlayer("redeemer", "redeemer");
    newPlayer("promoted", "promoted");
    ASSERT_EQ(call("login.php", clientInfo("newcomer")).value("RESULT", -1), 777);
    ASSERT_EQ(call("pvp_start.php", finisher.auth()).value("RESULT", -1), 0);
    advanceSeconds(5);

    json finish = finisher.auth();
    finish.update({{"PVPTODAY", std::to_string(today())}, {"PVPSCORE", 100}});
    json purchase = buyer.auth();
    purchase["PUSHDATA"] = {{"SAVECNT", 1}, {"CASH", 100}, {"PURCHASE_TOKEN", "token-1"}};
    json registration = {{"SEQ", 0}, {"LOGINKEY", 0}, {"NAME", "newcomer"}};
    registration.update(clientInfo("newcomer"));
    const std::string promo = "/promo/GetList.php?Type=SetPoint&ID=palomint&MyPackage=com.palomint.qark2&User=promoted&Package=com.example.one";
    auto post = [&](const std::string& page, const json& request) {
        return [this, page, request](const std::string& id) { return mp_Server->post(page, withId(request, id)); };
    };

    const struct {
        const char* what;
        std::function<json(const std::string& id)> send;
        std::function<void()> between;  // changes what a fresh run of the request would answer
        int acted;                      // the result code of the answer that acts
        json fresh;                     // what the same request answers under a new id
    } cases[] = {
        {"battle start", post("/qar/v4/pvp_start.php", starter.auth()), nullptr, 0, {{"RESULT", 0}, {"PVPCOUPON", 3}}},
        {"battle finish", post("/qar/v4/pvp_finish.php", finish), nullptr, 0, {{"RESULT", 999}}},
        {"battle reward", post("/qar/v4/pvp_reward.php", fighter.auth()),
         [&] { ASSERT_EQ(push(fighter, {{"SAVECNT", 1}, {"PVPREWARD", 2}}).value("RESULT", -1), 0); }, 0, {{"RESULT", 0}, {"PVPREWARD", 2}}},
        {"purchase push", post("/qar/v4/executedata.php", purchase), nullptr, 0, {{"RESULT", 3}}},
        {"coupon", post("/coupon/v2/coupon.php", couponRequest(redeemer, "redeemer", "GIFT")), nullptr, 0, {{"RESULT", 3}}},
        {"registration before the first login", post("/qar/v4/nicknameregist.php", registration), nullptr, 0, {{"RESULT", 3}}},
        {"promoted game", [&](const std::string& id) { return mp_Server->get(promo + "&REQID=" + id); }, nullptr, 1, {{"Result", 0}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = reqId(++n);
        const json first = c.send(id);
        EXPECT_EQ(resultOf(first), c.acted) << c.what << ": " << first.dump();
        if (c.between) c.between();
        EXPECT_EQ(c.send(id), first) << c.what << ": a resend is given the first answer";
        const json fresh = c.send(reqId(100 + n));
        for (const auto& [key, value] : c.fresh.items()) EXPECT_EQ(fresh[key], value) << c.what << ": " << fresh.dump();
    }
    // The resent start took no second entry, the resent purchase paid no second time.
    EXPECT_EQ(call("pvp_ready.php", starter.auth())["PVPCOUPON"], 3);
    EXPECT_EQ(fetch(buyer, {"CASH", "SAVECNT"})["GET"], json({{"CASH", 100}, {"SAVECNT", 1}}));

    // A fetch alone is not kept: under the same id it reads the save as it is now.
    json read = buyer.auth();
    read["GETDATA"] = {"CASH"};
    ASSERT_EQ(call("executedata.php", withId(read, reqId(50)))["GET"]["CASH"], 100);
    ASSERT_EQ(push(buyer, {{"SAVECNT", 2}, {"CASH", 70}}).value("RESULT", -1), 0);
    EXPECT_EQ(call("executedata.php", withId(read, reqId(50)))["GET"]["CASH"], 70);
}

TEST_P(RequestIds, AMalformedIdIsRefusedAndChangesNothing) {
    const Session s = newPlayer("a", "alpha");
    const json ids[] = {reqId(1).substr(1), reqId(1) + "0", "0000000000000000000000000000000A", "000000000000000000000000000000g0",
                        "", 12345678901234567, nullptr, json::array({reqId(1)})};
    for (const json& id : ids) {
        json request = s.auth();
        request["REQID"] = id;
        const json a = call("pvp_start.php", request);
        EXPECT_EQ(a.value("RESULT", -1), 99) << id.dump();
        EXPECT_EQ(a.value("MESSAGE", ""), "요청 번호(REQID)가 올바르지 않습니다.") << id.dump();
    }
    EXPECT_EQ(mp_Server->get("/promo/GetList.php?Type=SetPoint&ID=palomint&User=a&Package=x&REQID=" + reqId(1) + "0")["Result"], -9);
    EXPECT_EQ(call("pvp_ready.php", s.auth())["PVPCOUPON"], 5);
    // Without an id a request is served as older clients expect.
    EXPECT_EQ(call("pvp_start.php", s.auth())["PVPCOUPON"], 4);
}

TEST_P(RequestIds, IdsAreKeptForAWeekAndThenPruned) {
    const Session s = newPlayer("a", "alpha");
    const json start = withId(s.auth(), reqId(1));
    const json first = call("pvp_start.php", start);
    ASSERT_EQ(first.value("RESULT", -1), 0);
    setTime(now() + 7 * 86400);
    EXPECT_EQ(call("pvp_start.php", start), first);
    // Past the week the next id kept prunes it: the same id is then a new request of a new day.
    advanceSeconds(1);
    ASSERT_EQ(call("pvp_start.php", withId(s.auth(), reqId(2))).value("RESULT", -1), 0);
    const json again = call("pvp_start.php", start);
    EXPECT_EQ(again["PVPTODAY"], today());
    EXPECT_EQ(again["PVPCOUPON"], 3);
}

// Copies of one request reaching two server processes at once, as a client's resend may behind a
// load balancer: one acts, and every copy is given its answer.
TEST_P(RequestIds, CopiesOfOneRequestAtTwoProcessesActOnce) {
    ServerProcess second(mstr_Url, mstr_ClockFile);
    ASSERT_TRUE(second.running());
    const ServerProcess* servers[] = {mp_Server.get(), &second};
    ASSERT_EQ(tool({"promo-add", "com.example.one", "One", "http://127.0.0.1/one.png"}), 0);
    const Session s = newPlayer("a", "alpha");
    constexpr int kRounds = 4, kCopies = 6;
    for (int round = 0; round < kRounds; ++round) {
        newPlayer("p" + std::to_string(round), "p" + std::to_string(round));
        const std::string start = withId(s.auth(), reqId(round)).dump();
        const std::string promo = "/promo/GetList.php?Type=SetPoint&ID=palomint&MyPackage=x&Package=com.example.one&User=p" +
                                  std::to_string(round) + "&REQID=" + reqId(100 + round);
        std::atomic<int> ready{0};
        std::vector<json> starts(kCopies), promos(kCopies);
        std::vector<std::thread> copies;
        for (int i = 0; i < kCopies; ++i)
            copies.emplace_back([&, i] {
                ++ready;
                while (ready < kCopies) std::this_thread::yield();
                const ServerProcess& server = *servers[i % 2];
                starts[i] = server.post("/qar/v4/pvp_start.php", json::parse(start));
                promos[i] = server.get(promo);
            });
        for (std::thread& t : copies) t.join();
        for (int i = 0; i < kCopies; ++i) {
            EXPECT_EQ(starts[i].value("PVPCOUPON", -1), 4 - round) << "round " << round << " copy " << i << ": " << starts[i].dump();
            EXPECT_EQ(promos[i].value("Result", -100), 1) << "round " << round << " copy " << i;
        }
    }
    EXPECT_EQ(call("pvp_ready.php", s.auth())["PVPCOUPON"], 5 - kRounds);
}

INSTANTIATE_TEST_SUITE_P(Backends, RequestIds, ::testing::Values("sqlite", "postgresql"));
