#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

// A component that reacts to the pointer on the widget of its object. The UI root sends the notices; points
// are canvas points.
class UIBehaviour : public Component {
public:
    virtual void onUIPress(bool pressed) {}
    virtual void onUIClick() {}
    // Drags go to the pressed object when one of its behaviours wants them, else to the nearest one above.
    virtual bool wantsDrag() const { return false; }
    virtual void onUIDragStart(Vec2 point) {}
    virtual void onUIDrag(Vec2 delta, Vec2 point) {}
    virtual void onUIDragEnd(Vec2 point) {}
};

}  // namespace engine
