#pragma once
#include <functional>
#include <vector>

#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// A widget the pointer can pick up and drop. While dragged it follows the pointer; on release the widget
// under the pointer (the item itself left out) is the surface, and a drop target on it or above it receives
// the item. Subclasses add their own handling and end with this one's.
class UIDragDropItem : public UIBehaviour {
public:
    bool mbln_RestorePosition = true;  // return to where the drag began after the drop

    bool wantsDrag() const override { return true; }
    void onUIDragStart(Vec2 point) override { onDragDropStart(point); }
    void onUIDrag(Vec2 delta, Vec2 point) override { onDragDropMove(delta, point); }
    void onUIDragEnd(Vec2 point) override;

    bool dragging() const { return mbln_Dragging; }

protected:
    virtual void onDragDropStart(Vec2 point);
    virtual void onDragDropMove(Vec2 delta, Vec2 point);
    virtual void onDragDropRelease(GameObject* surface);

private:
    bool mbln_Dragging = false;
    Vec2 mv_StartLocal;
    Vec2 mv_Grab;
};

// Receives dropped items: runs its handlers with the dropped object, and each named command with the dropped
// object's name as the argument.
class UIDropTarget : public UIBehaviour {
public:
    std::vector<EventDelegate> onDrop;  // a command gets the dropped object's name
    std::function<void(GameObject* dropped)> mfn_OnDrop;

    void drop(GameObject* dropped);
};

}  // namespace engine
