#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>

#include "shared/Log.h"
#include "engine/window/Input.h"
#include "engine/window/Screen.h"

namespace engine {

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logWarn(std::string("window: no display (") + SDL_GetError() + ")");
        return nullptr;
    }
    // Smooth scaling of the shapes and texts when the window is not the screen's size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

    // The portrait screen at its own size, shrunk to fit a smaller display.
    int w = Screen::width(), h = Screen::height();
    SDL_Rect usable;
    if (width > 0 && height > 0) {
        w = width, h = height;
    } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h + 40) {
        const float fit = static_cast<float>(usable.h - 40) / h;
        w = std::max(1, static_cast<int>(w * fit));
        h = std::max(1, static_cast<int>(h * fit));
    }
    std::unique_ptr<Window> window(new Window());
    window->mp_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
    return window;
}

Window::~Window() {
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
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE) Input::pressBackspace();
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::pressEnter();
                if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) events.counterToggled = !events.counterToggled;
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    Input::releaseBackKey();
                break;
            case SDL_WINDOWEVENT:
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
    return events;
}

}  // namespace engine
