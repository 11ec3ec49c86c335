// The main channel's wrapping, waiting, retrying and queueing, against a scripted server.
#include "NetFixture.h"

using Json = nlohmann::ordered_json;

namespace {

class TransportTest : public NetTest {
protected:
    // The body runs after the members are built, so the server is already up and its root known
    // although it is declared further down. Pointing the manager at it here means that send
    // reaches this test's own server.
    TransportTest() { NetworkManager::useServer(server.root()); }
    // Sends on the main channel with the same callback names each time, so a test varies only the
    // body and the handler. The default handler, recv_Tap, is the one whose answers the tests read
    // back from tap->answers.
    void send(const std::string& data, const std::string& recv = "recv_Tap") {
        net->sendMessage(recv, caller, "cmd_OK", "cmd_Fail", NetworkManager::mstr_BaseUrl, "page.php", data);
    }
    ScriptedServer server;
};

TEST_F(TransportTest, AWrappedAnswerReachesItsHandlerWithNullsEmptiedAndTextsIntact) {
    server.script = [](const std::string&, const std::string&) {
        // T holds the characters a":null inside a text, so emptying nulls by searching the raw
        // answer for :null would damage it. The null in LIST shows that list members are emptied
        // as well as object fields.
        return ScriptedServer::wrapped(Json::parse(R"({"RESULT":0,"NAME":null,"LIST":[null,1],"T":"a\":null"})"));
    };
    send(R"({"Q":"한글"})");
    settle();
    ASSERT_EQ(tap->answers.size(), 1u);
    // The whole text can be compared because ordered_json keeps the keys in the order they were
    // written.
    EXPECT_EQ(tap->answers[0], R"({"RESULT":0,"NAME":"","LIST":["",1],"T":"a\":null"})");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, R"({"Q":"한글"})") << "the request is wrapped and arrives as sent";
    EXPECT_FALSE(net->mbln_NetworkError);
    EXPECT_FALSE(popup.isShow());
}

// The window build does not wait inside the poll: the answer arrives some frames later, the loading cover
// stays up until then, and the frames go on meanwhile.
TEST_F(TransportTest, WithoutWaitingInThePollTheAnswerComesInALaterFrame) {
    engine::Http::setWaitInPoll(false);
    // The 50 ms delay keeps the answer from being ready in the single frame run below, so the
    // waiting state can be checked.
    server.delayMs = 50;
    server.script = [](const std::string&, const std::string&) { return ScriptedServer::wrapped(Json{{"RESULT", 0}}); };
    send("{}");
    frames(1);
    EXPECT_TRUE(tap->answers.empty());
    EXPECT_TRUE(net->isBusy());
    EXPECT_TRUE(cover.up);
    // The deadline ends the loop if no answer ever comes; the size check after it then fails
    // instead of the test hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (tap->answers.empty() && std::chrono::steady_clock::now() < until) {
        frames(1);
        // Frames alone may pass faster than the server's delay, so each round also lets a little
        // real time go by.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(tap->answers.size(), 1u);
    EXPECT_FALSE(net->isBusy());
    EXPECT_FALSE(cover.up);
}

TEST_F(TransportTest, AGetAnswerIsPassedAsItCameAndItsQueryAsGiven) {
    // The null and the uneven spacing are deliberate: parsing and writing the answer again, or
    // emptying its nulls, would change this text.
    server.script = [](const std::string&, const std::string&) { return std::string(R"({"A":null, "B" : 1})"); };
    net->sendMessageGet("recv_Tap", caller, "cmd_OK", "cmd_Fail", server.root() + "promo/", "GetList.php",
                        NetworkManager::makeQuery({{"id", "a b&c=d"}, {"이름", "기지"}}));
    settle();
    ASSERT_EQ(tap->answers.size(), 1u);
    EXPECT_EQ(tap->answers[0], R"({"A":null, "B" : 1})");
    // The query is recorded as the request's body. The separators inside a value must be escaped,
    // or "a b&c=d" would split into two fields: space becomes %20, & becomes %26 and = becomes
    // %3D, while Korean goes out as its UTF-8 bytes.
    EXPECT_EQ(server.requests()[0].body, "id=a%20b%26c%3Dd&%EC%9D%B4%EB%A6%84=%EA%B8%B0%EC%A7%80");
}

// Every way an answer can be unusable ends in the "네트워크" popup; the caller hears nothing, and OK
// sends the identical body again, which then goes through.
TEST_F(TransportTest, UnusableAnswersShowTheRetryPopupAndOKResendsTheSameBody) {
    const std::string good = ScriptedServer::wrapped(Json{{"RESULT", 0}});
    // Wrapped text is a digest, a bar and the payload. Reusing a sound payload leaves only the
    // part before the bar wrong in the cases built from it.
    const std::string payload = good.substr(good.find('|') + 1);
    struct Case {
        const char* what;
        std::string body;
        const char* message;
    };
    // Each case breaks one thing. An MD5 digest in hex has 32 characters, so bars at 0 and 40 are
    // misplaced, while the mismatch case has the right length but the digest of another text. The
    // deeply nested answer is well-formed and has RESULT 0, so its depth alone makes it unusable.
    const std::vector<Case> cases = {
        {"no bar", "abc", "데이터에 오류가 있습니다. 다시 시도합니다."},
        {"bar at 0", "|" + payload, "데이터에 오류가 있습니다. 다시 시도합니다."},
        {"bar at 40", std::string(40, 'a') + "|" + payload, "데이터에 오류가 있습니다. 다시 시도합니다."},
        {"digest mismatch", TavText::getMD5("other") + "|" + payload, "데이터에 오류가 있습니다. 다시 시도합니다."},
        {"wrapped text that is not JSON", WireFormat::wrap("{not json"), "데이터에 오류가 있습니다. 다시 시도합니다."},
        // Read as success (RESULT 0) these would sign a player up again or show a coupon as used.
        {"no RESULT", ScriptedServer::wrapped(Json{{"MESSAGE", "oops"}}), "데이터에 오류가 있습니다. 다시 시도합니다."},
        {"an empty object", ScriptedServer::wrapped(Json::object()), "데이터에 오류가 있습니다. 다시 시도합니다."},
        {"RESULT not a number", ScriptedServer::wrapped(Json{{"RESULT", "ok"}}), "데이터에 오류가 있습니다. 다시 시도합니다."},
        {"RESULT null", WireFormat::wrap(R"({"RESULT":null})"), "데이터에 오류가 있습니다. 다시 시도합니다."},
        {"not an object", ScriptedServer::wrapped(Json::array({0})), "데이터에 오류가 있습니다. 다시 시도합니다."},
        {"an answer nested 80,000 deep", WireFormat::wrap(R"({"RESULT":0,"LIST":)" + std::string(80000, '[') + std::string(80000, ']') + "}"),
         "데이터에 오류가 있습니다. 다시 시도합니다."},
    };
    for (const Case& c : cases) {
        journal.clear();
        tap->answers.clear();
        bool broken = true;
        // The script captures by reference, so clearing broken below changes the next answer
        // without installing a new script.
        server.script = [&](const std::string&, const std::string&) { return broken ? c.body : good; };
        // Requests pile up over the cases, so positions are taken from this count. With 4 before,
        // the failed request is number 4, the resent one number 5, and the total must be 6.
        const size_t before = server.requests().size();
        send(R"({"N":1})");
        settle();
        EXPECT_TRUE(retryShown()) << c.what;
        EXPECT_EQ(popup.shown().header, "네트워크") << c.what;
        EXPECT_EQ(popup.shown().content, c.message) << c.what;
        EXPECT_TRUE(net->mbln_NetworkError) << c.what;
        EXPECT_TRUE(journal.empty() && tap->answers.empty()) << c.what;

        broken = false;
        popup.cmd_OK();
        settle();
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 2) << c.what;
        EXPECT_EQ(requests[before + 1].body, requests[before].body) << c.what;
        EXPECT_EQ(tap->answers.size(), 1u) << c.what;
        EXPECT_FALSE(net->mbln_NetworkError) << c.what;
        EXPECT_FALSE(popup.isShow()) << c.what;
    }
}

TEST_F(TransportTest, AnHttpErrorAndASlowAnswerPastTheTimeOutAreTransportFailures) {
    engine::Settings::instance().setFloat(NetworkManager::kTimeoutSetting, 0.2f);
    NetworkManager::configure();
    // The setting reaches the HTTP layer through configure. It is stored as a float, and 0.2f is
    // not exactly 0.2 as a double, hence the tolerance.
    EXPECT_NEAR(engine::Http::timeout(), 0.2, 1e-6);
    // 700 ms is well past the 200 ms limit, so the request runs out of time even on a slow
    // machine.
    server.delayMs = 700;
    server.script = [](const std::string&, const std::string&) { return ScriptedServer::wrapped(Json{{"RESULT", 0}}); };
    send("{}");
    settle();
    EXPECT_TRUE(retryShown());
    EXPECT_EQ(popup.shown().content, "통신을 실패 했습니다.");
    // This fails only if the manager is still busy with no error recorded; being busy while the
    // error flag is up is allowed.
    EXPECT_FALSE(net->isBusy() && !net->mbln_NetworkError);

    // Faster now: OK resends and the game goes on.
    server.delayMs = 0;
    popup.cmd_OK();
    settle();
    EXPECT_EQ(tap->answers.size(), 1u);
    EXPECT_FALSE(popup.isShow());

    NetworkManager::useServer(server.root() + "missing/");
    httplib::Server none;  // nothing listens on this port after it is bound and closed
    const int closedPort = none.bind_to_any_port("127.0.0.1");
    none.stop();
    net->sendMessage("recv_Tap", caller, "cmd_OK", "cmd_Fail", "http://127.0.0.1:" + std::to_string(closedPort) + "/", "x.php", "{}");
    settle();
    // The popup was checked to be hidden before this request, so the one seen here belongs to it.
    EXPECT_TRUE(retryShown());
    EXPECT_TRUE(journal.empty()) << "a transport failure never reaches the caller";
}

TEST_F(TransportTest, RequestsSentWhileOneIsInFlightWaitTheirTurnInOrder) {
    server.script = [](const std::string&, const std::string& body) {
        // Echoing the request body lets each answer be matched to the request that caused it.
        return ScriptedServer::wrapped(Json{{"RESULT", 0}, {"ECHO", body}});
    };
    send(R"({"N":1})");
    send(R"({"N":2})", "recv_Login");  // another handler: each answer is read with its own request's names
    send(R"({"N":3})");
    // The first request is in flight and not counted; only the two behind it are queued.
    EXPECT_EQ(net->queuedCount(), 2u);
    settle();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, R"({"N":1})");
    EXPECT_EQ(requests[1].body, R"({"N":2})");
    EXPECT_EQ(requests[2].body, R"({"N":3})");
    // Two answers and not three, because the second request named recv_Login as its handler.
    ASSERT_EQ(tap->answers.size(), 2u);
    // The echoed body is a text inside JSON, so its quotes arrive escaped and the search has to
    // include the backslashes.
    EXPECT_NE(tap->answers[0].find(R"(\"N\":1)"), std::string::npos);
    EXPECT_NE(tap->answers[1].find(R"(\"N\":3)"), std::string::npos);
    EXPECT_FALSE(net->isBusy());
}

// A scene change takes the scene's popup with it: the retry popup comes back, pinned, on the next scene's,
// and answering it there resends once.
TEST_F(TransportTest, TheRetryPopupComesBackOnTheNextScenesPopupsUntilAnswered) {
    server.script = [](const std::string&, const std::string&) { return std::string("broken"); };
    send("{}");
    settle();
    ASSERT_TRUE(retryShown());
    StandInPopups next;  // the next scene's, in place of the first
    frames(2);
    ASSERT_TRUE(next.isPinnedFor(net->gameObject()));
    EXPECT_EQ(next.shown().header, "네트워크");
    EXPECT_EQ(next.shown().content, "데이터에 오류가 있습니다. 다시 시도합니다.");

    // The server is mended before OK is pressed, so the one resend succeeds and brings the total
    // to two requests.
    server.script = [](const std::string&, const std::string&) { return ScriptedServer::wrapped(Json{{"RESULT", 0}}); };
    next.cmd_OK();
    settle();
    frames(2);
    EXPECT_EQ(tap->answers.size(), 1u);
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(next.isShow()) << "answered, it does not come back";
}

TEST_F(TransportTest, TheOtherBaseChannelIsQuietAndRunsBesideTheMainOne) {
    server.script = [](const std::string& page, const std::string&) {
        // The null sits inside a list of objects, to show that this channel empties nested nulls
        // too.
        if (page == "getotheruser.php") return ScriptedServer::wrapped(Json::parse(R"({"RESULT":0,"USERINFO":[{"NAME":null}]})"));
        return ScriptedServer::wrapped(Json{{"RESULT", 0}});
    };
    send("{}");
    // Sent before the main request has settled. Each channel must deliver its own answer: one to
    // the tap, one to the caller's journal.
    net->sendOtherUser(Json{{"LEVEL", 3}}, caller, "cmd_OK", "cmd_Fail");
    settle();
    frames(2);
    EXPECT_EQ(tap->answers.size(), 1u);
    EXPECT_EQ(journal, std::vector<std::string>{R"(ok:{"RESULT":0,"USERINFO":[{"NAME":""}]})"});

    // One text has no bar at all; the other is correctly wrapped but nested 80,000 lists deep.
    // Both must reach the caller as a plain fail, with no retry offered.
    for (const std::string& broken : {std::string("broken"), WireFormat::wrap(std::string(80000, '[') + std::string(80000, ']'))}) {
        journal.clear();
        server.script = [&](const std::string&, const std::string&) { return broken; };
        net->sendOtherUser(Json{{"LEVEL", 3}}, caller, "cmd_OK", "cmd_Fail");
        frames(2);
        EXPECT_EQ(journal, std::vector<std::string>{"fail"});
    }
    EXPECT_FALSE(popup.isShow()) << "no popup on the other-base channel";
    EXPECT_FALSE(net->mbln_NetworkError);
}

TEST_F(TransportTest, ALaterManagerRemovesItselfAndRequestsGoOnThroughTheFirst) {
    engine::GameObject* copy = world.create("NetworkManager");
    copy->addComponent<NetworkManager>();
    // The frame gives the second manager the chance to remove itself before the instance and the
    // object's name are looked up.
    frames(1);
    EXPECT_EQ(NetworkManager::getInstance(), net);
    EXPECT_EQ(world.find("NetworkManager"), net->gameObject());
}

}  // namespace
