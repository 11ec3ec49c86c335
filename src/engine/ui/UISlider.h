#pragma once
#include <vector>

#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class UISprite;

// A value from 0 to 1 shown by a filled foreground sprite. An interactive slider follows the pointer along
// the widget of its object.
class UISlider : public UIBehaviour {
public:
    std::vector<EventDelegate> onChange;

    float value() const { return mf_Value; }
    void setValue(float value);

    void setForeground(UISprite* foreground);
    void setInteractive(bool on) { mbln_Interactive = on; }

    void onUIPress(bool pressed) override;
    bool wantsDrag() const override { return mbln_Interactive; }
    void onUIDrag(Vec2 delta, Vec2 point) override;

private:
    void follow(Vec2 point);

    float mf_Value = 0;
    Handle<GameObject> mh_Foreground;
    bool mbln_Interactive = false;
};

}  // namespace engine
