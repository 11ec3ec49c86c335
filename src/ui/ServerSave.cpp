/*
 * Sends a save through the installed sender if there is one, otherwise through the scene's
 * NetworkManager; with neither, the call does nothing.
 */
#include "ui/ServerSave.h"

#include "net/NetworkManager.h"

namespace {
// Empty until set; setting an empty function brings the network route back.
std::function<void(const SaveRequest&)> gSender;
}

void setSaveSender(std::function<void(const SaveRequest&)> sender) { gSender = std::move(sender); }

void sendSave(const std::string& fields, engine::GameObject* receiver, const std::string& success,
              const std::string& fail, const std::string& log) {
    if (gSender) return gSender({fields, receiver, success, fail, log});
    if (NetworkManager* network = NetworkManager::getInstance()) network->cmd_SendData(fields, receiver, success, fail, log);
}
