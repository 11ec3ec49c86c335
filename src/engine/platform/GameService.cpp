/*
 * Plays the sign-in and push services with a small state machine and ids kept in the settings.
 * connect ends in connected or disconnected before it returns, and each change sets the state
 * before raising its event, so a handler already reads the new one. Both ids come from storedId.
 */
#include "engine/platform/GameService.h"

#include "engine/Settings.h"
#include "engine/platform/Device.h"

namespace engine {

namespace {
constexpr int kRefusedCode = 13;  // what the desktop profile reports for a refused sign-in
}

GameService& GameService::instance() {
    static GameService service;
    return service;
}

std::string GameService::storedId(const char* key, size_t length) {
    Settings& settings = Settings::instance();
    std::string id = settings.getString(key);
    if (id.empty()) {
        id = Device::randomHex(length);
        // Saved at once, so the next run finds this id instead of making another.
        settings.setString(key, id);
        settings.save();
    }
    return id;
}

void GameService::connect() {
    if (mbln_RefuseSignIn) {
        m_State = STATE_DISCONNECTED;
        mn_LastResult = kRefusedCode;
        if (onDisconnected) onDisconnected();
        return;
    }
    // Called for its side effect: the player id exists in the settings before onConnected runs.
    storedId(kPlayerIdKey, 16);
    m_State = STATE_CONNECTED;
    mn_LastResult = 0;
    if (onConnected) onConnected();
}

void GameService::disconnect() { dropConnection(); }

void GameService::dropConnection() {
    // Dropping a connection that is not there raises no event, so a repeated call is harmless.
    if (m_State != STATE_CONNECTED && m_State != STATE_CONNECTING) return;
    m_State = STATE_DISCONNECTED;
    if (onDisconnected) onDisconnected();
}

std::string GameService::playerId() const {
    return m_State == STATE_CONNECTED ? storedId(kPlayerIdKey, 16) : std::string();
}

void GameService::requestPushId(const std::function<void(bool, const std::string&)>& answer) {
    if (mbln_RefusePush) answer(false, "");
    else answer(true, storedId(kPushIdKey, 32));
}

void GameService::reset() {
    m_State = STATE_UNDEFINED;
    mn_LastResult = 0;
    mbln_RefuseSignIn = mbln_RefusePush = false;
    onConnected = nullptr;
    onDisconnected = nullptr;
}

}  // namespace engine
