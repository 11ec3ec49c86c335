#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/window/WindowState.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;

namespace engine {

// The desktop window: portrait, resizable, showing the Screen letterboxed at its aspect whatever the
// window's size. The mouse is the primary pointer and Esc is the back key; the arrow keys, WASD and a
// game controller's left stick steer, the controller's B is the back key and Start the pause key.
// F11 and Alt+Enter switch borderless full screen; size, place and full screen are kept for the next run.
class Window {
  public:
    // nullptr (with the reason logged) when there is no display to open a window on. Without a size the
    // window takes the one kept from the last run, else the screen's, shrunk to fit the display; with one
    // it keeps nothing of this run.
    static std::unique_ptr<Window> open(const std::string& title, int width = 0, int height = 0);
    ~Window();

    struct Events {
        bool quit = false;
        // Minimising the window sends the game to the background, restoring it brings it back.
        bool pauseChanged = false;
        bool paused = false;
        bool counterToggled = false;  // F3: the frame counter on or off
    };
    // Feeds Input with what happened since the last call.
    Events pumpEvents();

    SDL_Renderer* sdlRenderer() const { return mp_Renderer; }

  private:
    Window() = default;
    void toggleFullscreen();
    void keepPlace();
    void steer() const;

    SDL_Window* mp_Window = nullptr;
    SDL_Renderer* mp_Renderer = nullptr;
    bool mbln_TextInput = false;
    WindowState m_State;
    bool mbln_KeepState = true;
    std::vector<_SDL_GameController*> mlst_Controllers;
};

}  // namespace engine
