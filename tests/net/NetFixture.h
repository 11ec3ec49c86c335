#pragma once
#include <gtest/gtest.h>

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/EngineFixture.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "engine/TempDir.h"
#include "engine/net/Http.h"
#include "engine/platform/GameService.h"
#include "StandInPopups.h"
#include "net/LoadingCover.h"
#include "net/NetworkManager.h"
#include "net/SocialManager.h"
#include "shared/WireFormat.h"
#include "progression/CannonManager.h"
#include "util/TavText.h"

// A caller of the server: writes the handlers it gets into a journal ("ok" / "ok:ARG" / "fail").
struct Caller : engine::Component {
    explicit Caller(std::vector<std::string>* journal) : mp_Journal(journal) {}
    void cmd_OK(const std::string& arg) { mp_Journal->push_back(arg.empty() ? "ok" : "ok:" + arg); }
    void cmd_Fail() { mp_Journal->push_back("fail"); }
    void cmd_Exit() { mp_Journal->push_back("exit"); }
    const engine::CommandMap* commands() const override {
        static const engine::CommandMap map = engine::CommandMap::of<Caller>({
            {"cmd_OK", &Caller::cmd_OK},
            {"cmd_Fail", &Caller::cmd_Fail},
            {"cmd_Exit", &Caller::cmd_Exit},
        });
        return &map;
    }
    std::vector<std::string>* mp_Journal;
};

// An answer handler of our own beside the manager's: what reaches an answer handler, as it came.
struct AnswerTap : engine::Component {
    std::vector<std::string> answers;
    void recv_Tap(const std::string& text) { answers.push_back(text); }
    const engine::CommandMap* commands() const override {
        static const engine::CommandMap map = engine::CommandMap::of<AnswerTap>({{"recv_Tap", &AnswerTap::recv_Tap}});
        return &map;
    }
};

// A server in the test process whose answers the test writes: it keeps every request's form field
// (unwrapped when it can be) and answers with the raw body the script gives for that page.
class ScriptedServer {
public:
    struct Request {
        std::string page, body;
    };
    // page, unwrapped request JSON (or the GET query) -> the raw body to send back.
    std::function<std::string(const std::string&, const std::string&)> script;
    int delayMs = 0;

    ScriptedServer() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            const std::string page = req.path.substr(req.path.rfind('/') + 1);
            std::string text;
            if (req.method == "POST") {
                const std::string field = req.has_param("data") ? req.get_param_value("data") : "";
                text = WireFormat::unwrap(field).value_or("<not wrapped>");
            } else {
                text = req.target.substr(req.target.find('?') == std::string::npos ? req.target.size() : req.target.find('?') + 1);
            }
            {
                std::lock_guard lock(m_Mutex);
                mlst_Requests.push_back({page, text});
            }
            res.set_content(script ? script(page, text) : "", "text/plain");
        };
        m_Http.set_keep_alive_max_count(1);  // no connection outlives its answer: stopping is quick
        m_Http.Post(R"(/.*)", handle);
        m_Http.Get(R"(/.*)", handle);
        mn_Port = m_Http.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Http.listen_after_bind(); });
        while (!m_Http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        m_Http.stop();
        m_Thread.join();
    }
    std::string root() const { return "http://127.0.0.1:" + std::to_string(mn_Port) + "/"; }
    std::vector<Request> requests() {
        std::lock_guard lock(m_Mutex);
        return mlst_Requests;
    }
    static std::string wrapped(const nlohmann::ordered_json& answer) { return WireFormat::wrap(answer.dump()); }

private:
    httplib::Server m_Http;
    int mn_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::vector<Request> mlst_Requests;
};

// The screens' loading cover without the screens, while it lives: whether it is up.
struct StandInCover : LoadingCover {
    StandInCover() { LoadingCover::set(this); }
    ~StandInCover() override {
        if (LoadingCover::get() == this) LoadingCover::set(nullptr);
    }
    void setLoading(bool on) override { up = on; }
    bool up = false;
};

// A world with the network manager, stand-ins for the scene's popup and loading cover, a caller and a
// fresh player state.
// The HTTP client waits for each answer inside the frame's poll, so an answer arrives in the frame its
// request went out.
class NetTest : public EngineTest {
protected:
    NetTest() {
        engine::Settings::useFolder(home.path());
        engine::Localization::instance().setLanguage("ko");
        engine::Http::setWaitInPoll(true);
        engine::Http::setTimeout(5);
        engine::GameService::instance().reset();
        SocialManager::getInstance().reset();
        GameData::getInstance() = GameData();
        CannonManager::getInstance().load();
        net = NetworkManager::ensure(world);
        tap = net->gameObject()->addComponent<AnswerTap>();

        caller = world.create("SceneLobby");
        caller->addComponent<Caller>(&journal);
        // Signed in, with a push id: what the lobby has done before it logs in.
        SocialManager::getInstance().ready_PushNotification(nullptr, "", "");
        SocialManager::getInstance().login(nullptr, "", "");
    }
    ~NetTest() override { engine::Http::setWaitInPoll(false); }

    bool retryShown() const { return popup.isPinnedFor(net->gameObject()); }
    // Frames until the main channel is idle (each answer comes within its frame; a few frames suffice).
    void settle(int maxFrames = 30) {
        for (int i = 0; i < maxFrames && (net->isBusy() && !net->mbln_NetworkError); ++i) frames(1);
        frames(1);
    }
    // A new platform account on a fresh device: logged in, named `name` and logged in again, as the lobby
    // does for a first start.
    void registerNewPlayer(const std::string& name) {
        engine::GameService::forgetPlayer();
        GameData::getInstance() = GameData();
        net->send_Login(caller, "cmd_OK", "cmd_Fail");
        settle();
        net->send_NicknameRegist(name, caller, "cmd_OK", "cmd_Fail");
        settle();
        net->send_Login(caller, "cmd_OK", "cmd_Fail");
        settle();
        EXPECT_EQ(journal, (std::vector<std::string>{"ok", "ok", "ok"}));
        journal.clear();
    }
    nlohmann::ordered_json sentJson() const { return nlohmann::ordered_json::parse(net->mp_WorkItem.mstr_Data); }

    TempDir home;
    NetworkManager* net = nullptr;
    AnswerTap* tap = nullptr;
    StandInPopups popup;
    StandInCover cover;
    engine::GameObject* caller = nullptr;
};
