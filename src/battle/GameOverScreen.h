#pragma once

// Where the battle sends the player when the base is lost in the normal mode: the screen prepares itself
// and opens. The scene's game-over screen registers itself; without one the run just ends there.
class GameOverScreen {
public:
    virtual ~GameOverScreen() = default;
    virtual void open() = 0;

    static GameOverScreen* get() { return sp_Current; }
    // The screen is not owned; pass nullptr before it goes.
    static void set(GameOverScreen* screen) { sp_Current = screen; }

private:
    static inline GameOverScreen* sp_Current = nullptr;
};
