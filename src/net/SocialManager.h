#pragma once
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"

enum PUSHSTATE : int { PUSHSTATE_NONE = 0, PUSHSTATE_REQUEST = 1, PUSHSTATE_READY = 2, PUSHSTATE_FAIL = 3 };

// The platform's sign-in and push id behind named-command callbacks, and the identity values that the
// server requests carry. The desktop takes the phone flow: its game service is a local profile.
class SocialManager {
public:
    static SocialManager& getInstance();
    SocialManager();

    std::optional<std::string> mstr_PushID;  // the device's push id, "NOID" after a refusal, none before
    engine::Handle<engine::GameObject> mp_ReceiveObject;
    std::string mstr_ReceiveSuccess, mstr_ReceiveFail;
    PUSHSTATE mn_PushState = PUSHSTATE_NONE;

    void ready_PushNotification(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    void login(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    void logout();
    bool isLogin() const;
    bool isWorking() const;
    int getState() const;
    std::string getUserID() const;
    std::string getUserName() const;
    std::string getPushID() const { return mstr_PushID.value_or(""); }
    // The platform's name as the server knows it.
    static std::string getPlatform() { return "PC"; }

    void OnPlayerConnected();
    void OnPlayerDisconnected();
    void OnPushIdLoaded(bool success, const std::string& id);

    // Tests: back to the state of a fresh start (events subscribed again).
    void reset();

private:
    void store(engine::GameObject* receiver, const std::string& success, const std::string& fail);
    void run(const std::string& handler) const;
};
