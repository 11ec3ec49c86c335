#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

// The player of a headless run in the lobby: it answers every popup with OK, agrees to the terms, skips
// the story, names a new base after the player's id, and starts the normal game from the mode screen.
class LobbyAutoPlay : public engine::Component {
public:
    void update() override;

    // The name a new player of this machine gets: "K" and six digits of its player id, then a digit that
    // moves on after a refusal (a name taken by someone else).
    static std::string generatedName(int attempt);

    // A balance run's round on the mode screen before the battle starts: called while the screen is up and
    // nothing else is under way, true while it keeps the screen (it may start a battle of its own).
    static inline std::function<bool()> sfn_BeforeStart;

private:
    int mn_Attempts = 0;
    int mn_Wait = 0;  // frames before the start button is pressed again
};
