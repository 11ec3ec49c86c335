/*
 * Builds the artefact page, its draw buttons and list, the viewer that shows drawn cards, and the
 * templates both rely on. The page and the viewer hold templates by name: registerTemplates ties
 * each name to a builder, while buildPage and buildViewer store the same names in the screens'
 * fields. The templates must therefore be registered before anything is made from those names.
 * Widgets are wired to their screens here, through pointers, callbacks or command names.
 */
#include "ui/ArtefactUIBuilder.h"

#include <iterator>
#include <string>

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "ui/PanelTools.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Artefact.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_Counter.h"
#include "ui/UI_Upgrade.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

// These names are used both for registering the templates and in the prefab fields, so the two
// sides cannot drift apart.
constexpr const char* kCard = "ArtefactCard";
constexpr const char* kRevealEffect = "ArtefactRevealEffect";
constexpr const char* kListEntry = "ArtefactItem";
constexpr int kListDepth = 51;  // the scrolled list's layer, as on the other pages
constexpr Vec2 kCardSize{120, 190};
// The cell is larger than the card by 8 across and 14 down, which is the gap between neighbouring
// cards.
constexpr float kCellWidth = 128, kCellHeight = 204;
// Widget depths inside a card: frame, picture (its own depths), caption, back, burst.
constexpr int kFrameDepth = 2, kNameDepth = 26, kBackDepth = 30, kBurstDepth = 40;

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// The picture of each artefact type: a symbol on a hexagon plate framed in the artefact's colour.
struct ArtefactLook {
    const char* symbol;
    uint32_t color;
};
// The position in this table is the artefact type, so the order must not change and a new look
// goes at the end. The template names and the manager's list of pictures are both made by walking
// it: the first entry is "img_Artefact_0", the last "img_Artefact_14".
constexpr ArtefactLook kLooks[] = {
    {"triangle", UIKit::kGold},      {"ring", UIKit::kCyan},       {"star", 0x6BD968},
    {"cross", UIKit::kRed},          {"circle", 0xC77DFF},         {"hexagon_frame", UIKit::kTeal},
    {"icon_gold", UIKit::kGold},     {"flame", UIKit::kOrange},    {"flame", UIKit::kRed},
    {"triangle", UIKit::kCyan},      {"bullet", 0xFFE066},         {"ring", 0xC77DFF},
    {"icon_gold", UIKit::kOrange},   {"icon_overhit", UIKit::kRed}, {"diamond", UIKit::kGem},
};

std::string artefactPictureName(size_t type) { return "img_Artefact_" + std::to_string(type); }

// `type` must be a valid index of kLooks; it is not checked. The depths 23 and 24 lie between the
// card's inner panel at 3 and its caption at 26, so the picture shows on a card but is hidden by
// the back, which starts at 30.
GameObject* buildArtefactPicture(World& world, size_t type) {
    const ArtefactLook& look = kLooks[type];
    GameObject* o = world.create(artefactPictureName(type));
    o->setLayer(Layer::UI);
    auto* plate = o->addComponent<UISprite>();
    plate->setSize(150, 150);
    plate->setSpriteName("hexagon");
    plate->setColor(c(0x1D3160));
    plate->setDepth(23);
    UIKit::sprite(o, "Icon", {}, {78, 78}, look.symbol, c(look.color), 24);
    UIKit::sprite(o, "Frame", {}, {150, 150}, "hexagon_frame", c(look.color), 24);
    return o;
}

// A star and a ring that grow and fade, then remove themselves.
GameObject* buildRevealEffect(World& world) {
    GameObject* o = world.create(kRevealEffect);
    o->setLayer(Layer::UI);
    auto* star = o->addComponent<UISprite>();
    star->setSize(150, 150);
    star->setSpriteName("star");
    star->setColor(c(UIKit::kGold));
    star->setDepth(kBurstDepth);
    // One step below the star but still above the card's back, whose widgets reach depth 32.
    UIKit::sprite(o, "Ring", {}, {190, 190}, "ring", c(UIKit::kGold, 0.8f), kBurstDepth - 1);
    // The scale runs from 0.3 to 1.5, so the 150 wide star grows from 45 to 225. The fade takes
    // the same 0.45 seconds, and its end removes the object, so the two durations belong together.
    auto* grow = o->addComponent<TweenScale>();
    grow->from = {0.3f, 0.3f};
    grow->to = {1.5f, 1.5f};
    grow->timeline.duration = 0.45f;
    grow->timeline.method = TweenMethod::EaseOut;
    auto* fade = o->addComponent<TweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    fade->timeline.duration = 0.45f;
    // The callback runs later, so it holds a handle and asks it for the object then, rather than
    // keeping a raw pointer.
    Handle<GameObject> self = Handle<GameObject>::of(o);
    fade->onFinished.push_back(EventDelegate::of([self] { panel::discard(self.get()); }));
    return o;
}

// Fills the pointers of UI_Artefact_Item as the widgets are made; the picture is not built here,
// as it depends on the type drawn.
GameObject* buildCard(World& world) {
    GameObject* o = world.create(kCard);
    o->setLayer(Layer::UI);
    auto* item = o->addComponent<UI_Artefact_Item>();
    UIKit::sprite(o, "Frame", {}, kCardSize, UIKit::kPanel, c(UIKit::kCyan, 0.8f), kFrameDepth);
    // Six smaller than the frame in both directions, which leaves a border of 3 on each side.
    UIKit::sprite(o, "Inner", {}, kCardSize - Vec2{6, 6}, UIKit::kPanel, c(UIKit::kNavyDeep), kFrameDepth + 1);
    UILabel* name = UIKit::label(o, "lblName", {0, -70}, "", 17, c(UIKit::kText), kNameDepth);
    name->setBold(true);
    name->setMaxWidth(kCardSize.x - 10);
    item->mp_lblName = name;
    // The back: tinted with the screen's colour over a pattern that reads as the hidden side.
    UISprite* back = UIKit::sprite(o, "Before", {}, kCardSize, UIKit::kPanel, c(UIKit::kText), kBackDepth);
    // Pattern and mark are children of the back, so hiding or moving the back takes them along.
    UIKit::sprite(back->gameObject(), "Pattern", {}, {96, 96}, "hexagon_frame", c(UIKit::kNavy, 0.5f), kBackDepth + 1);
    UIKit::label(back->gameObject(), "Mark", {0, 2}, "?", 56, c(UIKit::kNavy), kBackDepth + 2)->setBold(true);
    item->mp_Before = back;
    // Each card gets its own effect, since the effect removes itself after one run. Its template
    // must be registered by the time a card is built.
    GameObject* effect = instantiate(kRevealEffect, {}, 0, o);
    effect->setActive(false);
    item->mp_Effect = effect;
    return o;
}

// One entry of the artefact list: picture place, name, explanation and the price of a targeted buy. The whole
// entry is the button.
GameObject* buildListEntry(World& world) {
    GameObject* o = world.create(kListEntry);
    o->setLayer(Layer::UI);
    auto* back = o->addComponent<UISprite>();
    // With the grid's row height of 144 this leaves a gap of 8 between entries.
    back->setSize(664, 136);
    back->setSpriteName(UIKit::kPanel);
    back->setType(SpriteType::Sliced);
    back->setColor(c(0x1D3160, 0.95f));
    o->addComponent<UIButton>();
    UIKit::sprite(o, "Plate", {-262, 0}, {116, 116}, UIKit::kRound, c(UIKit::kNavyDeep, 0.9f), 1);
    // The labels for name, explanation, ability and price start empty, and no field is set to them
    // here, unlike on the card. Their object names are what tells them apart, so keep those
    // stable.
    UIKit::label(o, "lblName", {-190, 36}, "", 27, c(UIKit::kText), 6, TextAlign::Left)->setBold(true);
    UIKit::label(o, "lblExplain", {-190, -16}, "", 19, c(UIKit::kTextDim), 6, TextAlign::Left)->setMaxWidth(340);
    UIKit::label(o, "lblAbility", {42, 0}, "", 17, c(UIKit::kCyan), 6, TextAlign::Left);
    UISprite* price = UIKit::sprite(o, "Price", {250, 0}, {132, 96}, UIKit::kButton, c(UIKit::kTeal), 6);
    UIKit::label(price->gameObject(), "lblHeader", {0, 20}, TavLocal::get("구입"), 23, c(UIKit::kText), 7)->setBold(true);
    UIKit::sprite(price->gameObject(), "Gem", {-22, -18}, {26, 26}, "icon_gem", c(UIKit::kGem), 7);
    UIKit::label(price->gameObject(), "lblPrice", {-4, -18}, "", 23, c(UIKit::kText), 7, TextAlign::Left)->setBold(true);
    // Sits on the same centre as Price, and both are built active; the code that fills an entry
    // has to choose which of them shows.
    UIKit::label(o, "Max", {250, 0}, "MAX", 32, c(UIKit::kGold), 7)->setBold(true);
    return o;
}

// A draw button of the page: caption above, price (or tickets) below, and its badge.
UIButton* drawButton(GameObject* page, const std::string& name, float x, const char* caption, uint32_t color,
                     const char* icon, const std::string& price) {
    // The button's own caption stays empty because the two lines of text are placed as separate
    // labels below.
    UIButton* button = UIKit::button(page, name, {x, 0}, {204, 132}, "", color, 6);
    GameObject* b = button->gameObject();
    UIKit::label(b, "Label", {0, 26}, TavLocal::get(caption), 30, c(UIKit::kText), 7)->setBold(true);
    // The icon also decides the name of the lower label: "lblPrice" beside an icon, or "lblCount",
    // centred, when the icon is null.
    if (icon) {
        UIKit::sprite(b, "Icon", {-34, -28}, {30, 30}, icon, c(UIKit::kGem), 7);
        UIKit::label(b, "lblPrice", {-14, -28}, price, 27, c(UIKit::kText), 7, TextAlign::Left)->setBold(true);
    } else {
        UIKit::label(b, "lblCount", {0, -28}, price, 24, c(UIKit::kText), 7)->setBold(true);
    }
    return button;
}

}  // namespace

// Both `upgrade` and `ui` must be set, as they are used without a check. The click callbacks keep
// the plain `upgrade` pointer, so it has to live as long as the buttons.
void ArtefactUIBuilder::buildPage(GameObject* page, UI_Upgrade* upgrade, UIManager* ui) {
    GameObject* draws = UIKit::object(page, "Draws", {0, 330});
    UIKit::sprite(draws, "Back", {}, {680, 168}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.85f), 4);
    // One row per draw button, so that look, command and badge counter stay together. The buttons
    // are 204 wide at steps of 222, which leaves 18 between them and fits the row from -324 to 324
    // into the 680 wide panel.
    struct Draw {
        const char* name;
        float x;
        const char* caption;
        uint32_t color;
        const char* icon;
        std::string price;
        void (UI_Upgrade::*command)();
        UIManager::Counter counter;
    } list[] = {
        {"btnBuy1", -222, "1회 뽑기", UIKit::kOrange, "icon_gem", std::to_string(UI_Upgrade::kArtefactOnePrice),
         &UI_Upgrade::cmd_ArtefactBuy_1, UIManager::COUNTER_ARTEFACT_ONE},
        {"btnBuy10", 0, "10회 뽑기", UIKit::kRed, "icon_gem", std::to_string(UI_Upgrade::kArtefactTenPrice),
         &UI_Upgrade::cmd_ArtefactBuy_10, UIManager::COUNTER_ARTEFACT_TEN},
        {"btnBuyFree", 222, "무료 뽑기", UIKit::kTeal, nullptr, "", &UI_Upgrade::cmd_ArtefactBuy_Free,
         UIManager::COUNTER_ARTEFACT_FREE},
    };
    for (const Draw& d : list) {
        UIButton* button = drawButton(draws, d.name, d.x, d.caption, d.color, d.icon, d.price);
        // Copied out of the row because `list` is gone when this function returns, while the
        // callback lives on with the button.
        auto command = d.command;
        button->addOnClick([upgrade, command] { (upgrade->*command)(); });
        ui->mp_Counters[d.counter] = UIKit::badge(button->gameObject(), {90, 56}, 9);
    }
    // The name must match the third row of the table above; the result of find is used at once on
    // the next line.
    upgrade->mp_FreeArtefactButton = draws->find("btnBuyFree");
    upgrade->mp_FreeArtefactButton->setActive(true);
    UIKit::label(page, "lblHint", {0, 222}, TavLocal::get("원하는 아티팩트를 누르면 22보석에 1레벨을 올릴 수 있습니다."), 20,
                 c(UIKit::kTextDim), 6);

    // Edges of the list on the page: the view is 811 high and its centre lies at -209.5.
    constexpr float top = 196, bottom = -615;
    GameObject* view = UIKit::object(page, "Scroll View", {0, (top + bottom) / 2});
    auto* clip = view->addComponent<UIPanel>();
    clip->setDepth(kListDepth);
    clip->setClipping({}, {680, top - bottom});
    view->addComponent<UIScrollView>();
    // Half a row below the upper edge of the view: 405.5 - 72 = 333.5, so the first entry, centred
    // on its cell, starts just inside the clipped area.
    auto* grid = UIKit::object(view, "Grid", {0, (top - bottom) / 2 - 72})->addComponent<UIGrid>();
    grid->cellWidth = 0;
    grid->cellHeight = 144;
    upgrade->mPrefab_ArtefactItem = kListEntry;
    // Appends in type order, so an index into the list equals the artefact type only if the list
    // was empty before; call this once per manager.
    for (size_t i = 0; i < std::size(kLooks); ++i) ui->mPrefab_Artefacts.push_back(artefactPictureName(i));
}

void ArtefactUIBuilder::registerTemplates() {
    // The index is captured by value, as the builder may run long after this loop has ended.
    for (size_t i = 0; i < std::size(kLooks); ++i)
        Templates::add(artefactPictureName(i), [i](World& world) { return buildArtefactPicture(world, i); });
    Templates::add(kRevealEffect, buildRevealEffect);
    Templates::add(kCard, buildCard);
    Templates::add(kListEntry, buildListEntry);
}

// Returns the viewer inactive, with its close and retry buttons hidden as well. `ui` may be null
// here: the viewer is then built but not entered in the manager's list.
UI_Artefact* ArtefactUIBuilder::buildViewer(GameObject* parent, UIManager* ui, const std::string& name, int depth) {
    GameObject* p = UIKit::object(parent, name);
    p->addComponent<UIPanel>()->setDepth(depth);
    UIKit::window(p, {680, 820}, 0, TavLocal::get("뽑기 결과"));
    // Moves the title that UIKit::window made; the path depends on the object names used there.
    p->find("Window/lblTitle")->setLocalPosition({0, 350});
    auto* viewer = p->addComponent<UI_Artefact>();
    // The viewer makes its cards from the template of this name, not from the list entry that the
    // page's field of the same name holds.
    viewer->mPrefab_ArtefactItem = kCard;
    // While the cards turn the back key finds the viewer itself, which has no button: the key does nothing,
    // rather than closing the screen behind it. Once the close button shows, the key presses it.
    p->addComponent<UI_Backkey>();

    auto* grid = UIKit::object(p, "Grid", {0, 60})->addComponent<UIGrid>();
    grid->arrangement = GridArrangement::Horizontal;
    grid->maxPerLine = UI_Artefact::kMaxPerLine;
    grid->cellWidth = kCellWidth;
    grid->cellHeight = kCellHeight;
    grid->centred = true;
    viewer->mp_Grid = grid;

    UIButton* close = UIKit::button(p, "btn_Close", {-150, -250}, {240, 92}, TavLocal::get("닫기"), UIKit::kBlue, 6);
    // The command is bound by its name on `p`, the object that carries the UI_Artefact, so
    // renaming cmd_Close means changing this string too. The same holds for cmd_Retry and cmd_Buy
    // below.
    close->addOnClick(p, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();
    // Hidden until the cards are done, which is also what keeps the back key from finding this
    // button too early.
    close->gameObject()->setActive(false);
    viewer->mp_Close = close->gameObject();

    // No field of the viewer is set to this button here, so its name and that of its "lblPrice"
    // should stay as they are.
    UIButton* retry = UIKit::button(p, "btn_Retry", {150, -250}, {240, 92}, "", UIKit::kOrange, 6);
    retry->addOnClick(p, "cmd_Retry");
    GameObject* r = retry->gameObject();
    UIKit::label(r, "Label", {0, 18}, TavLocal::get("다시 뽑기"), 28, c(UIKit::kText), 7)->setBold(true);
    UIKit::sprite(r, "Gem", {-30, -20}, {28, 28}, "icon_gem", c(UIKit::kGem), 7);
    UIKit::label(r, "lblPrice", {-10, -20}, "", 24, c(UIKit::kText), 7, TextAlign::Left)->setBold(true);
    r->setActive(false);

    // The event offer the short-gems question of a retry sells.
    UIButton* buy = UIKit::button(p, "btn_Buy", {0, -345}, {420, 54}, "", UIKit::kTeal, 6);
    buy->addOnClick(p, "cmd_Buy");
    // The caption is aligned right at 10 and the price left at 24, so the gap of 14 between them
    // stays the same however long either text gets.
    UIKit::label(buy->gameObject(), "Label", {10, 1}, TavLocal::get("이벤트 보석 구매"), 22, c(UIKit::kText), 7,
                 TextAlign::Right)
        ->setBold(true);
    viewer->mlbl_EventPrice =
        UIKit::label(buy->gameObject(), "lblPrice", {24, 1}, "", 22, c(UIKit::kGold), 7, TextAlign::Left);

    p->setActive(false);
    if (ui) ui->mPrefab_UIs.push_back(p);
    return viewer;
}
