/*
 * Builds the upgrade screen, its sub-panels and the bulk-sale panel in code, and registers the
 * templates for their repeated items. registerTemplates stores builders under names, while build
 * creates the panels, hides them and enters them in the UIManager's lists. The parts are tied
 * together by child names, by command names sent to the object that carries the component, and by
 * pointers set on UI_Upgrade and its helper components. Renaming a child or command therefore
 * means changing the code that looks it up as well. Panel depths decide what covers what when
 * several are open.
 */
#include "ui/UpgradeUIBuilder.h"

#include <string>

#include "battle/Unit.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDragDropItem.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "progression/CannonManager.h"
#include "progression/CannonOptionItem.h"
#include "ui/CannonOptionItem_Compose.h"
#include "ui/CannonOptionItem_Select.h"
#include "ui/ArtefactUIBuilder.h"
#include "ui/StarRow.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Artefact.h"
#include "ui/UI_AutoSell.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_Upgrade.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

// Layers of the screen: its window, the scrolled lists, the selection panel, the merge screen, bulk sale.
constexpr int kListDepth = 51, kSelectDepth = 54, kComposeDepth = 57, kAutoSellDepth = 60;
// These names are used twice: registerTemplates files the builders under them, and the screen gets
// them as the prefab names to instantiate. Both sides must use the same constant.
constexpr const char* kRemodelingItem = "RemodelingItem";
constexpr const char* kOptionCannonItem = "OptionCannonItem";
constexpr const char* kComposeItem = "ComposeItem";
constexpr float kPageTop = 440, kPageBottom = -615;  // the pages' area under the tabs
constexpr float kDiagramPitch = 96;  // canvas pixels per world unit of the base diagram: one hexagon's height

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// The remodelling icons: a picture in a disc, by the entry's picture name.
struct RemodelIcon {
    const char* picture;
    uint32_t color;
};
// The position in this table is the number in the template name, so entry 3 becomes
// "img_Remodel_3". Inserting in the middle renumbers the icons after it; appending does not.
constexpr RemodelIcon kRemodelIcons[] = {
    {"icon_gold", UIKit::kGold},  {"hexagon_frame", UIKit::kTeal}, {"cross", UIKit::kRed},
    {"star", UIKit::kOrange},     {"icon_gold", UIKit::kOrange},  {"triangle", UIKit::kRed},
    {"diamond", UIKit::kCyan},    {"icon_gold", UIKit::kGold},    {"glow", 0xC77DFF},
    {"icon_bomb", UIKit::kOrange}, {"icon_electro", UIKit::kCyan},
};

// Used for registering the templates and for the list given to the UIManager, which keeps the two
// in step.
std::string remodelIconName(size_t i) { return "img_Remodel_" + std::to_string(i); }

// A scrolled, clipped list at a canvas rectangle of `page`, with its "Grid" child.
UIGrid* scrollList(GameObject* page, Vec2 centre, Vec2 size, float cellWidth, float cellHeight, int perLine) {
    GameObject* view = UIKit::object(page, "Scroll View", centre);
    auto* clip = view->addComponent<UIPanel>();
    clip->setDepth(kListDepth);
    clip->setClipping({}, size);
    view->addComponent<UIScrollView>();
    // The grid's origin is the centre of its first cell, so it is shifted to centre the columns
    // and start at the top edge. Four columns of 166 give x = -3 * 166 / 2 = -249; a view 620 high
    // with cells of 196 gives y = 310 - 98 = 212.
    auto* grid = UIKit::object(view, "Grid", {perLine > 1 ? -(perLine - 1) * cellWidth / 2 : 0, size.y / 2 - cellHeight / 2})
                     ->addComponent<UIGrid>();
    grid->cellWidth = cellWidth;
    grid->cellHeight = cellHeight;
    // A single column uses the vertical arrangement with no limit per line, so its cell width does
    // not matter and callers pass 0.
    grid->maxPerLine = perLine > 1 ? perLine : 0;
    grid->arrangement = perLine > 1 ? GridArrangement::Horizontal : GridArrangement::Vertical;
    return grid;
}

// One row of the main-cannon and remodelling pages: picture place, name, explanation, ability and the
// price button with its badge.
GameObject* row(GameObject* parent, const std::string& name) {
    // The back is 136 high while the lists use a pitch of 144, which leaves 8 pixels between rows.
    // Texts start empty and the button has no handler; the caller adds what it needs, finding the
    // children by name.
    UISprite* back = UIKit::sprite(parent, name, {}, {664, 136}, UIKit::kPanel, c(0x1D3160, 0.95f), 0);
    GameObject* r = back->gameObject();
    UIKit::sprite(r, "Plate", {-262, 0}, {112, 112}, UIKit::kRound, c(UIKit::kNavyDeep, 0.9f), 1);
    UIKit::label(r, "lblName", {-196, 36}, "", 27, c(UIKit::kText), 6, TextAlign::Left)->setBold(true);
    UILabel* explain = UIKit::label(r, "lblExplain", {-196, -16}, "", 18, c(UIKit::kTextDim), 6, TextAlign::Left);
    explain->setMaxWidth(230);
    UIKit::label(r, "lblAbility", {42, 0}, "", 17, c(UIKit::kCyan), 6, TextAlign::Left);
    UIButton* buy = UIKit::button(r, "Button", {240, 0}, {152, 104}, "", UIKit::kTeal, 6);
    GameObject* b = buy->gameObject();
    UIKit::label(b, "lblHeader", {0, 22}, "", 23, c(UIKit::kText), 7)->setBold(true);
    UIKit::sprite(b, "Coin", {-52, -19}, {26, 26}, "icon_gold", c(UIKit::kGold), 7);
    UIKit::label(b, "lblPrice", {8, -19}, "", 22, c(UIKit::kGold), 7);
    UIKit::badge(b, {66, 42}, 9);
    return r;
}

void mainCannonPage(GameObject* page, UI_Upgrade* upgrade) {
    // The pages' area runs from 440 down to -615: centre -87.5, height 1055. Seven rows of 144
    // take 1008, so the whole list fits without scrolling.
    UIGrid* grid = scrollList(page, {0, (kPageTop + kPageBottom) / 2}, {680, kPageTop - kPageBottom}, 0, 144, 1);
    for (int i = 0; i < UI_Upgrade::kMainCannonSlots; ++i) {
        GameObject* r = row(grid->gameObject(), "Row" + std::to_string(i));
        // The lock has the plate's place and size but a higher depth, 5 against 1, so it dims
        // whatever picture is put between them. Its caption lies one above it.
        UISprite* lock = UIKit::sprite(r, "lock", {-262, 0}, {112, 112}, UIKit::kRound, c(UIKit::kNavyDeep, 0.78f), 5);
        UIKit::label(lock->gameObject(), "Label", {0, 0}, TavLocal::get("잠김"), 24, c(UIKit::kTextDim), 6)->setBold(true);
        // The rows are fixed and built once, so the handler is attached here with the slot number
        // captured by value.
        r->find("Button")->getComponent<UIButton>()->addOnClick([upgrade, i] { upgrade->cmd_MainCannon_Buy(i); });
    }
    grid->reposition();
}

GameObject* buildRemodelingItem(World& world) {
    // row() needs a parent to build under, but a template has to be a root object. The row is
    // built under a temporary holder and detached before the holder is destroyed, since it would
    // otherwise be destroyed with it.
    GameObject* holder = world.create("Holder");
    GameObject* r = row(holder, kRemodelingItem);
    r->setParent(nullptr);
    world.destroy(holder);
    return r;
}

// Depths 2 and 3 put the disc and its picture above a row's plate at 1 and below its labels at 6.
GameObject* buildRemodelIcon(World& world, const RemodelIcon& icon, const std::string& name) {
    GameObject* o = world.create(name);
    // This object comes straight from world.create, not through UIKit, so its layer is set by
    // hand.
    o->setLayer(Layer::UI);
    auto* disc = o->addComponent<UISprite>();
    disc->setSize(104, 104);
    disc->setSpriteName("ring");
    disc->setColor(c(icon.color));
    disc->setDepth(2);
    UIKit::sprite(o, "Icon", {}, {62, 62}, icon.picture, c(icon.color), 3);
    return o;
}

// A row of star pictures "0" to "4", centred at `at`.
GameObject* stars(GameObject* parent, Vec2 at, float size, int depth) {
    // The offset i - 2 centres five stars. At size 18 the step is 16.2, so they run from -32.4 to
    // 32.4. With another number of stars the 2 would have to change.
    GameObject* row = UIKit::object(parent, "Star", at);
    for (int i = 0; i < StarRow::kStars; ++i)
        UIKit::sprite(row, std::to_string(i), {(i - 2) * size * 0.9f, 0}, {size, size}, "star", c(UIKit::kGold), depth);
    return row;
}

// One cell holds both looks, "Info" for a cannon and "empty" for a vacant place, plus the "equip"
// mark. They are all left active here, so the code that fills the cell has to switch them. The 158
// by 188 back leaves 8 pixels in the option grid's 166 by 196 cells.
GameObject* buildOptionCannonItem(World& world) {
    GameObject* cell = world.create(kOptionCannonItem);
    cell->setLayer(Layer::UI);
    auto* back = cell->addComponent<UISprite>();
    back->setSize(158, 188);
    back->setSpriteName(UIKit::kPanel);
    back->setType(SpriteType::Sliced);
    back->setColor(c(0x1D3160, 0.95f));
    back->setDepth(0);
    // The button gets no handler here, because the template does not know which item its cell will
    // show.
    cell->addComponent<UIButton>();
    GameObject* info = UIKit::object(cell, "Info");
    UILabel* name = UIKit::label(info, "lblName", {0, 70}, "", 16, c(UIKit::kText), 6);
    name->setBold(true);
    UIKit::label(info, "lblAbility", {0, -54}, "", 14, c(UIKit::kTextDim), 6)->setSpacing(-2);
    stars(info, {0, -12}, 18, 6);
    UIKit::label(cell, "empty", {0, 0}, TavLocal::get("빈 칸"), 20, c(UIKit::kTextDim, 0.6f), 6);
    UISprite* equip = UIKit::sprite(cell, "equip", {-50, 36}, {48, 26}, UIKit::kPanel, c(UIKit::kTeal), 8);
    UIKit::label(equip->gameObject(), "Label", {0, 0}, TavLocal::get("장착"), 15, c(UIKit::kText), 9)->setBold(true);
    UIKit::badge(cell, {70, 88}, 10);
    return cell;
}

// The icon of one cannon on the merge screen. composeScreen passes this template's name on in
// mPrefab_Item, and the level text stays empty until the icon is filled.
GameObject* buildComposeItem(World& world) {
    GameObject* icon = world.create(kComposeItem);
    icon->setLayer(Layer::UI);
    auto* back = icon->addComponent<UISprite>();
    back->setSize(110, 110);
    back->setSpriteName(UIKit::kRound);
    back->setColor(c(0x1D3160, 0.95f));
    icon->addComponent<UI_ComposeItem>();
    UIKit::sprite(icon, "Ring", {}, {116, 116}, "ring", c(UIKit::kCyan, 0.45f), 1);
    UIKit::label(icon, "lblLevel", {0, -44}, "", 20, c(UIKit::kGold), 2)->setBold(true);
    UISprite* equip = UIKit::sprite(icon, "equip", {38, 40}, {40, 24}, UIKit::kPanel, c(UIKit::kTeal), 3);
    UIKit::label(equip->gameObject(), "Label", {0, 0}, TavLocal::get("장착"), 13, c(UIKit::kText), 4)->setBold(true);
    return icon;
}

// The base's slots as hexagons, "Cannons/CannonPrefabs_<slot index>", each with "lock", "arrow", "empty".
void slotDiagram(GameObject* page, Vec2 centre) {
    GameObject* cannons = UIKit::object(page, "Cannons", centre);
    // The diagram is built once from the manager's slot list, so the slots must be loaded before
    // this runs; one added afterwards would get no hexagon.
    for (const CannonSlot& slot : CannonManager::getInstance().mlst_CannonSlots) {
        Vec2 at = Unit::getSubBlockPosition(slot.mn_Track, slot.mn_SubIndex) * kDiagramPitch;
        // The name carries the slot's own mn_Index rather than its place in the list, so a lookup
        // by name works whatever order the list has. Main-cannon slots and the others differ in
        // fill colour.
        UISprite* hex = UIKit::sprite(cannons, "CannonPrefabs_" + std::to_string(slot.mn_Index), at, {kDiagramPitch, kDiagramPitch},
                                      "hexagon", c(slot.mn_CannonType == CANNONTYPE_MAINCANNON ? 0x24407A : 0x1F4E5C), 2);
        GameObject* d = hex->gameObject();
        d->addComponent<UIButton>();
        UIKit::sprite(d, "Frame", {}, {kDiagramPitch, kDiagramPitch}, "hexagon_frame", c(UIKit::kCyan, 0.55f), 3);
        // The high depth leaves the range from 5 to 29 free for a cannon's picture, which the lock
        // then covers. The arrow at 32 lies above even the lock's caption.
        UISprite* lock = UIKit::sprite(d, "lock", {}, {kDiagramPitch, kDiagramPitch}, "hexagon", c(UIKit::kNavyDeep, 0.8f), 30);
        UIKit::label(lock->gameObject(), "Label", {0, 0}, TavLocal::get("열기"), 20, c(UIKit::kGold), 31)->setBold(true);
        // The lock, the cross and the arrow start hidden, so a fresh diagram shows bare hexagons
        // until a refresh sets each slot's state.
        lock->gameObject()->setActive(false);
        UIKit::sprite(d, "empty", {}, {30, 30}, "cross", c(UIKit::kTextDim, 0.5f), 4)->gameObject()->setActive(false);
        UISprite* arrow = UIKit::sprite(d, "arrow", {}, {kDiagramPitch, kDiagramPitch}, "hexagon_frame", c(UIKit::kGold), 32);
        // The arrow frame swings between 0.85 and 1.1 of its size, about 82 to 106 pixels, taking
        // 0.45 seconds each way.
        auto* pulse = arrow->gameObject()->addComponent<TweenScale>();
        pulse->from = {0.85f, 0.85f};
        pulse->to = {1.1f, 1.1f};
        pulse->timeline.duration = 0.45f;
        pulse->timeline.style = TweenStyle::PingPong;
        arrow->gameObject()->setActive(false);
    }
}

GameObject* selectPanel(GameObject* page, UI_Upgrade* upgrade) {
    // The place and size match the option grid's view in optionPage, so the panel covers the list
    // and leaves the base diagram above it visible.
    GameObject* p = UIKit::object(page, "OptionCannon_Select", {0, -292});
    p->addComponent<UIPanel>()->setDepth(kSelectDepth);
    // Below depth 0, where the cannon's picture starts.
    UISprite* back = UIKit::sprite(p, "Back", {}, {680, 620}, UIKit::kPanel, c(UIKit::kCyan), -3);
    // The back takes hits itself, so a tap between the buttons ends here and does not reach the
    // cells underneath.
    back->setHitTarget(true);
    // Four pixels smaller on each side than the back, so the cyan shows as a thin border.
    UIKit::sprite(p, "Inner", {}, {672, 612}, UIKit::kPanel, c(UIKit::kNavy, 0.99f), -2);
    auto* select = p->addComponent<CannonOptionItem_Select>();
    select->mp_Upgrade = upgrade;
    UIKit::sprite(p, "Plate", {-180, 130}, {190, 190}, UIKit::kRound, c(UIKit::kNavyDeep), -1);
    select->mp_lblTitle = UIKit::label(p, "lblTitle", {-50, 230}, "", 30, c(UIKit::kText), 6, TextAlign::Left);
    select->mp_lblTitle->setBold(true);
    select->mp_lblGrade = UIKit::label(p, "lblGrade", {-50, 180}, "", 24, c(UIKit::kText), 6, TextAlign::Left);
    select->mp_Star = stars(p, {40, 135}, 26, 6);
    UILabel* explain = UIKit::label(p, "lblExplain", {-50, 0}, "", 21, c(UIKit::kTextDim), 6, TextAlign::Left);
    explain->setMaxWidth(370);
    // With a top-left pivot the text keeps its upper edge and grows downwards, however many lines
    // it wraps to. The position is set again afterwards because it now means the corner.
    explain->setPivot(Pivot::topLeft());
    explain->gameObject()->setLocalPosition({-60, 95});
    select->mp_lblExplain = explain;
    UISprite* mounted = UIKit::sprite(p, "Equiped", {-180, 10}, {120, 36}, UIKit::kPanel, c(UIKit::kTeal), 6);
    UIKit::label(mounted->gameObject(), "Label", {0, 0}, TavLocal::get("장착중"), 20, c(UIKit::kText), 7)->setBold(true);
    select->mp_Equipd = mounted->gameObject();
    GameObject* o = p;
    // The equip and unequip buttons share one place, so the select component keeps pointers to
    // both and must show no more than one at a time.
    UIButton* equip = UIKit::button(p, "btnEquip", {-240, -220}, {150, 84}, TavLocal::get("장착"), UIKit::kTeal, 6);
    equip->addOnClick(o, "cmd_Equip");
    select->mp_Equip = equip->gameObject();
    UIButton* unequip = UIKit::button(p, "btnUnEquip", {-240, -220}, {150, 84}, TavLocal::get("해제"), UIKit::kBlue, 6);
    unequip->addOnClick(o, "cmd_UnEquip");
    select->mp_UnEquip = unequip->gameObject();
    UIKit::button(p, "btnCompose", {-80, -220}, {150, 84}, TavLocal::get("합성"), UIKit::kOrange, 6)->addOnClick(o, "cmd_Compose");
    UIKit::button(p, "btnSell", {80, -220}, {150, 84}, TavLocal::get("판매"), UIKit::kRed, 6)->addOnClick(o, "cmd_Sell");
    UIButton* close = UIKit::button(p, "btnClose", {240, -220}, {150, 84}, TavLocal::get("닫기"), UIKit::kBlue, 6);
    // The buttons send their commands by name to the panel object, which works because the select
    // component sits on that same object.
    close->addOnClick(o, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();
    p->setActive(false);
    return p;
}

GameObject* equipOverlay(GameObject* page, UI_Upgrade* upgrade) {
    GameObject* p = UIKit::object(page, "OptionCannon_Equip", {0, -292});
    // One above the selection panel, so it covers that panel even while it is open. It has the
    // same rectangle, which keeps the diagram above free for the tap that picks a slot.
    p->addComponent<UIPanel>()->setDepth(kSelectDepth + 1);
    UISprite* back = UIKit::sprite(p, "Back", {}, {680, 620}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.9f), 0);
    back->setHitTarget(true);
    UIKit::label(p, "Label", {0, 60}, TavLocal::get("옵션포를 장착할 빈 슬롯을\n위의 기지에서 선택하세요."), 30, c(UIKit::kGold), 2)
        ->setBold(true);
    auto* equip = p->addComponent<CannonOptionItem_Equip>();
    equip->mp_Upgrade = upgrade;
    UIButton* close = UIKit::button(p, "btnClose", {0, -120}, {240, 84}, TavLocal::get("취소"), UIKit::kRed, 3);
    close->addOnClick(p, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();
    p->setActive(false);
    return p;
}

GameObject* composeScreen(GameObject* panel, CannonOptionItem_Select* select) {
    // Placed under the screen's panel and not under the option page, since it fills the whole
    // window, tabs included. Its depth of 57 lies over the selection panel and the equip overlay
    // at 54 and 55.
    GameObject* p = UIKit::object(panel, "OptionCannon_Compose");
    p->addComponent<UIPanel>()->setDepth(kComposeDepth);
    UIKit::window(p, {704, 1256}, 0, TavLocal::get("옵션포 합성"));
    // window() must run first, as it creates the title that is looked up and moved here.
    p->find("Window/lblTitle")->setLocalPosition({0, 578});
    UIKit::label(p, "lblHint", {0, 505}, TavLocal::get("같은 레벨의 옵션포를 끌어다 다른 옵션포 위에 놓으면 합성됩니다."), 21,
                 c(UIKit::kTextDim), 4)
        ->setMaxWidth(620);
    // The component gets its area, item template, selection panel and explanation bubble by
    // pointer or name while the screen is assembled, so it has to be added before those parts.
    auto* compose = p->addComponent<CannonOptionItem_Compose>();
    UISprite* area = UIKit::sprite(p, "Area", {0, -40}, {620, 1000}, UIKit::kPanel, c(0x1D3160, 0.5f), 3);
    compose->mp_ColliderArea = area;
    compose->mPrefab_Item = kComposeItem;
    compose->mp_Select = select;
    UIKit::object(p, "Scroll View");
    // The depth of 600 keeps the bubble and its texts above the rest of this panel, whose parts
    // here use single-digit depths.
    UISprite* bubble = UIKit::sprite(p, "Explain", {}, {380, 210}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.95f), 600);
    GameObject* b = bubble->gameObject();
    UIKit::label(b, "Name", {0, 78}, "", 22, c(UIKit::kText), 601)->setBold(true);
    stars(b, {0, 48}, 18, 601);
    UILabel* text = UIKit::label(b, "Label", {0, -30}, "", 16, c(UIKit::kTextDim), 601);
    text->setMaxWidth(350);
    auto* explain = b->addComponent<CannonOptionItem_ComposeExplain>();
    auto* fade = b->addComponent<TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    fade->timeline.duration = 0.2f;
    // The tween starts disabled, so the bubble does not fade by itself; it is handed over in
    // mp_Fade for the bubble's component to run.
    fade->setEnabled(false);
    explain->mp_Fade = fade;
    compose->mp_Explain = explain;
    b->setActive(false);
    UIButton* close = UIKit::button(p, "btnClose", {0, -570}, {260, 80}, TavLocal::get("닫기"), UIKit::kBlue, 5);
    close->addOnClick(p, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();
    p->setActive(false);
    return p;
}

void optionPage(GameObject* page, GameObject* panel, UI_Upgrade* upgrade) {
    slotDiagram(page, {-110, 222});
    // The three buttons differ just in caption, colour and command, so the command is stored as a
    // pointer to a member function.
    struct Action {
        const char* caption;
        uint32_t color;
        void (UI_Upgrade::*command)();
    } actions[] = {
        {"합성", UIKit::kOrange, &UI_Upgrade::cmd_OptionItemCompose_Open},
        {"일괄 판매", UIKit::kRed, &UI_Upgrade::cmd_AutoSell_Open},
        {"스킨", UIKit::kBlue, &UI_Upgrade::cmd_Skin_Open},
    };
    for (int i = 0; i < 3; ++i) {
        // Copied out of the table because the table is a local that is gone when the button is
        // pressed; the handler keeps its own copy of the pointer.
        auto command = actions[i].command;
        // The buttons lie at y 390, 306 and 222: 70 high on a pitch of 84, which leaves 14 pixels
        // between them.
        UIKit::button(page, std::string("btnAction") + std::to_string(i), {235, 390 - 84.0f * i}, {190, 70},
                      TavLocal::get(actions[i].caption), actions[i].color, 6)
            ->addOnClick([upgrade, command] { (upgrade->*command)(); });
    }
    UIKit::label(page, "lblCount", {-325, 55}, "", 22, c(UIKit::kTextDim), 6, TextAlign::Left);
    scrollList(page, {0, -292}, {680, 620}, 166, 196, 4);
    // The order follows the links. The selection panel comes first because the merge screen needs
    // its component, and its own pointers to the equip overlay and the merge screen are filled in
    // once those exist.
    upgrade->mp_OptionCannon_Select = selectPanel(page, upgrade);
    upgrade->mp_OptionCannon_Equip = equipOverlay(page, upgrade);
    auto* select = upgrade->mp_OptionCannon_Select->getComponent<CannonOptionItem_Select>();
    select->mp_Equip_Overlay = upgrade->mp_OptionCannon_Equip;
    upgrade->mp_OptionCannon_Compose = composeScreen(panel, select);
    select->mp_Compose = upgrade->mp_OptionCannon_Compose;
}

void tabs(GameObject* panel, UI_Upgrade* upgrade, UIManager* ui) {
    struct Tab {
        const char* caption;
        const char* command;
        UIManager::Counter counter;
    } list[] = {
        {"주포", "cmd_CategorySet_0", UIManager::COUNTER_CANNON_MAIN},
        {"옵션포", "cmd_CategorySet_1", UIManager::COUNTER_CANNON_OPTION},
        {"개조", "cmd_CategorySet_2", UIManager::COUNTER_CANNON_REMODELING},
        {"아티팩트", "cmd_CategorySet_3", UIManager::COUNTER_CANNON_ARTEFACT},
    };
    for (int i = 0; i < UI_Upgrade::kPageCount; ++i) {
        // The tabs are centred at x -249, -83, 83 and 249; 158 wide on a pitch of 166, they leave
        // gaps of 8.
        UIButton* tab = UIKit::button(panel, std::string("Tab") + std::to_string(i), {-249.0f + 166.0f * i, 488}, {158, 76},
                                      TavLocal::get(list[i].caption), UIKit::kBlue, 6);
        tab->addOnClick(panel, list[i].command);
        // Slightly larger than the tab and one depth below it, so the chosen tab shows a gold rim
        // of 2 pixels with a bar under it. It starts hidden because no page is chosen yet.
        UISprite* check = UIKit::sprite(tab->gameObject(), "check", {}, {162, 80}, UIKit::kPanel, c(UIKit::kGold), 5);
        UIKit::sprite(check->gameObject(), "Bar", {0, -46}, {124, 8}, UIKit::kBar, c(UIKit::kGold), 5);
        check->gameObject()->setActive(false);
        // The badge is entered in the UIManager under the tab's counter, which lets the manager
        // update it without knowing the tabs.
        ui->mp_Counters[list[i].counter] = UIKit::badge(tab->gameObject(), {68, 30}, 9);
        upgrade->mp_BtnCategories[size_t(i)] = tab->gameObject();
    }
}

void upgradePanel(GameObject* screens, UIManager* ui) {
    GameObject* p = UIKit::object(screens, "UI_Upgrade");
    // Added before anything else is built, because the tabs and pages store this pointer and the
    // buttons address their commands to this object.
    auto* upgrade = p->addComponent<UI_Upgrade>();
    UIKit::window(p, {704, 1256}, 0, TavLocal::get("업그레이드"));
    p->find("Window/lblTitle")->setLocalPosition({0, 578});
    UIKit::sprite(p, "GoldIcon", {-300, 590}, {34, 34}, "icon_gold", c(UIKit::kGold), 6);
    // The gold and gem labels belong to this screen, but the UIManager gets the pointers so that
    // it can keep them up to date.
    ui->mp_UIGoldinUpgrade = UIKit::label(p, "lblGold", {-276, 590}, "0", 24, c(UIKit::kGold), 6, TextAlign::Left);
    UIKit::sprite(p, "CashIcon", {-300, 550}, {34, 34}, "icon_gem", c(UIKit::kGem), 6);
    ui->mp_UICashinUpgrade = UIKit::label(p, "lblCash", {-276, 550}, "0", 24, c(UIKit::kGem), 6, TextAlign::Left);
    UIButton* close = UIKit::button(p, "btnClose", {305, 580}, {70, 70}, "X", UIKit::kRed, 8);
    close->addOnClick(p, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();
    // Above the pages, so every page reaches the ranking of its own measure.
    UIKit::button(p, "btnRanking", {195, 580}, {120, 62}, TavLocal::get("랭킹"), UIKit::kBlue, 8)
        ->addOnClick(p, "cmd_Ranking_Open");
    tabs(p, upgrade, ui);

    upgrade->mp_MainCannon = UIKit::object(p, "MainCannon");
    mainCannonPage(upgrade->mp_MainCannon, upgrade);
    upgrade->mp_OptionCannon = UIKit::object(p, "OptionCannon");
    optionPage(upgrade->mp_OptionCannon, p, upgrade);
    upgrade->mp_Remodeling = UIKit::object(p, "Remodeling");
    // The remodelling list starts without rows. They come from the RemodelingItem template, whose
    // name is set below, unlike the fixed main-cannon rows.
    scrollList(upgrade->mp_Remodeling, {0, (kPageTop + kPageBottom) / 2}, {680, kPageTop - kPageBottom}, 0, 144, 1);
    upgrade->mp_Artefact = UIKit::object(p, "Artefact");
    ArtefactUIBuilder::buildPage(upgrade->mp_Artefact, upgrade, ui);
    upgrade->mPrefab_RemodelingItem = kRemodelingItem;
    upgrade->mPrefab_OptionCannonItem = kOptionCannonItem;
    // Pages are hidden as well as the panel, so that opening the panel does not show four pages on
    // top of each other.
    for (GameObject* page : {upgrade->mp_MainCannon, upgrade->mp_OptionCannon, upgrade->mp_Remodeling, upgrade->mp_Artefact})
        page->setActive(false);
    p->setActive(false);
    ui->mPrefab_UIs.push_back(p);

    // The viewer is built beside the screens layer and not inside this panel, so hiding the panel
    // does not hide it. It and the upgrade screen are then linked both ways: the screen fills the
    // viewer, and the viewer knows the screen it belongs to.
    UI_Artefact* result =
        ArtefactUIBuilder::buildViewer(screens->parent(), ui, ArtefactUIBuilder::kViewerName, ArtefactUIBuilder::kViewerDepth);
    result->mp_Upgrade = p;
    upgrade->mp_ArtefactResult = result->gameObject();
}

// A stepper: "-" and "+" around the pictures of its values under "Container".
UI_AutoSellCondition* stepper(GameObject* parent, const std::string& name, float y, const std::string& title,
                              const std::vector<std::string>& values) {
    GameObject* s = UIKit::object(parent, name, {0, y});
    UIKit::label(s, "lblTitle", {-230, 0}, title, 26, c(UIKit::kTextDim), 6, TextAlign::Left);
    UIKit::sprite(s, "Back", {70, 0}, {220, 70}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.9f), 5);
    GameObject* container = UIKit::object(s, "Container", {70, 0});
    // The values lie on top of each other at one place, named by their index, so the condition
    // component has to show one and hide the others.
    for (size_t i = 0; i < values.size(); ++i)
        UIKit::label(container, std::to_string(i), {}, values[i], 28, c(UIKit::kText), 6)->setBold(true);
    // Sits on the stepper's own object, because the minus and plus buttons send their commands
    // there.
    auto* condition = s->addComponent<UI_AutoSellCondition>();
    UIKit::button(s, "btnMinus", {-80, 0}, {70, 70}, "-", UIKit::kBlue, 6)->addOnClick(s, "cmd_ValueMinus");
    UIKit::button(s, "btnPlus", {220, 0}, {70, 70}, "+", UIKit::kBlue, 6)->addOnClick(s, "cmd_ValuePlus");
    return condition;
}

void autoSellPanel(GameObject* root, UIManager* ui) {
    // The layer carries the depth and stays active, while the UI_AutoSell panel inside it is what
    // gets shown and hidden. At 60 it lies over the merge screen at 57.
    GameObject* layer = UIKit::object(root, "AutoSellLayer");
    layer->addComponent<UIPanel>()->setDepth(kAutoSellDepth);
    GameObject* p = UIKit::object(layer, "UI_AutoSell");
    UIKit::window(p, {620, 640}, 0, TavLocal::get("일괄 판매"));
    UIKit::label(p, "lblInfo", {0, 190}, TavLocal::get("장착하지 않은 옵션포 중 아래 조건 이하인 것을 모두 판매합니다."), 22,
                 c(UIKit::kTextDim), 6)
        ->setMaxWidth(540);
    auto* sell = p->addComponent<UI_AutoSell>();
    std::vector<std::string> levels, grades, starCounts;
    // Levels and stars count from 1 but the steppers from 0, so index 0 stands for Lv.1 and index
    // 9 for Lv.10. Grades start at 0, so their index equals the enum value.
    for (int i = 1; i <= 10; ++i) levels.push_back("Lv." + std::to_string(i));
    for (int g = 0; g < CANNONOPTION_GRADE_MAX; ++g) {
        const auto grade = static_cast<CANNONOPTION_GRADE>(g);
        // The grade's colour is written into the label as markup: the code in brackets starts it
        // and "[-]" ends it, so the name appears in its own colour.
        grades.push_back(std::string("[") + CannonOptionItem::getGradeColor(grade) + "]" +
                         TavLocal::get(CannonOptionItem::getGradeName(grade)) + "[-]");
    }
    for (int s = 1; s <= StarRow::kStars; ++s) starCounts.push_back("★" + std::to_string(s));
    // The order is fixed as level, grade, star; the condition's position is all that tells the
    // sale which property it limits.
    sell->Conditions[0] = stepper(p, "Level", 90, TavLocal::get("레벨"), levels);
    sell->Conditions[1] = stepper(p, "Grade", -5, TavLocal::get("등급"), grades);
    sell->Conditions[2] = stepper(p, "Star", -100, TavLocal::get("별"), starCounts);
    UIKit::button(p, "btnSell", {-130, -230}, {230, 84}, TavLocal::get("판매"), UIKit::kRed, 6)->addOnClick(p, "cmd_AutoSell");
    UIButton* close = UIKit::button(p, "btnClose", {130, -230}, {230, 84}, TavLocal::get("닫기"), UIKit::kBlue, 6);
    close->addOnClick(p, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();
    p->setActive(false);
    ui->mPrefab_UIs.push_back(p);
}

}  // namespace

// Must run before an item is instantiated by name. The builders run later, when a template is
// needed; this stores them only.
void UpgradeUIBuilder::registerTemplates() {
    ArtefactUIBuilder::registerTemplates();
    Templates::add(kRemodelingItem, buildRemodelingItem);
    Templates::add(kOptionCannonItem, buildOptionCannonItem);
    Templates::add(kComposeItem, buildComposeItem);
    // The index is captured by value, since the builder outlives the loop. It reads the table
    // again when called and gives the object the same name as its template.
    for (size_t i = 0; i < std::size(kRemodelIcons); ++i)
        Templates::add(remodelIconName(i), [i](World& world) { return buildRemodelIcon(world, kRemodelIcons[i], remodelIconName(i)); });
}

// The remodelling icons go to the UIManager as names, in table order; no icon is created here. The
// bulk-sale panel goes under the parent of the screens, so it does not depend on the upgrade panel
// being active.
void UpgradeUIBuilder::build(GameObject* screens, UIManager* ui) {
    for (size_t i = 0; i < std::size(kRemodelIcons); ++i) ui->mPrefab_Remodelings.push_back(remodelIconName(i));
    upgradePanel(screens, ui);
    autoSellPanel(screens->parent(), ui);
}
