#pragma once

#include <string>

namespace engine {
class GameObject;
}

enum POPUPTYPE { POPUPTYPE_OK = 0, POPUPTYPE_YESNO = 1, POPUPTYPE_ARTEFACT_OK = 2 };

// The scene's modal popup as the rooms under the screens ask for it: the battle, the transport and the
// managers. The popup manager answers; without one nothing is shown.
class Popups {
public:
    virtual ~Popups() = default;
    // Texts are shown as given: callers localise them.
    virtual void show(POPUPTYPE type, const std::string& header, const std::string& content, engine::GameObject* receiver,
                      const std::string& cmdYes, const std::string& cmdNo) = 0;
    // A popup that no later popup replaces.
    virtual void showPinned(POPUPTYPE type, const std::string& header, const std::string& content,
                            engine::GameObject* receiver, const std::string& cmdYes, const std::string& cmdNo) = 0;
    virtual bool isPinnedFor(const engine::GameObject* receiver) const = 0;
    virtual void cmd_AutoClose(int nTime) = 0;

    static Popups* get() { return sp_Current; }
    // Not owned; pass nullptr before it goes.
    static void set(Popups* popups) { sp_Current = popups; }

private:
    static inline Popups* sp_Current = nullptr;
};
