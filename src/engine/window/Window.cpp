#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>

#include "shared/Log.h"
#include "engine/window/Input.h"
#include "engine/window/Screen.h"
#include "engine/window/Steering.h"

namespace engine {

namespace {

std::vector<WindowState::Rect> displays() {
    std::vector<WindowState::Rect> all;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) all.push_back({r.x, r.y, r.w, r.h});
    }
    return all;
}

float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
    return std::clamp(SDL_GameControllerGetAxis(pad, which) / 32767.f, -1.f, 1.f);
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logWarn(std::string("window: no display (") + SDL_GetError() + ")");
        return nullptr;
    }
    // Controllers are a bonus: without the subsystem the keyboard and mouse still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        logWarn(std::string("window: no game controllers (") + SDL_GetError() + ")");
    // Smooth scaling of the shapes and texts when the window is not the screen's size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

    std::unique_ptr<Window> window(new Window());
    window->m_State = WindowState::load();
    // The size asked for, else the one kept, else the portrait screen at its own size, shrunk to fit a
    // smaller display; the kept place when a display still shows it, else centred.
    int w = Screen::width(), h = Screen::height();
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable;
    // A size asked for on the command line is for this run: what it does to the window is not kept.
    window->mbln_KeepState = width <= 0 || height <= 0;
    if (!window->mbln_KeepState) {
        w = width, h = height;
    } else if (window->m_State.place) {
        w = window->m_State.place->width, h = window->m_State.place->height;
    } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h + 40) {
        const float fit = static_cast<float>(usable.h - 40) / h;
        w = std::max(1, static_cast<int>(w * fit));
        h = std::max(1, static_cast<int>(h * fit));
    }
    if (const auto kept = window->m_State.placeOn(displays())) x = kept->x, y = kept->y;
    window->mp_Window = SDL_CreateWindow(title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->mp_Window) {
        logWarn(std::string("window: cannot open (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    window->mp_Renderer = SDL_CreateRenderer(window->mp_Window, -1, SDL_RENDERER_ACCELERATED);
    if (!window->mp_Renderer)
        window->mp_Renderer = SDL_CreateRenderer(window->mp_Window, -1, SDL_RENDERER_SOFTWARE);
    if (!window->mp_Renderer) {
        logWarn(std::string("window: no renderer (") + SDL_GetError() + ")");
        return nullptr;
    }
    // Letterboxing at the screen's aspect; SDL also maps mouse events into these logical pixels.
    SDL_RenderSetLogicalSize(window->mp_Renderer, Screen::width(), Screen::height());
    // SDL starts with text input on; typing is only wanted while a text field asks for it.
    SDL_StopTextInput();
    if (window->m_State.fullscreen) SDL_SetWindowFullscreen(window->mp_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    window->keepPlace();
    return window;
}

void Window::toggleFullscreen() {
    m_State.fullscreen = !m_State.fullscreen;
    SDL_SetWindowFullscreen(mp_Window, m_State.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (mbln_KeepState) m_State.store();
}

// The windowed place only: leaving full screen goes back to it.
void Window::keepPlace() {
    if (!m_State.fullscreen && !(SDL_GetWindowFlags(mp_Window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
        WindowState::Rect r;
        SDL_GetWindowPosition(mp_Window, &r.x, &r.y);
        SDL_GetWindowSize(mp_Window, &r.width, &r.height);
        m_State.place = r;
    }
    if (mbln_KeepState) m_State.store();
}

// The keys steer unless a text field takes the typing; the first controller whose stick is out of its
// dead zone steers when no key does.
void Window::steer() const {
    Steering::Keys keys;
    if (!Input::textInputWanted()) {
        const Uint8* k = SDL_GetKeyboardState(nullptr);
        keys.up = k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_W];
        keys.down = k[SDL_SCANCODE_DOWN] || k[SDL_SCANCODE_S];
        keys.left = k[SDL_SCANCODE_LEFT] || k[SDL_SCANCODE_A];
        keys.right = k[SDL_SCANCODE_RIGHT] || k[SDL_SCANCODE_D];
    }
    Vec2 stick;
    for (SDL_GameController* pad : mlst_Controllers) {
        // SDL's y axis points down, the screen's up.
        stick = Steering::fromStick(axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -axis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        if (stick.x != 0 || stick.y != 0) break;
    }
    Input::steer(Steering::combine(Steering::fromKeys(keys), stick));
}

Window::~Window() {
    if (mp_Window) keepPlace();
    for (SDL_GameController* pad : mlst_Controllers) SDL_GameControllerClose(pad);
    if (mp_Renderer) SDL_DestroyRenderer(mp_Renderer);
    if (mp_Window) SDL_DestroyWindow(mp_Window);
    // The window is the last of SDL a run holds (the sound closed before it): let SDL free everything.
    SDL_Quit();
}

Window::Events Window::pumpEvents() {
    Events events;
    if (Input::textInputWanted() != mbln_TextInput) {
        mbln_TextInput = Input::textInputWanted();
        if (mbln_TextInput) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
            Input::compose("");
        }
    }
    const auto screenPoint = [](int x, int y) {
        return Vec2{static_cast<float>(x), static_cast<float>(Screen::height() - y)};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Input::pressPointer(screenPoint(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Input::releasePointer(screenPoint(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                Input::movePointer(screenPoint(e.motion.x, e.motion.y));
                break;
            case SDL_TEXTINPUT:
                Input::type(e.text.text);
                Input::compose("");
                break;
            case SDL_TEXTEDITING:
                Input::compose(e.edit.text);
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
                if ((key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) && !e.key.repeat) {
                    toggleFullscreen();
                    break;
                }
                if (key == SDLK_BACKSPACE) Input::pressBackspace();
                if (enter) Input::pressEnter();
                if (key == SDLK_F3 && !e.key.repeat) events.counterToggled = !events.counterToggled;
                break;
            }
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    Input::releaseBackKey();
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) mlst_Controllers.push_back(pad);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = mlst_Controllers.begin(); it != mlst_Controllers.end(); ++it) {
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                        SDL_GameControllerClose(*it);
                        mlst_Controllers.erase(it);
                        break;
                    }
                }
                break;
            case SDL_CONTROLLERBUTTONUP:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) Input::releaseBackKey();
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) Input::releasePauseKey();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keepPlace();
                // A desktop game is in the background while its window is minimised or not in focus.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    events.pauseChanged = true;
                    events.paused = e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                    e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
                }
                break;
            default:
                break;
        }
    }
    steer();
    return events;
}

}  // namespace engine
