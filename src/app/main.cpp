#include <iostream>
#include <string>

#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "engine/MainLoop.h"
#include "engine/SceneManager.h"
#include "ui/SceneTitle.h"
#include "ui/UI_Tutorial.h"

int main(int argc, char** argv) {
    engine::MainLoopOptions options;
    std::string message;
    bool wantsHelp = false;
    if (!engine::MainLoop::parseOptions(argc, argv, options, message, wantsHelp)) {
        (wantsHelp ? std::cout : std::cerr) << message << (message.ends_with('\n') ? "" : "\n");
        return wantsHelp ? 0 : 2;
    }
    UI_Tutorial::setReader(!options.headless && engine::MainLoop::displayAvailable());
    // The player's state is read once, before any scene: the title stands in for the lobby.
    GameData::getInstance().load();
    engine::SceneManager::add("SceneTitle", SceneTitle::build);
    engine::SceneManager::add("SceneGame", BattleScene::build);
    // Until the lobby signs in and synchronises, the battle plays on the local save.
    GameData::getInstance().load();
    return engine::MainLoop::run(options, "SceneTitle", std::cout);
}
