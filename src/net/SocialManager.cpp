/*
 * Runs login and push-id requests against the game service and answers them by sending a named
 * command to a receiver object. login and ready_PushNotification record the receiver and its two
 * handler names through store; the service's events then choose one of the names and pass it to
 * run. The record is shared, so a newer request replaces the receiver and handlers of an earlier
 * one still waiting.
 */
#include "net/SocialManager.h"

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/platform/GameService.h"

SocialManager& SocialManager::getInstance() {
    static SocialManager instance;
    return instance;
}

SocialManager::SocialManager() { reset(); }

void SocialManager::reset() {
    mstr_PushID.reset();
    mp_ReceiveObject = {};
    mstr_ReceiveSuccess.clear();
    mstr_ReceiveFail.clear();
    mn_PushState = PUSHSTATE_NONE;
    engine::GameService& service = engine::GameService::instance();
    // Assigning replaces the earlier callback, so another reset does not make one event answer
    // twice.
    service.onConnected = [this] { OnPlayerConnected(); };
    service.onDisconnected = [this] { OnPlayerDisconnected(); };
}

void SocialManager::store(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    mp_ReceiveObject = engine::Handle<engine::GameObject>::of(receiver);
    mstr_ReceiveSuccess = success;
    mstr_ReceiveFail = fail;
}

void SocialManager::run(const std::string& handler) const {
    // The handle is resolved at the moment of sending; a null receiver or an empty handler name
    // means no command.
    if (engine::GameObject* receiver = mp_ReceiveObject.get(); receiver && !handler.empty())
        engine::sendCommand(receiver, handler);
}

void SocialManager::ready_PushNotification(engine::GameObject* receiver, const std::string& success,
                                           const std::string& fail) {
    store(receiver, success, fail);
    if (mn_PushState == PUSHSTATE_READY) {
        run(mstr_ReceiveSuccess);
        return;
    }
    // Set before the request goes out, so that an answer arriving inside the call is not
    // overwritten by REQUEST.
    mn_PushState = PUSHSTATE_REQUEST;
    engine::GameService::instance().requestPushId([this](bool ok, const std::string& id) { OnPushIdLoaded(ok, id); });
}

void SocialManager::login(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    store(receiver, success, fail);
    engine::GameService::instance().connect();
}

void SocialManager::logout() { engine::GameService::instance().disconnect(); }

bool SocialManager::isLogin() const { return engine::GameService::instance().state() == engine::GameService::STATE_CONNECTED; }

bool SocialManager::isWorking() const {
    return engine::GameService::instance().state() == engine::GameService::STATE_CONNECTING || mn_PushState == PUSHSTATE_REQUEST;
}

int SocialManager::getState() const { return engine::GameService::instance().state(); }

std::string SocialManager::getUserID() const { return engine::GameService::instance().playerId(); }

std::string SocialManager::getUserName() const { return GameData::getInstance().mstr_Name; }

void SocialManager::OnPlayerConnected() {
    if (mp_ReceiveObject.get()) run(mstr_ReceiveSuccess);
}

void SocialManager::OnPlayerDisconnected() {
    // The record outlives the login it was made for, so a disconnect long after a success still
    // runs the fail handler.
    if (mp_ReceiveObject.get()) run(mstr_ReceiveFail);
}

void SocialManager::OnPushIdLoaded(bool success, const std::string& id) {
    if (success) {
        mstr_PushID = id;
        mn_PushState = PUSHSTATE_READY;
        run(mstr_ReceiveSuccess);
    } else {
        mstr_PushID = "NOID";
        mn_PushState = PUSHSTATE_FAIL;
        run(mstr_ReceiveFail);
    }
}
