#pragma once
#include <vector>

#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// A button on the widget of its object. A click runs its handlers in order; a pressed button darkens its
// widget. A disabled button (setIsEnabled(false)) shows grey and ignores the pointer.
class UIButton : public UIBehaviour {
public:
    std::vector<EventDelegate> onClick;

    void addOnClick(GameObject* target, std::string command);
    void addOnClick(GameObject* target, std::string command, std::string argument);
    void addOnClick(std::function<void()> function);

    // Runs the click handlers, as a click does (the back key presses buttons this way).
    void click();

    bool isEnabled() const { return mbln_Enabled; }
    void setIsEnabled(bool on);

    void onUIPress(bool pressed) override;
    void onUIClick() override;

protected:
    void onDisable() override;

private:
    void tint(bool pressed);

    bool mbln_Enabled = true;
    bool mbln_Tinted = false;
};

// Runs handlers when the pointer goes down on its widget and when it comes up (the battle's touch area).
class UIEventTrigger : public UIBehaviour {
public:
    std::vector<EventDelegate> onPress;
    std::vector<EventDelegate> onRelease;

    void onUIPress(bool pressed) override { executeAll(pressed ? onPress : onRelease); }
};

}  // namespace engine
