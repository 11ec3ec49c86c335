#pragma once
#include <string>

#include "battle/GameOverScreen.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

// The normal mode's game-over screen: continue on the same field for a gem or after a video, restart the
// field, or upgrade first. With the automatic continue switched on a gem is spent by itself after 5 s;
// without it the field restarts by itself after 30 s. Both countdowns run on real time and stop while
// another screen lies over this one.
class UI_GameOver : public engine::Component, public GameOverScreen {
public:
    static constexpr float kAutoStartTime = 5;
    static constexpr float kAutoRestartTime = 30;

    engine::GameObject* mp_AutoStartCheck = nullptr;
    engine::GameObject* mp_AutoStartObject = nullptr;
    engine::UILabel* mp_AutoStartLabel = nullptr;
    engine::UILabel* mp_AutoRestartLabel = nullptr;
    float mf_AutoStartRemain = 0;
    float mf_AutoRestartRemain = 0;
    // A gem continue is with the server: its answer, not a second press or a countdown, decides.
    bool mbln_ContinueSent = false;

    // GameOverScreen: init, then shown.
    void open() override;
    void init();
    void cmd_AutoStart_On();
    void cmd_AutoStart_Off();
    void cmd_AutoStart_Refresh();
    void cmd_AutoStart();
    void cmd_Restart();
    void cmd_Upgrade();
    void cmd_Continue_Ad();
    void cmd_Continue_Ad_Success();
    void cmd_Continue_Ad_Fail();
    void cmd_Continue_Cash();
    void cmd_Continue_Cash_Success();
    void cmd_Continue_Cash_Fail();

    // The panel starts inactive: it registers as the battle's game-over screen when it is made.
    UI_GameOver() { GameOverScreen::set(this); }
    ~UI_GameOver() override {
        if (GameOverScreen::get() == this) GameOverScreen::set(nullptr);
    }
    void update() override;
    const engine::CommandMap* commands() const override;

    static constexpr const char* kName = "UI_GameOver";

private:
    // A fresh base on the field as it stands; the run goes on.
    void continueRun();
    void hide();
};

// The log line of a restart, filled with the player's state: `kind` is "재시작:보석", "재시작:광고" or "재시작:일반".
std::string restartLog(const std::string& kind);
