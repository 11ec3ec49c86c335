/*
 * Runs the merge screen: one icon per owned option cannon, the chosen one large in the middle and
 * the others scattered over an area to be dragged onto one another. Pressing an icon shows the
 * bubble; dropping it on another icon merges the dragged cannon into the receiver, after which the
 * dragged icon leaves the draw order and is discarded, and the result is saved. Icons refer to
 * cannons by unit index, while the screen and the bubble refer to icons by handle. Closing
 * refreshes the option-cannon panel behind.
 */
#include "ui/CannonOptionItem_Compose.h"

#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweener.h"
#include "engine/ui/Widget.h"
#include "progression/CannonManager.h"
#include "ui/CannonOptionItem_Select.h"
#include "ui/PanelTools.h"
#include "ui/SaveAndPush.h"
#include "ui/StarRow.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kIconRadius = 55;       // half the icon's size at scale 1
constexpr float kDriftSpeed = 300;      // canvas pixels per second back into the area
constexpr float kTargetBubbleLift = 165, kBubbleLift = 115;

void message(const char* text) {
    if (UIManager* ui = UIManager::getInstance()) ui->cmd_UIMessage_Add(TavLocal::get(text), "");
}

// The area's rectangle in its parent's space (the screen's), as centre and half size.
struct Box {
    // The icon counts as a square of half size r, so with half.x 200 and r 55 the centres must be
    // less than 255 apart in x, and likewise in y. Merely touching edges do not overlap.
    Vec2 centre, half;
    bool overlaps(Vec2 c, float r) const {
        return std::abs(c.x - centre.x) < half.x + r && std::abs(c.y - centre.y) < half.y + r;
    }
};

// Without an area the box is empty and lies at the origin, so the icons gather there.
Box areaBox(const engine::Widget* area) {
    if (!area) return {};
    return {area->gameObject()->localPosition(), {area->width() / 2, area->height() / 2}};
}

}  // namespace

// ---- Merge screen ----

void CannonOptionItem_Compose::cmd_Open(CannonOptionItem* item) {
    gameObject()->setActive(true);
    cmd_Ready(item);
}

// Rebuilds every icon from CannonManager's list, so it can be called again on an open screen. The
// bubble and the handle list are cleared first because both refer to the icons about to be
// discarded.
void CannonOptionItem_Compose::cmd_Ready(CannonOptionItem* item) {
    if (mp_Explain) mp_Explain->setDisable();
    mlst_Objects.clear();
    GameObject* holder = gameObject()->find("Scroll View");
    if (!holder) return;
    // Iterates over a copy of the child list, so the loop does not depend on what discarding does
    // to the original.
    for (GameObject* old : std::vector<GameObject*>(holder->children())) panel::discard(old);
    const Box area = areaBox(mp_ColliderArea);
    for (const auto& option : CannonManager::getInstance().mlst_CannonOptions) {
        GameObject* icon = engine::instantiate(mPrefab_Item, {}, 0, holder);
        if (!icon) return;
        icon->setName(UI_ComposeItem::kName);
        auto* compose = icon->getComponent<UI_ComposeItem>();
        compose->mp_Compose = this;
        // Must be set before refresh(), which finds the cannon through this index.
        compose->mn_UnitIndex = option->getUnitIndex();
        panel::setActive(icon, "equip", option->isEquiped());
        panel::replacePicture(icon, "Image", option->getUIPicture(), {}, 0.8f);
        engine::Handle<GameObject> handle = engine::Handle<GameObject>::of(icon);
        if (option.get() == item) {
            icon->setLocalScale({2, 2});
            icon->setLocalPosition({0, 0});
            compose->mbln_TargetItem = true;
            // First in the list means the lowest depths, so the large icon lies beneath the ones
            // that can be dropped on it.
            mlst_Objects.insert(mlst_Objects.begin(), handle);
        } else {
            icon->setLocalScale({1, 1});
            icon->setLocalPosition({engine::Random::range(area.centre.x - area.half.x, area.centre.x + area.half.x),
                                    engine::Random::range(area.centre.y - area.half.y, area.centre.y + area.half.y)});
            mlst_Objects.push_back(handle);
        }
        compose->refresh();
    }
    cmd_Reorder(nullptr);
}

void CannonOptionItem_Compose::cmd_Close() {
    playEffect("BUTTON");
    gameObject()->setActive(false);
    if (mp_Select) mp_Select->cmd_RefreshOptionCannon();
}

// Moves the given icon to the end of the list and renumbers all depths from kFirstDepth; null only
// renumbers. The rotation keeps the others in order: moving B in A B C D gives A C D B, and B is
// drawn on top. Handles whose icon is gone are skipped.
void CannonOptionItem_Compose::cmd_Reorder(GameObject* movelast) {
    auto found = std::find_if(mlst_Objects.begin(), mlst_Objects.end(),
                              [movelast](const auto& h) { return movelast && h.get() == movelast; });
    if (found != mlst_Objects.end()) std::rotate(found, found + 1, mlst_Objects.end());
    int depth = kFirstDepth;
    for (const auto& h : mlst_Objects)
        if (GameObject* o = h.get()) depth = reorder(o, depth);
}

// Numbers the widgets of a subtree, parent before children, and returns the next free depth, so
// consecutive icons never share or interleave depths. An icon starting at 10 with a picture, a
// level label and a mark, one widget each, takes 10 to 13 and returns 14. Objects without a widget
// use up no depth.
int CannonOptionItem_Compose::reorder(GameObject* transform, int nIndex) {
    if (auto* w = transform->getComponent<engine::Widget>()) w->setDepth(nIndex++);
    // The level label and then the mounted mark come last, so they are drawn over the picture.
    std::vector<GameObject*> order;
    GameObject* level = nullptr;
    GameObject* equip = nullptr;
    for (GameObject* child : transform->children()) {
        if (child->name() == "lblLevel")
            level = child;
        else if (child->name() == "equip")
            equip = child;
        else
            order.push_back(child);
    }
    if (level) order.push_back(level);
    if (equip) order.push_back(equip);
    for (GameObject* child : order) nIndex = reorder(child, nIndex);
    return nIndex;
}

void CannonOptionItem_Compose::cmd_Remove(GameObject* transform) {
    std::erase_if(mlst_Objects, [transform](const auto& h) { return h.get() == transform; });
    cmd_Reorder(nullptr);
}

const engine::CommandMap* CannonOptionItem_Compose::commands() const {
    static const engine::CommandMap map =
        engine::CommandMap::of<CannonOptionItem_Compose>({{"cmd_Close", &CannonOptionItem_Compose::cmd_Close}});
    return &map;
}

// ---- Icons ----

CannonOptionItem* UI_ComposeItem::getCannon() const {
    return CannonManager::getInstance().getCannonOptionsUnitIndex(mn_UnitIndex);
}

void UI_ComposeItem::refresh() {
    if (const CannonOptionItem* item = getCannon())
        panel::setText(gameObject(), "lblLevel", fillFormat("Lv.{0}", {std::to_string(item->getLevel() + 1)}));
}

void UI_ComposeItem::update() {
    // An icon dropped outside the area drifts towards its centre and stops once its square
    // overlaps the edge. The step uses unscaled time, so it also works while the game is paused:
    // 300 pixels a second is 5 in a sixtieth of a second. An icon at scale 2 counts with radius
    // 110.
    if (!mp_Compose || dragging()) return;
    const Box area = areaBox(mp_Compose->mp_ColliderArea);
    GameObject* o = gameObject();
    const Vec2 at = o->localPosition();
    if (area.overlaps(at, kIconRadius * o->localScale().x)) return;
    const Vec2 way = area.centre - at;
    const float length = std::hypot(way.x, way.y);
    // Dividing by length makes the direction a unit vector; the check avoids dividing by zero when
    // the icon is exactly on the centre.
    if (length > 0) o->setLocalPosition(at + way * (kDriftSpeed * engine::Time::unscaledDeltaTime() / length));
}

void UI_ComposeItem::onUIPress(bool pressed) {
    if (!pressed || !mp_Compose) return;
    playEffect("TOUCH");
    if (mp_Compose->mp_Explain) mp_Compose->mp_Explain->setTarget(gameObject());
}

void UI_ComposeItem::onDragDropStart(Vec2 point) {
    if (mp_Compose) mp_Compose->cmd_Reorder(gameObject());
    UIDragDropItem::onDragDropStart(point);
}

// The surface hit may be a child of an icon, so the parents are climbed until an icon is found.
// Dropping an icon on itself is no merge. Without a completed merge the base class ends the drag,
// and it is passed null whatever lay under the finger.
void UI_ComposeItem::onDragDropRelease(GameObject* surface) {
    UI_ComposeItem* receiving = nullptr;
    for (GameObject* o = surface; o && !receiving; o = o->parent())
        if (o->name() == kName) receiving = o->getComponent<UI_ComposeItem>();
    if (receiving && receiving != this) {
        // A merge removes this icon: where it would return to no longer matters.
        mergeInto(*receiving);
        if (gameObject()->isDestroying()) return;
    }
    UIDragDropItem::onDragDropRelease(nullptr);
}

// The dragged cannon is the one consumed and the receiver the one kept. That is why the chosen
// cannon may receive others but is refused as the dragged one.
void UI_ComposeItem::mergeInto(UI_ComposeItem& receiving) {
    if (mbln_TargetItem) {
        playEffect("NEGATIVE");
        message("선택되어 있는 옵션포는 합성 할 수 없습니다.");
        return;
    }
    playEffect("BUTTON");
    CannonOptionItem* target = receiving.getCannon();
    CannonOptionItem* source = getCannon();
    if (!target || !source) return;
    // Composed before the merge, since the merge changes the target and uses up the source.
    const std::string log = "옵션포합성:" + target->getSaveString() + " " + source->getSaveString();
    const COMPOSE_RESULT result = CannonManager::getInstance().composeCannonOption(target, source);
    if (result == COMPOSE_RESULT_LEVEL_DIFFERS) {
        playEffect("NEGATIVE");
        message("같은 레벨의 옵션포를 합성 할 수 있습니다.");
        return;
    }
    if (result == COMPOSE_RESULT_INVALID) return;
    receiving.refresh();
    CannonOptionItem_Compose* compose = mp_Compose;
    // The icon leaves the list before it is discarded, so the remaining depths are renumbered
    // without it. The bubble is hidden as well, since pressing the icon to drag it made it the
    // bubble's target.
    compose->cmd_Remove(gameObject());
    if (compose->mp_Explain) compose->mp_Explain->setDisable();
    GameObject* receiver = receiving.gameObject();
    panel::levelUpEffect(receiver->parent(), receiver->localPosition(), 0.3f);
    panel::discard(gameObject());
    saveAndPush(result == COMPOSE_RESULT_DONE_BEST ? "SAVECNT|OPTION_DATA|USER_COMPOSE" : "SAVECNT|OPTION_DATA", log);
    playEffect("MERGE");
    playEffect("BUY");
}

// ---- Bubble ----

void CannonOptionItem_ComposeExplain::setTarget(GameObject* obj) {
    // An object that is no icon, or whose cannon is no longer found, leaves the bubble as it was.
    auto* icon = obj ? obj->getComponent<UI_ComposeItem>() : nullptr;
    const CannonOptionItem* item = icon ? icon->getCannon() : nullptr;
    if (!item) return;
    mpt_Target = engine::Handle<GameObject>::of(obj);
    gameObject()->setActive(true);
    panel::setText(gameObject(), "Name", item->getName());
    StarRow::set(gameObject()->find("Star"), item->getStar());
    panel::setText(gameObject(), "Label",
                   fillFormat("{0}\n{1}", {item->getAbilityValueString(), item->getDefaultValueString()}));
    if (mp_Fade) mp_Fade->restart();
    // Places the bubble at once, so it does not show for a moment at the previous icon's position.
    lateUpdate();
}

void CannonOptionItem_ComposeExplain::setDisable() {
    mpt_Target.reset();
    gameObject()->setActive(false);
}

// Follows the icon during a drag or drift. The larger lift suits the doubled icon: 165 less its
// half size of 110 leaves 55 above its edge, close to the 60 that 115 leaves above a normal one.
// The local position is copied unconverted, so the bubble's and the icons' parents must share one
// coordinate space.
void CannonOptionItem_ComposeExplain::lateUpdate() {
    GameObject* target = mpt_Target.get();
    if (!target || !target->activeInHierarchy()) return;
    auto* icon = target->getComponent<UI_ComposeItem>();
    const float lift = icon && icon->mbln_TargetItem ? kTargetBubbleLift : kBubbleLift;
    gameObject()->setLocalPosition(target->localPosition() + Vec2{0, lift});
}
