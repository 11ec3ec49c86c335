/*
 * Routes a save push to the first target present: the sender set by setSaveSender, then the
 * scene's NetworkManager, else straight to the receiver's success command. savePending uses the
 * manager's pending path only when no sender overrides it.
 */
#include "net/ServerSave.h"

#include "data/GameData.h"
#include "engine/Commands.h"
#include "net/NetworkManager.h"

namespace {
std::function<void(const SaveRequest&)> gSender;
}

void setSaveSender(std::function<void(const SaveRequest&)> sender) { gSender = std::move(sender); }

void sendSave(const std::string& fields, engine::GameObject* receiver, const std::string& success,
              const std::string& fail, const std::string& log) {
    if (gSender) return gSender({fields, receiver, success, fail, log});
    if (NetworkManager* network = NetworkManager::getInstance())
        return network->cmd_SendData(fields, receiver, success, fail, log);
    // No transport in this scene: the game plays on the local save alone, which already holds the change.
    engine::sendCommand(receiver, success);
}

void savePending(const std::string& fields, engine::GameObject* receiver, const std::string& success,
                 const std::string& fail, const std::string& log) {
    NetworkManager* network = NetworkManager::getInstance();
    if (gSender || !network) {
        // Saving comes first because without a transport sendSave reports success at once, and the
        // change must already be stored by then.
        GameData::getInstance().save();
        return sendSave(fields, receiver, success, fail, log);
    }
    network->cmd_SendPending(fields, receiver, success, fail, log);
}
