/*
 * Runs the UI below one object. Each update passes the pointer on as press, drag, release and
 * click notices, and gives typed text to the selected field. Hit testing and drawing both begin
 * with collect, which walks the tree into a list of widgets sorted back to front, with clips and
 * alpha chains kept as indices into side lists. Drawing goes through that list forwards and
 * raycast backwards, so the widget painted last is hit first. Objects are remembered between
 * frames by handle, since a handler may destroy them.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RendererUIPainter.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/window/Input.h"
#include "engine/window/Screen.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

UIRoot* gCurrent = nullptr;
constexpr float kDragThreshold = 8;  // canvas units a press moves before it becomes a drag

// An object counts as within itself, so ignoring a dragged item leaves out the item and everything
// below it.
bool isWithin(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

UIRoot* UIRoot::current() { return gCurrent; }

void UIRoot::awake() { gCurrent = this; }

void UIRoot::onEnable() {
    // The callback captures this root, so it must be removed in onDisable before the root goes
    // away.
    mn_Overlay = RenderSystem::addOverlay([this](Renderer& renderer) {
        // A run may draw a frame through a second backend too (a screenshot without a window).
        if (!mp_Painter || mp_PaintedWith != &renderer) {
            mp_PaintedWith = &renderer;
            // Labels measured with the font they are drawn in break and align where they are drawn.
            static const FontTextMeasurer fontMeasurer;
            // The measurer is static because labels keep using it after this call. With no font to
            // be had, the current measurer stays.
            if (Font::get(32, false)) setTextMeasurer(&fontMeasurer);
            mp_Painter = std::make_unique<RendererUIPainter>(renderer);
        }
        draw(*mp_Painter);
    });
}

void UIRoot::onDisable() {
    RenderSystem::removeOverlay(mn_Overlay);
    mn_Overlay = 0;
    mp_Painter.reset();
}

void UIRoot::update() {
    // Comes before the pointer, whose conversion to canvas units uses the new scale.
    setScreenSize(Screen::width(), Screen::height());
    Vec2 p = Input::pointerPosition();
    // A click shorter than a frame arrives as a press and a release together.
    if (Input::pointerDown() && Input::pointerUp()) {
        // The state opposite to the final one goes first. A quick tap ends not held and feeds
        // true, then false; a release followed by a new press ends held and feeds false, then
        // true.
        feedPointer(p, !Input::pointerHeld());
        feedPointer(p, Input::pointerHeld());
    } else {
        feedPointer(p, Input::pointerHeld());
    }
    if (!selectedInput()) {
        Input::setTextInputWanted(false);
        return;
    }
    Input::setTextInputWanted(true);
    if (!Input::textTyped().empty()) feedText(Input::textTyped());
    if (Input::compositionText() != mstr_Composition) {
        mstr_Composition = Input::compositionText();
        feedComposition(mstr_Composition);
    }
    if (Input::backspacePressed()) feedBackspace();
    if (Input::enterPressed()) feedSubmit();
}

void UIRoot::onDestroy() {
    // Another root may have become current since; it must stay so.
    if (gCurrent == this) gCurrent = nullptr;
}

// Depth first, parents before children. The panel depth, clip and alpha link are passed by value,
// so what one branch changes does not reach its siblings. An inactive object leaves out its whole
// subtree.
void UIRoot::collectFrom(GameObject* object, int panelDepth, int clip, int up) {
    if (!object->activeSelf()) return;
    const auto* panel = object->mayHave(ROLE_PANEL) ? static_cast<const UIPanel*>(object->firstWithRole(ROLE_PANEL))
                                                    : nullptr;
    if (panel && panel->enabled()) {
        // The nearest enabled panel replaces the depth from above; depths are not added up.
        panelDepth = panel->depth();
        if (panel->clipping()) {
            UIRect r = boundsOf(panel->worldCorners());
            // A nested clip can only shrink the one around it. It is kept by index, as the list
            // may move in memory while it grows.
            if (clip >= 0) r = r.intersect(mlst_Clips[static_cast<size_t>(clip)]);
            mlst_Clips.push_back(r);
            clip = static_cast<int>(mlst_Clips.size()) - 1;
        }
    }
    // The first widget of an object, on or off, is the one whose alpha fades what is below it.
    auto* w = object->mayHave(ROLE_WIDGET) ? static_cast<Widget*>(object->firstWithRole(ROLE_WIDGET)) : nullptr;
    // The entry takes `up` before this widget's own link is added, so its alpha is not multiplied
    // in twice. The order number equals the entry's index in the list, which sortEntries relies
    // on.
    if (w && w->enabled()) mlst_Entries.push_back({w, panelDepth, w->depth(), mn_Order++, clip, up});
    if (w) {
        mlst_Ups.push_back({w, up});
        up = static_cast<int>(mlst_Ups.size()) - 1;
    }
    for (GameObject* child : object->children()) collectFrom(child, panelDepth, clip, up);
}

void UIRoot::collect() {
    mlst_Entries.clear();
    mlst_Clips.clear();
    mlst_Ups.clear();
    mn_Order = 0;
    // Widgets above the root fade it too: chained from the top down, so each link leads to the next above.
    mlst_Above.clear();
    for (const GameObject* o = gameObject()->parent(); o; o = o->parent()) mlst_Above.push_back(o);
    // -1 ends a chain of links.
    int up = -1;
    for (auto it = mlst_Above.rbegin(); it != mlst_Above.rend(); ++it)
        if (const auto* w = static_cast<const Widget*>((*it)->firstWithRole(ROLE_WIDGET))) {
            mlst_Ups.push_back({w, up});
            up = static_cast<int>(mlst_Ups.size()) - 1;
        }
    collectFrom(gameObject(), 0, -1, up);
    sortEntries();
}

void UIRoot::sortEntries() {
    // The drawing order follows from the depths in tree order alone (tree order breaks every tie): while
    // they are the ones of the last sort, so is the order, and it is taken again without sorting.
    const bool same = std::equal(mlst_Entries.begin(), mlst_Entries.end(), mlst_SortedKeys.begin(),
                                 mlst_SortedKeys.end(), [](const Entry& e, const SortKey& k) {
                                     return e.panelDepth == k.panelDepth && e.depth == k.depth;
                                 });
    if (!same) {
        mlst_SortedKeys.clear();
        mlst_SortedOrder.clear();
        for (const Entry& e : mlst_Entries) {
            mlst_SortedKeys.push_back({e.panelDepth, e.depth});
            mlst_SortedOrder.push_back(e.order);
        }
        // Sorts indices while the entries stay in tree order. Entries of one panel with depths 5,
        // 1, 5 give the order 1, 0, 2.
        std::sort(mlst_SortedOrder.begin(), mlst_SortedOrder.end(), [this](int i, int j) {
            const Entry& a = mlst_Entries[static_cast<size_t>(i)];
            const Entry& b = mlst_Entries[static_cast<size_t>(j)];
            if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
            if (a.depth != b.depth) return a.depth < b.depth;
            return a.order < b.order;
        });
    }
    mlst_Sorted.clear();
    for (int i : mlst_SortedOrder) mlst_Sorted.push_back(mlst_Entries[static_cast<size_t>(i)]);
    // Swapping leaves the old storage in mlst_Sorted for the next frame.
    mlst_Entries.swap(mlst_Sorted);
}

bool UIRoot::takesPointer(GameObject* object) {
    // A scratch list shared by all calls, which spares an allocation for each widget tested.
    mlst_Behaviours.clear();
    object->getComponents<UIBehaviour>(mlst_Behaviours);
    return std::any_of(mlst_Behaviours.begin(), mlst_Behaviours.end(),
                       [](const UIBehaviour* b) { return b->enabled(); });
}

Widget* UIRoot::raycast(Vec2 point, const GameObject* ignore) {
    // Collected afresh, since handlers may have changed the tree since the last frame. This
    // replaces the entry, clip and link lists, so no caller may be walking them.
    collect();
    for (auto it = mlst_Entries.rbegin(); it != mlst_Entries.rend(); ++it) {
        GameObject* o = it->widget->gameObject();
        if (ignore && isWithin(o, ignore)) continue;
        // A widget that is no hit target and has no enabled behaviour lets the pointer through to
        // what lies behind it.
        if (!it->widget->hitTarget() && !takesPointer(o)) continue;
        if (it->clip >= 0 && !mlst_Clips[static_cast<size_t>(it->clip)].contains(point)) continue;
        if (pointInQuad(it->widget->worldCorners(), point)) return it->widget;
    }
    return nullptr;
}

template <class F>
void UIRoot::notify(GameObject* object, F&& f) {
    if (!object) return;
    // A list of its own rather than mlst_Behaviours: a handler may call raycast, as a dropped item
    // does, and that refills the shared one.
    std::vector<UIBehaviour*> behaviours;
    object->getComponents<UIBehaviour>(behaviours);
    Handle<GameObject> alive = Handle<GameObject>::of(object);
    for (UIBehaviour* b : behaviours) {
        if (!alive.get()) return;  // a handler destroyed the object
        if (b->enabled()) f(*b);
    }
}

GameObject* UIRoot::dragReceiver(GameObject* pressed) {
    for (GameObject* o = pressed; o; o = o->parent()) {
        std::vector<UIBehaviour*> behaviours;
        o->getComponents<UIBehaviour>(behaviours);
        for (const UIBehaviour* b : behaviours)
            if (b->enabled() && b->wantsDrag()) return o;
    }
    return nullptr;
}

// Compares `held` with the state of the last call: newly held is a press, still held may become or
// continue a drag, and newly let go is a release. With nothing held before or now, only the
// pointer position is updated.
void UIRoot::feedPointer(Vec2 screen, bool held) {
    Vec2 point = m_Canvas.screenToCanvas(screen);
    Vec2 previous = mv_Pointer;
    mv_Pointer = point;
    if (held && !mbln_Held) {
        mbln_Held = true;
        mbln_Dragging = false;
        mv_PressPoint = point;
        Widget* hit = raycast(point);
        GameObject* pressed = hit ? hit->gameObject() : nullptr;
        mh_Pressed = Handle<GameObject>::of(pressed);
        UIInput* input = pressed ? pressed->getComponent<UIInput>() : nullptr;
        // A press on anything but a text field gives a null input here, which deselects the
        // current field.
        if (input != selectedInput()) select(input);
        notify(pressed, [](UIBehaviour& b) { b.onUIPress(true); });
    } else if (held) {
        GameObject* pressed = mh_Pressed.get();
        if (!pressed) return;
        if (!mbln_Dragging && distance(point, mv_PressPoint) > kDragThreshold) {
            GameObject* receiver = dragReceiver(pressed);
            // With no receiver the press stays a press, however far it moves, and can still end as
            // a click.
            if (!receiver) return;
            mbln_Dragging = true;
            mh_Dragged = Handle<GameObject>::of(receiver);
            notify(receiver, [&](UIBehaviour& b) { b.onUIDragStart(mv_PressPoint); });
            // The first delta counts from the press point, so the distance spent on the threshold
            // is not lost: pressed at x = 0 and now at 10, the receiver gets a start at 0 and a
            // delta of 10.
            previous = mv_PressPoint;
        }
        if (mbln_Dragging)
            notify(mh_Dragged.get(), [&](UIBehaviour& b) { b.onUIDrag(point - previous, point); });
    } else if (mbln_Held) {
        mbln_Held = false;
        GameObject* pressed = mh_Pressed.get();
        // The press state is cleared before the notices go out, so handlers do not find it still
        // set.
        mh_Pressed.reset();
        notify(pressed, [](UIBehaviour& b) { b.onUIPress(false); });
        // A press that became a drag ends as a drag and gives no click.
        if (mbln_Dragging) {
            mbln_Dragging = false;
            notify(mh_Dragged.get(), [&](UIBehaviour& b) { b.onUIDragEnd(point); });
            mh_Dragged.reset();
        } else if (pressed) {
            Widget* hit = raycast(point);
            // A click needs the release to hit the same object as the press; sliding off a button
            // before letting go cancels it.
            if (hit && hit->gameObject() == pressed) notify(pressed, [](UIBehaviour& b) { b.onUIClick(); });
        }
    }
}

UIInput* UIRoot::selectedInput() const {
    GameObject* o = mh_Selected.get();
    return o ? o->getComponent<UIInput>() : nullptr;
}

void UIRoot::select(UIInput* input) {
    UIInput* old = selectedInput();
    if (old == input) return;
    // The new selection is stored before the callbacks, so selectedInput already gives the new
    // field inside them.
    mh_Selected = Handle<GameObject>::of(input ? input->gameObject() : nullptr);
    if (old) old->onDeselect();
    if (input) input->onSelect();
}

void UIRoot::feedText(std::string_view utf8) {
    // Text arriving with no field selected is dropped.
    if (UIInput* input = selectedInput()) input->insert(utf8);
}

void UIRoot::feedComposition(std::string_view utf8) {
    if (UIInput* input = selectedInput()) input->setComposition(utf8);
}

void UIRoot::feedBackspace() {
    if (UIInput* input = selectedInput()) input->backspace();
}

void UIRoot::feedSubmit() {
    if (UIInput* input = selectedInput()) input->submit();
}

void UIRoot::draw(UIPainter& painter) {
    collect();
    painter.begin(m_Canvas);
    for (const Entry& e : mlst_Entries) {
        // Pointers into mlst_Clips hold here because collecting is finished and the list no longer
        // grows.
        const UIRect* clip = e.clip >= 0 ? &mlst_Clips[static_cast<size_t>(e.clip)] : nullptr;
        // Nested clips that do not overlap leave nothing to show.
        if (clip && clip->empty()) continue;
        // Widget::finalAlpha, with the widgets above found once while collecting.
        float alpha = e.widget->alpha();
        for (int up = e.up; up >= 0; up = mlst_Ups[static_cast<size_t>(up)].up)
            alpha *= mlst_Ups[static_cast<size_t>(up)].widget->alpha();
        e.widget->draw(painter, clip, alpha);
    }
    painter.end();
}

}  // namespace engine
