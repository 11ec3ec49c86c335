#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIPainter.h"

namespace engine {

class Renderer;
class UIBehaviour;
class UIInput;
class Widget;

// The top of a scene's UI: owns the virtual canvas, finds what the pointer lands on, routes presses, clicks,
// drags and typed text, and draws its widgets in depth order. The root object stays at the world origin with
// scale one, so world positions of its objects are canvas points.
class UIRoot : public Component {
public:
    // The root of the scene made last (one per scene, like the scene's UI manager).
    static UIRoot* current();

    UICanvas& canvas() { return m_Canvas; }
    const UICanvas& canvas() const { return m_Canvas; }
    // The canvas's virtual height in UI units.
    float activeHeight() const { return m_Canvas.virtualHeight(); }
    void setScreenSize(int width, int height) { m_Canvas.setScreenSize(width, height); }

    // Once a frame, where the pointer is (window pixels) and whether it is held.
    void feedPointer(Vec2 screen, bool held);
    // Typed text and editing keys, for the selected input field.
    void feedText(std::string_view utf8);
    void feedComposition(std::string_view utf8);
    void feedBackspace();
    void feedSubmit();

    UIInput* selectedInput() const;
    void select(UIInput* input);
    bool wantsTextInput() const { return selectedInput() != nullptr; }

    // The last drawn widget under a canvas point that takes the pointer, skipping `ignore` and its children.
    Widget* raycast(Vec2 canvasPoint, const GameObject* ignore = nullptr);
    // The object the held pointer went down on; null when it went down on no widget.
    GameObject* pressedObject() const { return mh_Pressed.get(); }
    Vec2 pointerPoint() const { return mv_Pointer; }

    void draw(UIPainter& painter);

    // Each frame: the screen's size, the pointer and typed text from Input.
    void update() override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Entry {
        Widget* widget;
        int panelDepth;
        int depth;
        int order;  // tree order: the entry's place in the list before sorting
        int clip;  // index into mlst_Clips, -1 for none
        int up;    // index into mlst_Ups of the nearest widget above, -1 for none
    };
    // A widget above drawn ones, and the next one above it: the chain their alpha is faded by.
    struct Up {
        const Widget* widget;
        int up;
    };

    struct SortKey {
        int panelDepth;
        int depth;
    };

    void collect();
    void sortEntries();
    void collectFrom(GameObject* object, int panelDepth, int clip, int up);
    bool takesPointer(GameObject* object);
    GameObject* dragReceiver(GameObject* pressed);
    template <class F>
    void notify(GameObject* object, F&& f);

    UICanvas m_Canvas;
    std::unique_ptr<UIPainter> mp_Painter;  // paints through the render backend's overlay pass
    const Renderer* mp_PaintedWith = nullptr;  // the backend mp_Painter paints through
    int mn_Overlay = 0;
    std::string mstr_Composition;
    std::vector<Entry> mlst_Entries;
    std::vector<Entry> mlst_Sorted;          // the entries in drawing order, swapped with mlst_Entries
    std::vector<SortKey> mlst_SortedKeys;    // the depths, in tree order, the last sort was made for
    std::vector<int> mlst_SortedOrder;       // its answer: tree order positions in drawing order
    std::vector<UIRect> mlst_Clips;
    std::vector<Up> mlst_Ups;
    std::vector<const GameObject*> mlst_Above;  // the root's ancestors, while collecting
    std::vector<UIBehaviour*> mlst_Behaviours;
    int mn_Order = 0;

    bool mbln_Held = false;
    bool mbln_Dragging = false;
    Vec2 mv_Pointer;
    Vec2 mv_PressPoint;
    Handle<GameObject> mh_Pressed;
    Handle<GameObject> mh_Dragged;
    Handle<GameObject> mh_Selected;
};

}  // namespace engine
