/*
 * Answers sign-in and push requests inside the process, with no network: connect() sets the state
 * and raises its event before it returns, and playerId() gives an id only while connected. Missing
 * ids are made at random and stored. The player id is kept twice, in a file and in the settings,
 * and each lookup brings the two copies into line.
 */
#include "engine/platform/GameService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/FileStore.h"
#include "engine/Settings.h"
#include "engine/platform/Device.h"

namespace engine {

namespace {
constexpr int kRefusedCode = 13;  // what the desktop profile reports for a refused sign-in
constexpr size_t kPlayerIdLength = 16;

// An id as made here, or one set by hand in the settings: printable, within the server's limit.
bool validId(const std::string& id) {
    // The unsigned char matters: isgraph is undefined for negative values, which a plain char may
    // hold. A space fails as well.
    return !id.empty() && id.size() <= 128 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isgraph(c) != 0; });
}
}  // namespace

GameService& GameService::instance() {
    static GameService service;
    return service;
}

std::string GameService::storedPlayerId() {
    Settings& settings = Settings::instance();
    const std::filesystem::path file = settings.folder() / kPlayerIdFile;
    std::string stored;
    if (std::ifstream in(file); in) std::getline(in, stored);
    // With "abc" in the file and "xyz" in the settings, "abc" is returned and the settings are
    // rewritten; with no file, "xyz" goes into a new one.
    std::string id = validId(stored) ? stored : settings.getString(kPlayerIdKey);
    if (!validId(id)) id = Device::randomHex(kPlayerIdLength);
    if (stored != id) FileStore::writeWhole(file, id + "\n");
    if (settings.getString(kPlayerIdKey) != id) {
        settings.setString(kPlayerIdKey, id);
        settings.save();
    }
    return id;
}

void GameService::forgetPlayer() {
    std::error_code ec;
    // Both copies have to go, since storedPlayerId() would restore either one from the other.
    std::filesystem::remove(Settings::instance().folder() / kPlayerIdFile, ec);
    Settings::instance().deleteKey(kPlayerIdKey);
}

std::string GameService::storedId(const char* key, size_t length) {
    Settings& settings = Settings::instance();
    std::string id = settings.getString(key);
    if (id.empty()) {
        id = Device::randomHex(length);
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
    storedPlayerId();
    // Set before the event, so a handler can already read playerId().
    m_State = STATE_CONNECTED;
    mn_LastResult = 0;
    if (onConnected) onConnected();
}

void GameService::disconnect() { dropConnection(); }

void GameService::dropConnection() {
    if (m_State != STATE_CONNECTED && m_State != STATE_CONNECTING) return;
    m_State = STATE_DISCONNECTED;
    if (onDisconnected) onDisconnected();
}

std::string GameService::playerId() const {
    return m_State == STATE_CONNECTED ? storedPlayerId() : std::string();
}

void GameService::requestPushId(const std::function<void(bool, const std::string&)>& answer) {
    // Checked before the refusal, so a held request is accepted or refused by the setting at its
    // release.
    if (mbln_HoldPush) {
        m_HeldPush = answer;
        return;
    }
    if (mbln_RefusePush) answer(false, "");
    else answer(true, storedId(kPushIdKey, 32));
}

void GameService::releasePush() {
    mbln_HoldPush = false;
    if (auto answer = std::move(m_HeldPush)) {
        // A moved-from std::function has no defined content, so it is emptied before the answer
        // runs.
        m_HeldPush = nullptr;
        requestPushId(answer);
    }
}

void GameService::reset() {
    m_State = STATE_UNDEFINED;
    mn_LastResult = 0;
    mbln_RefuseSignIn = mbln_RefusePush = mbln_HoldPush = false;
    m_HeldPush = nullptr;
    onConnected = nullptr;
    onDisconnected = nullptr;
}

}  // namespace engine
