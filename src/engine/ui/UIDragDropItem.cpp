/*
 * Moves an object with the pointer and hands it to the nearest drop target at or above the surface
 * it is released on. The handlers may destroy the dropped object, so both classes hold it by
 * handle while they run.
 */
#include "engine/ui/UIDragDropItem.h"

#include "engine/GameObject.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace engine {

void UIDragDropItem::onDragDropStart(Vec2 point) {
    mbln_Dragging = true;
    mv_StartLocal = gameObject()->localPosition();
    // The offset from pointer to object is kept, so the object does not jump to centre itself on
    // the pointer.
    mv_Grab = gameObject()->position() - point;
}

void UIDragDropItem::onDragDropMove(Vec2, Vec2 point) { gameObject()->setPosition(point + mv_Grab); }

void UIDragDropItem::onUIDragEnd(Vec2 point) {
    mbln_Dragging = false;
    GameObject* surface = nullptr;
    if (UIRoot* root = UIRoot::current())
        if (Widget* w = root->raycast(point, gameObject())) surface = w->gameObject();
    onDragDropRelease(surface);
}

void UIDragDropItem::onDragDropRelease(GameObject* surface) {
    Handle<GameObject> self = Handle<GameObject>::of(gameObject());
    for (GameObject* o = surface; o; o = o->parent())
        if (UIDropTarget* target = o->getComponent<UIDropTarget>()) {
            target->drop(gameObject());
            break;
        }
    if (self.get() && mbln_RestorePosition) gameObject()->setLocalPosition(mv_StartLocal);
}

void UIDropTarget::drop(GameObject* dropped) {
    Handle<GameObject> keep = Handle<GameObject>::of(dropped);
    if (mfn_OnDrop) mfn_OnDrop(dropped);
    if (onDrop.empty()) return;
    // Runs over a copy, so a handler may change onDrop meanwhile.
    std::vector<EventDelegate> copy = onDrop;
    std::string name = keep.get() ? keep.get()->name() : std::string();
    for (EventDelegate& d : copy) {
        // An argument set beforehand wins over the dropped object's name.
        if (!d.function && !d.argument) d.argument = name;
        d.execute();
    }
}

}  // namespace engine
