/*
 * Keeps a panel's clip rectangle and turns it into canvas corners, which the UI root reduces to
 * bounds for cutting and hit testing.
 */
#include "engine/ui/UIPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/UIRoot.h"

namespace engine {

void UIPanel::setClipping(Vec2 centre, Vec2 size) {
    mbln_Clip = true;
    mv_ClipCentre = centre;
    mv_ClipSize = size;
}

UIRect UIPanel::localClipRect() const {
    return UIRect::around(mv_ClipCentre + mv_ClipOffset, mv_ClipSize.x, mv_ClipSize.y);
}

UICorners UIPanel::worldCorners() const {
    if (!mbln_Clip) {
        const UIRoot* root = UIRoot::current();
        // Without a root the default design size stands in. The corners are centred on the canvas
        // origin, wherever the panel's object is: 720 wide spans -360 to 360.
        float w = root ? root->canvas().virtualWidth() : 720, h = root ? root->canvas().virtualHeight() : 1280;
        return {Vec2{-w / 2, -h / 2}, Vec2{-w / 2, h / 2}, Vec2{w / 2, h / 2}, Vec2{w / 2, -h / 2}};
    }
    UIRect r = localClipRect();
    const GameObject* o = gameObject();
    return {o->transformPoint({r.xMin, r.yMin}), o->transformPoint({r.xMin, r.yMax}),
            o->transformPoint({r.xMax, r.yMax}), o->transformPoint({r.xMax, r.yMin})};
}

}  // namespace engine
