#pragma once
// What the lobby's tests start from: a fresh player on this device and a real karbel-server on loopback whose
// clock is a file the test steps.
#include <fstream>
#include <memory>
#include <string>

#include "NetScreenFixture.h"
#include "ServerProcess.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"

class LobbyServerTest : public EngineTest {
protected:
    static constexpr int64_t kStart = 1767225600;  // 09:00 of a day in the server's zone

    LobbyServerTest() {
        engine::Settings::useFolder(home.path());
        engine::Localization::instance().setLanguage("ko");
        engine::Http::setWaitInPoll(true);
        engine::Application::reset();
        engine::GameService::instance().reset();
        SocialManager::getInstance().reset();
        GameData::getInstance() = GameData();
        CannonManager::getInstance().load();
        setClockHours(0);
        server = std::make_unique<ServerProcess>("sqlite:" + (home.path() / "server.db").string(), clockFile);
        NetworkManager::useServer("http://127.0.0.1:" + std::to_string(server->port()) + "/");
        engine::SceneManager::clear();
    }
    ~LobbyServerTest() override {
        engine::Http::closeConnections();
        engine::Http::setWaitInPoll(false);
        engine::SceneManager::clear();
    }

    void setClockHours(int64_t hours) { std::ofstream(clockFile) << kStart + hours * 3600 << "\n"; }

    TempDir home;
    const std::string clockFile = (home.path() / "clock").string();
    std::unique_ptr<ServerProcess> server;
};
