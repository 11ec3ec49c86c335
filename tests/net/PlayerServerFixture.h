#pragma once
// A player signed up and logged in on a real karbel-server process over its own SQLite file, with a
// clock file the test steps and the store answering yes.
#include <fstream>
#include <memory>

#include "NetFixture.h"
#include "ServerProcess.h"
#include "engine/Application.h"
#include "engine/platform/Store.h"

class BattleServerTest : public NetTest {
protected:
    BattleServerTest() {
        const std::string clock = (home.path() / "clock").string();
        std::ofstream(clock) << 1767225600 << "\n";
        server = std::make_unique<ServerProcess>(dbUrl(), clock);
        NetworkManager::useServer("http://127.0.0.1:" + std::to_string(server->port()) + "/");
        engine::Store::instance().reset();
        engine::Store::instance().setAnswer(engine::Store::Answer::CONFIRM);
        engine::Application::reset();
        registerNewPlayer("상점손님");
    }
    ~BattleServerTest() override {
        engine::Store::instance().reset();
        engine::Application::reset();
        engine::Http::closeConnections();
    }
    // The game started again on another device, or after its local save was lost: what the server holds.
    void restartFromServer() {
        GameData::getInstance() = GameData();
        CannonManager::getInstance().load();
        net->send_Login(caller, "cmd_OK", "cmd_Fail");
        settle();
        net->cmd_Synchronize("로그인", caller, "cmd_OK", "cmd_Fail");
        settle();
    }
    std::string dbUrl() const { return "sqlite:" + (home.path() / "server.db").string(); }
    std::unique_ptr<ServerProcess> server;
};
