#pragma once

namespace engine {
class GameObject;
}
class UI_GameMode;

// The planet's screens in the game's look: the planet screen "UI_Stars" and the planet's summary on the
// mode screen.
class StarsUIBuilder {
public:
    // The panel "UI_Stars" under `layer`, hidden.
    static engine::GameObject* build(engine::GameObject* layer);
    // The summary strip at the foot of the mode screen's window: picture, stage, fullness; a click opens
    // the planet screen.
    static void addModeSummary(engine::GameObject* window, engine::GameObject* panel, UI_GameMode* mode);
};
