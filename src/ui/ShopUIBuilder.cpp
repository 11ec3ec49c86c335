/*
 * Builds the shop panel from UIKit pieces and hands its parts to the UI_Shop component. The build
 * first registers factories for the list rows and for one picture per cash and package entry of
 * the catalogue, storing the template names on the component. It then lays out the window, tabs
 * and pages, wires buttons to the panel by command name, and calls onCreated once the component's
 * pointers are set. Pages here hold only an empty grid; a card comes into being when its
 * template's factory runs. The pages and the finished panel are left inactive.
 */
#include "ui/ShopUIBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "ui/ShopManager.h"
#include "ui/TavDrawEnable.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_Shop.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

constexpr int kListDepth = 51;
// These three names are both the template keys and the names of the cards' root objects, and
// registerTemplates copies them into UI_Shop, so each is spelled in one place.
constexpr const char* kShopItem = "ShopItem";
constexpr const char* kTocItem = "TocItem";
constexpr const char* kSkinItem = "SkinItem";
// With y pointing up, 440 to -615 gives a list 1055 tall, centred at y -87.5. Pages that need room
// above their list subtract it from kPageTop.
constexpr float kPageTop = 440, kPageBottom = -615;  // the pages' area under the tabs
constexpr uint32_t kRowColor = 0x1D3160;

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// A template's root: a panel-like card of the given size.
GameObject* card(World& world, const std::string& name, Vec2 size) {
    // The root is created straight in the world, without a parent, so the UI layer is set by hand.
    GameObject* o = world.create(name);
    o->setLayer(Layer::UI);
    auto* back = o->addComponent<UISprite>();
    back->setSize(size.x, size.y);
    back->setSpriteName(UIKit::kPanel);
    back->setType(SpriteType::Sliced);
    back->setColor(c(kRowColor, 0.95f));
    // The parts placed on a card use depth 1 or more, which keeps this back behind them.
    back->setDepth(0);
    return o;
}

// A gem pack or package: the picture (put in by the shop), its name, and the price button.
GameObject* buildShopItem(World& world) {
    // The page's cell is 336 by 446, so neighbouring cards stay 16 units apart both ways.
    GameObject* o = card(world, kShopItem, {320, 430});
    UIKit::object(o, "Picture");
    UILabel* name = UIKit::label(o, "lblExplain", {0, 20}, "", 30, c(UIKit::kText), 6);
    name->setBold(true);
    UIButton* buy = UIKit::button(o, "Button", {0, -132}, {260, 92}, "", UIKit::kTeal, 6);
    UIKit::label(buy->gameObject(), "lblPrice", {0, 2}, "", 32, c(UIKit::kText), 7)->setBold(true);
    // A sprite in spite of its prefix: it has the button's full size and depth 8 against the
    // price's 7, so activating it covers the price. It starts inactive, which leaves a new row
    // looking unsold.
    UISprite* done = UIKit::sprite(buy->gameObject(), "lblComplete", {}, {260, 92}, UIKit::kButton, c(0x3A4560, 0.96f), 8);
    UIKit::label(done->gameObject(), "Label", {0, 2}, TavLocal::get("구매 완료"), 30, c(UIKit::kTextDim), 9)->setBold(true);
    done->gameObject()->setActive(false);
    return o;
}

// A recommended game: its tile, the featured mark, its name and the install/reward button.
GameObject* buildTocItem(World& world) {
    // The list places these rows 160 units apart, which leaves a gap of 10 between cards.
    GameObject* o = card(world, kTocItem, {664, 150});
    UISprite* tile = UIKit::sprite(o, "Image", {-250, 0}, {112, 112}, UIKit::kPanel, c(UIKit::kBlue), 2);
    UIKit::label(tile->gameObject(), "lblInitial", {0, 2}, "", 56, c(UIKit::kText), 3)->setBold(true);
    UISprite* featured = UIKit::sprite(o, "Recommend", {-282, 52}, {76, 34}, UIKit::kPanel, c(UIKit::kRed), 4);
    UIKit::label(featured->gameObject(), "Label", {0, 1}, TavLocal::get("추천"), 20, c(UIKit::kText), 5)->setBold(true);
    UILabel* name = UIKit::label(o, "lblExplain", {-170, 26}, "", 30, c(UIKit::kText), 6, TextAlign::Left);
    name->setBold(true);
    // The name starts at x -170 and may reach x 100; the button's left edge is at 222 - 95 = 127,
    // so a long title stays clear of it.
    name->setMaxWidth(270);
    UIKit::sprite(o, "Gem", {-156, -30}, {34, 34}, "icon_gem", c(UIKit::kGem), 6);
    UIKit::label(o, "lblReward", {-130, -30}, TavLocal::get("설치 보상 보석 20개"), 22, c(UIKit::kGem), 6, TextAlign::Left);
    UIButton* button = UIKit::button(o, "Button", {222, 0}, {190, 96}, "", UIKit::kOrange, 6);
    GameObject* b = button->gameObject();
    UIKit::label(b, "lblHeader", {0, 2}, "", 30, c(UIKit::kText), 8)->setBold(true);
    // The star sits in a holder that has the same name, so a path to the picture itself needs both
    // levels, while the holder switches it as a whole.
    GameObject* done = UIKit::object(b, "Sprite");
    UIKit::sprite(done, "Sprite", {-70, 0}, {30, 30}, "star", c(UIKit::kGold), 9);
    UIKit::sprite(b, "ArrowLeft", {-80, 0}, {24, 24}, "triangle", c(UIKit::kGold), 9)->gameObject()->setLocalRotation(-90);
    UIKit::sprite(b, "ArrowRight", {80, 0}, {24, 24}, "triangle", c(UIKit::kGold), 9)->gameObject()->setLocalRotation(90);
    return o;
}

// A top-left anchored text block of a row.
UILabel* textBlock(GameObject* row, const std::string& name, Vec2 topLeft, int size, uint32_t color, float width) {
    UILabel* l = UIKit::label(row, name, topLeft, "", size, c(color), 6, TextAlign::Left);
    // With the pivot at the top left, further lines extend downwards from the given point instead
    // of pushing the first line up.
    l->setPivot(Pivot::topLeft());
    l->setMaxWidth(width);
    return l;
}

// A skin: its picture, the wear button with its mark, texts, and the buy-whole button with the price. The
// name carries the count of owned blocks on a second line, the explanation four lines.
GameObject* buildSkinItem(World& world) {
    // The card is 664 wide, so x runs from -332 to 332: the picture takes -325 to -155, the texts
    // -145 to 145 and the buy button 160 to 320. Widening one column means moving the others.
    GameObject* o = card(world, kSkinItem, {664, 232});
    UISprite* plate = UIKit::sprite(o, "Image", {-240, 22}, {170, 170}, UIKit::kRound, c(UIKit::kNavyDeep, 0.9f), 1);
    // The component's rectangle and target pointers are not set here, and its lateUpdate does
    // nothing until all three are filled in for the actual list.
    plate->gameObject()->addComponent<TavDrawEnable>();
    UIButton* use = UIKit::button(o, "BtnUse", {-240, -88}, {150, 44}, TavLocal::get("착용"), UIKit::kBlue, 6);
    // The mark has the same size as the wear button and a higher depth, so when active it replaces
    // the button's caption with its own.
    UISprite* check = UIKit::sprite(use->gameObject(), "imgCheck", {}, {150, 44}, UIKit::kButton, c(UIKit::kTeal), 8);
    UIKit::label(check->gameObject(), "Label", {0, 2}, TavLocal::get("착용중"), 22, c(UIKit::kText), 9)->setBold(true);
    check->gameObject()->setActive(false);
    // The three blocks start at y 106, 46 and -56. That leaves 60 units for the two name lines and
    // 102 for the explanation, so larger fonts or more lines would run into the block below.
    textBlock(o, "lblName", {-145, 106}, 24, UIKit::kText, 290)->setBold(true);
    textBlock(o, "lblExplain", {-145, 46}, 17, UIKit::kTextDim, 290);
    textBlock(o, "lblAbility", {-145, -56}, 21, UIKit::kCyan, 290)->setBold(true);
    UIButton* buy = UIKit::button(o, "BtnBuy", {240, 0}, {160, 120}, "", UIKit::kOrange, 6);
    GameObject* b = buy->gameObject();
    UIKit::label(b, "lblHeader", {0, 28}, TavLocal::get("전체 구입"), 24, c(UIKit::kText), 7)->setBold(true);
    UIKit::sprite(b, "Gem", {-36, -20}, {30, 30}, "icon_gem", c(UIKit::kGem), 7);
    UIKit::label(b, "lblReward", {-14, -20}, "", 28, c(UIKit::kText), 7, TextAlign::Left)->setBold(true);
    // Covers the whole buy button, price included, once activated; it is one depth above the
    // caption, gem and price.
    UISprite* done = UIKit::sprite(b, "lblComplete", {}, {160, 120}, UIKit::kButton, c(0x3A4560, 0.96f), 8);
    UIKit::label(done->gameObject(), "Label", {0, 2}, TavLocal::get("보유중"), 26, c(UIKit::kTextDim), 9)->setBold(true);
    done->gameObject()->setActive(false);
    return o;
}

// A gem pack's picture: more gems the larger the pack, on a glow.
GameObject* buildCashPicture(World& world, const std::string& name, int size) {
    GameObject* o = world.create(name);
    o->setLayer(Layer::UI);
    auto* glow = o->addComponent<UISprite>();
    glow->setSize(190, 190);
    glow->setSpriteName("glow");
    glow->setColor(c(UIKit::kGem, 0.45f));
    glow->setDepth(2);
    // Larger packs pile more gems, front row first.
    static const std::vector<std::vector<Vec2>> kPiles = {
        {{0, 0}},
        {{-32, -4}, {32, -4}},
        {{-40, -20}, {40, -20}, {0, 22}},
        {{-46, -24}, {0, -24}, {46, -24}, {0, 24}},
        {{-52, -26}, {0, -26}, {52, -26}, {-26, 22}, {26, 22}},
    };
    // The pack's index picks the pile, and the clamp lets a catalogue have more packs than there
    // are piles: index 1 shows two gems, while index 7 becomes 4 and shows five.
    const std::vector<Vec2>& pile = kPiles[size_t(std::clamp(size, 0, int(kPiles.size()) - 1))];
    // Gems shrink as the pile grows so that it keeps to the glow: one gem is 110 wide, two are 84
    // each, three or more 70.
    const float gem = pile.size() == 1 ? 110.0f : pile.size() == 2 ? 84.0f : 70.0f;
    // Depth falls from 9 with each gem, so those listed first overlap those behind. The fifth gets
    // 9 - 4 = 5, still above the glow's 2; a pile of eight would reach the glow's depth.
    for (size_t i = 0; i < pile.size(); ++i)
        UIKit::sprite(o, "Gem" + std::to_string(i), pile[i], {gem, gem}, "icon_gem", c(UIKit::kGem), 9 - int(i));
    return o;
}

// A package's picture: a framed box with its symbol and its name (the row shows no other name).
GameObject* buildPackagePicture(World& world, const std::string& name, int number, const std::string& title) {
    struct Symbol {
        const char* picture;
        uint32_t color;
    };
    static constexpr Symbol kSymbols[] = {{"cross", UIKit::kRed},        {"icon_gem", UIKit::kGem},     {"triangle", UIKit::kTeal},
                                          {"flame", UIKit::kOrange},    {"icon_bomb", UIKit::kOrange}, {"star", UIKit::kGold},
                                          {"hexagon_frame", 0xC77DFF}};
    // Symbols repeat when there are more packages than entries: number 8 gives 8 % 7 = 1, the gem.
    // The number must not be negative, as the cast would turn it into a huge value before the
    // remainder.
    const Symbol& s = kSymbols[size_t(number) % std::size(kSymbols)];
    GameObject* o = world.create(name);
    o->setLayer(Layer::UI);
    auto* frame = o->addComponent<UISprite>();
    frame->setSize(288, 250);
    frame->setSpriteName(UIKit::kPanel);
    frame->setType(SpriteType::Sliced);
    frame->setColor(c(UIKit::kGold));
    frame->setDepth(2);
    // Eight units smaller than the gold panel in both directions, so a gold border 4 units wide
    // remains visible.
    UIKit::sprite(o, "Inner", {}, {280, 242}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.97f), 3);
    UIKit::sprite(o, "Glow", {0, 30}, {200, 200}, "glow", c(s.color, 0.35f), 4);
    UIKit::sprite(o, "Symbol", {0, 30}, {110, 110}, s.picture, c(s.color), 5);
    // The title is translated when the picture is made, not when its template is registered.
    UILabel* label = UIKit::label(o, "lblName", {0, -82}, TavLocal::get(title), 28, c(UIKit::kGold), 6);
    label->setBold(true);
    label->setMaxWidth(268);
    return o;
}

// A scrolled, clipped list at a canvas rectangle of `page`, with its "Grid" child.
UIGrid* scrollList(GameObject* page, Vec2 centre, Vec2 size, Vec2 cell, int perLine) {
    // The view is centred on the rectangle and the clip region has no offset, so both share one
    // centre and child positions are measured from the middle of the list.
    GameObject* view = UIKit::object(page, "Scroll View", centre);
    auto* clip = view->addComponent<UIPanel>();
    clip->setDepth(kListDepth);
    clip->setClipping({}, size);
    view->addComponent<UIScrollView>();
    // The grid's origin is the centre of the first cell. For two columns of 336 by 446 in a list
    // 1055 tall it is at x -168 and y 527.5 - 223 = 304.5, so the first row touches the top edge
    // and the columns lie evenly about the middle.
    auto* grid = UIKit::object(view, "Grid", {perLine > 1 ? -(perLine - 1) * cell.x / 2 : 0, size.y / 2 - cell.y / 2})
                     ->addComponent<UIGrid>();
    grid->cellWidth = cell.x;
    grid->cellHeight = cell.y;
    // A single column is arranged vertically with a limit of 0, and its cell width may be 0
    // because the x offset is computed only for several columns.
    grid->maxPerLine = perLine > 1 ? perLine : 0;
    grid->arrangement = perLine > 1 ? GridArrangement::Horizontal : GridArrangement::Vertical;
    return grid;
}

// A page spans from `top` down to kPageBottom: top 370 gives a list 985 tall, centred at y -122.5.
// It starts hidden, so opening the shop has to activate one.
GameObject* page(GameObject* panel, const char* name, float top, Vec2 cell, int perLine) {
    GameObject* p = UIKit::object(panel, name);
    scrollList(p, {0, (top + kPageBottom) / 2}, {680, top - kPageBottom}, cell, perLine);
    p->setActive(false);
    return p;
}

GameObject* tab(GameObject* panel, int i, const char* caption, const char* command) {
    constexpr float kWidth = 164;
    // Tabs are 170 apart and centred for exactly four: x is -255, -85, 85 and 255 for i from 0 to
    // 3. A fifth would need a new offset and width.
    UIButton* b = UIKit::button(panel, std::string("Tab") + std::to_string(i), {-1.5f * (kWidth + 6) + (kWidth + 6) * i, 488},
                                {kWidth, 76}, TavLocal::get(caption), UIKit::kBlue, 6);
    b->addOnClick(panel, command);
    // The selection mark is 4 units larger than the tab and one depth below it, so only a gold rim
    // shows, plus the bar that sticks out under the tab's lower edge.
    UISprite* check = UIKit::sprite(b->gameObject(), "check", {}, {kWidth + 4, 80}, UIKit::kPanel, c(UIKit::kGold), 5);
    UIKit::sprite(check->gameObject(), "Bar", {0, -46}, {kWidth - 40, 8}, UIKit::kBar, c(UIKit::kGold), 5);
    check->gameObject()->setActive(false);
    UIKit::badge(b->gameObject(), {70, 30}, 9);
    return b->gameObject();
}

void registerTemplates(UI_Shop* shop) {
    Templates::add(kShopItem, buildShopItem);
    Templates::add(kTocItem, buildTocItem);
    Templates::add(kSkinItem, buildSkinItem);
    shop->mPrefab_ShopItem = kShopItem;
    shop->mPrefab_TocItem = kTocItem;
    shop->mPrefab_SkinItem = kSkinItem;
    ShopManager* catalogue = ShopManager::getInstance();
    // Without a catalogue the count is 0 and no pictures are registered. Names are pushed in
    // catalogue order, so position i in mPrefab_Cashes belongs to cash item i; the package loop
    // keeps the same rule.
    for (int i = 0, n = catalogue ? catalogue->getCount(SHOPITEMTYPE_CASH) : 0; i < n; ++i) {
        const std::string name = catalogue->getItem(SHOPITEMTYPE_CASH, i)->mstr_Prefab;
        // The factory runs later, so it captures its own copies of the name and index rather than
        // references to loop variables.
        Templates::add(name, [name, i](World& world) { return buildCashPicture(world, name, i); });
        shop->mPrefab_Cashes.push_back(name);
    }
    for (int i = 0, n = catalogue ? catalogue->getCount(SHOPITEMTYPE_PACKAGE) : 0; i < n; ++i) {
        const ShopItem* item = catalogue->getItem(SHOPITEMTYPE_PACKAGE, i);
        // Both strings are copied out of the item so the factory does not hold on to the
        // catalogue's pointer.
        const std::string name = item->mstr_Prefab, title = item->mstr_Name;
        Templates::add(name, [name, i, title](World& world) { return buildPackagePicture(world, name, i, title); });
        shop->mPrefab_Packages.push_back(name);
    }
}

}  // namespace

void ShopUIBuilder::build(GameObject* screens, UIManager* ui, GameObject* skinResult) {
    GameObject* p = UIKit::object(screens, UI_Shop::kName);
    auto* shop = p->addComponent<UI_Shop>();
    registerTemplates(shop);
    UIKit::window(p, {704, 1256}, 0, TavLocal::get("상점"));
    // Moves the title that UIKit::window has just created. The result is used without a null
    // check, so this path must match the names the window gives its children.
    p->find("Window/lblTitle")->setLocalPosition({0, 578});
    UIKit::sprite(p, "GoldIcon", {-300, 590}, {34, 34}, "icon_gold", c(UIKit::kGold), 6);
    // The two balance labels are stored on the UIManager, not on the shop component.
    ui->mp_UIGoldinShop = UIKit::label(p, "lblGold", {-276, 590}, "0", 24, c(UIKit::kGold), 6, TextAlign::Left);
    UIKit::sprite(p, "CashIcon", {-300, 550}, {34, 34}, "icon_gem", c(UIKit::kGem), 6);
    ui->mp_UICashinShop = UIKit::label(p, "lblCash", {-276, 550}, "0", 24, c(UIKit::kGem), 6, TextAlign::Left);
    UIButton* close = UIKit::button(p, "btnClose", {305, 580}, {70, 70}, "X", UIKit::kRed, 8);
    close->addOnClick(p, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();

    // Each tab sends its command to the panel, where UI_Shop sits. The command is plain text, so
    // renaming a handler needs the same change here.
    shop->mp_CashButton = tab(p, 0, "보석", "setMode_Cash");
    shop->mp_PackageButton = tab(p, 1, "패키지", "setMode_Package");
    shop->mp_FreeArtefactButton = tab(p, 2, "무료 보석", "setMode_FreeArtefact");
    shop->mp_SkinButton = tab(p, 3, "스킨", "setMode_Skin");

    shop->mp_CashShop = page(p, "CashShop", kPageTop, {336, 446}, 2);
    shop->mp_PackageShop = page(p, "PackageShop", kPageTop, {336, 446}, 2);
    // The list begins 70 units lower, at y 370, leaving a strip for the notice centred at y 410.
    shop->mp_FreeArtefactShop = page(p, "FreeArtefactShop", kPageTop - 70, {0, 160}, 1);
    UIKit::label(shop->mp_FreeArtefactShop, "lblInfo", {0, kPageTop - 30},
                 TavLocal::get("추천 게임을 설치하고 돌아오면 게임마다 한번 보석 20개를 드립니다."), 20, c(UIKit::kTextDim), 6)
        ->setMaxWidth(640);
    // Here the list starts at y 310. The two draw buttons are centred at y 382 and 100 tall, so
    // they end at 332, 22 units above it.
    shop->mp_Skin = page(p, "SkinShop", kPageTop - 130, {0, 242}, 1);
    UIButton* one = UIKit::button(shop->mp_Skin, "BtnBuyOne", {-168, kPageTop - 58}, {320, 100}, "", UIKit::kTeal, 6);
    UIButton* ten = UIKit::button(shop->mp_Skin, "BtnBuyTen", {168, kPageTop - 58}, {320, 100}, "", UIKit::kOrange, 6);
    // The two draw buttons differ only in these values. The printed prices come from UI_Shop's
    // constants, so the labels follow when those change.
    struct Draw {
        UIButton* button;
        const char* caption;
        int price;
        const char* command;
    } draws[] = {{one, "랜덤 블럭 1개", UI_Shop::kBuyOnePrice, "cmd_Skin_BuyOne"},
                 {ten, "랜덤 블럭 10개", UI_Shop::kBuyTenPrice, "cmd_Skin_BuyTen"}};
    for (const Draw& d : draws) {
        GameObject* b = d.button->gameObject();
        UIKit::label(b, "lblHeader", {0, 22}, TavLocal::get(d.caption), 28, c(UIKit::kText), 7)->setBold(true);
        UIKit::sprite(b, "Gem", {-30, -22}, {30, 30}, "icon_gem", c(UIKit::kGem), 7);
        UIKit::label(b, "lblPrice", {-8, -22}, std::to_string(d.price), 28, c(UIKit::kText), 7, TextAlign::Left)->setBold(true);
        d.button->addOnClick(p, d.command);
    }
    shop->mp_SkinResult = skinResult;
    // Called after the templates, tabs, pages and skin viewer have been assigned, so the component
    // can rely on them; keep new assignments above this call.
    shop->onCreated();
    p->setActive(false);
    ui->mPrefab_UIs.push_back(p);
}
