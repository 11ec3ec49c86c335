#pragma once
#include <functional>
#include <string>

namespace engine {

// The platform's game service (player sign-in) and push service (device push id), as the desktop
// provides them: a local profile that connects at once, with a player id and a push id made at random
// once and kept in the settings store, so the same machine is always the same player. Tests can make
// either service refuse, and drop the connection.
class GameService {
public:
    enum State { STATE_UNDEFINED = 0, STATE_CONNECTING = 1, STATE_CONNECTED = 2, STATE_DISCONNECTED = 3 };

    static GameService& instance();

    // Connects (or, when told to refuse, fails) at once and raises the matching event.
    void connect();
    void disconnect();
    State state() const { return m_State; }
    // The player id while connected, else "".
    std::string playerId() const;
    // The result code of the last connection attempt (0 on success).
    int lastResultCode() const { return mn_LastResult; }

    // Push service: asks for the device's push id; answers at once with (success, id).
    void requestPushId(const std::function<void(bool, const std::string&)>& answer);

    // Events of the game service.
    std::function<void()> onConnected;
    std::function<void()> onDisconnected;

    // Tests: refusals, a push id that answers only when released, a dropped connection, a fresh state.
    void setRefuseSignIn(bool refuse) { mbln_RefuseSignIn = refuse; }
    void setRefusePush(bool refuse) { mbln_RefusePush = refuse; }
    void setHoldPush(bool hold) { mbln_HoldPush = hold; }
    void releasePush();
    void dropConnection();
    void reset();

    static constexpr const char* kPlayerIdKey = "PLATFORM_PLAYER_ID";
    static constexpr const char* kPushIdKey = "PLATFORM_PUSH_ID";
    // The player id is the way back to the player's account on the server, so it also lives in a file of
    // its own in the data folder, apart from the settings it could be lost with; the file wins.
    static constexpr const char* kPlayerIdFile = "player-id";
    // Tests: the next sign-in is a new player of this machine.
    static void forgetPlayer();

private:
    // The stored id of that key, made on first use.
    static std::string storedId(const char* key, size_t length);
    static std::string storedPlayerId();

    State m_State = STATE_UNDEFINED;
    int mn_LastResult = 0;
    bool mbln_RefuseSignIn = false;
    bool mbln_RefusePush = false;
    bool mbln_HoldPush = false;
    std::function<void(bool, const std::string&)> m_HeldPush;
};

}  // namespace engine
