/*
 * Builds the battle UI in code. connect() hands build() to the battle scene as its HUD builder;
 * build() registers the templates, makes the root, fills the HUD and then lets the other builders
 * add their screens. The widgets are stored in UIManager, UI_Ingame and SceneGame, which hold them
 * from then on. Names tie the parts together: buttons send commands by name, children are found by
 * name and templates are created by name, so a renamed object needs the same change wherever it is
 * looked up. Depth numbers set what is drawn over what.
 */
#include "ui/IngameUIBuilder.h"

#include "battle/BattleScene.h"
#include "battle/EdgeMarker.h"
#include "battle/ItemEffect.h"
#include "battle/SceneGame.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "ui/ArtefactUIBuilder.h"
#include "ui/BattleModeUIBuilder.h"
#include "ui/GameOverUIBuilder.h"
#include "ui/MessageItem.h"
#include "ui/OptionPanels.h"
#include "ui/PopupManager.h"
#include "ui/RewardUIBuilder.h"
#include "ui/SceneUI.h"
#include "ui/TavAdManager.h"
#include "net/GameListManager.h"
#include "ui/ShopManager.h"
#include "ui/ShopUIBuilder.h"
#include "ui/TutorialPanel.h"
#include "ui/UIArt.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_Counter.h"
#include "ui/UI_Ingame.h"
#include "ui/UpgradeUIBuilder.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

constexpr int kTutorialDepth = 80;  // over every screen, under the popups
constexpr const char* kMessageTemplate = "MessageItem";
constexpr const char* kItemEffectTemplate = "ItemEffect";
constexpr const char* kOtherPlayerPositionTemplate = "OtherPlayerPositionItem";
constexpr const char* kOtherPlayerNameTemplate = "OtherPlayerNameItem";
constexpr const char* kBossPositionTemplate = "BossPositionItem";
constexpr uint32_t kOtherPlayerColor = 0xFF9B87;  // the colour intruding players' names are shown in

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// The picture of each item of the item table, by its template number: a child "img_Item_<n>" shows it.
struct ItemIcon {
    const char* picture;
    uint32_t color;
};
// An entry's position is its item number, so new entries belong at the end. The list runs from 0
// to 12; entry 7, for example, is the bomb picture and becomes "img_Item_7". Inserting one in the
// middle would shift the pictures of all items after it.
constexpr ItemIcon kItemIcons[] = {
    {"icon_gold", UIKit::kGold},     {"triangle", UIKit::kRed},     {"diamond", UIKit::kCyan},
    {"hexagon", UIKit::kTeal},       {"icon_gold", UIKit::kOrange}, {"star", UIKit::kGold},
    {"cross", UIKit::kRed},          {"icon_bomb", UIKit::kOrange}, {"icon_electro", UIKit::kCyan},
    {"icon_gem", 0xC77DFF},          {"hexagon_frame", UIKit::kTeal}, {"icon_gem", UIKit::kGem},
    {"icon_gold", UIKit::kGold},
};

// The item pictures, all hidden, under `parent`: the code shows the one it needs by name.
void itemPictures(GameObject* parent, Vec2 at, float size, int depth) {
    // All the pictures share one place and depth, so whoever shows one has to hide the one shown
    // before.
    for (size_t i = 0; i < std::size(kItemIcons); ++i)
        UIKit::sprite(parent, "img_Item_" + std::to_string(i), at, {size, size}, kItemIcons[i].picture,
                      c(kItemIcons[i].color), depth)
            ->gameObject()
            ->setActive(false);
}

// A label with a picture before it: the gold and gem counts of the top bar.
UILabel* currency(GameObject* parent, const std::string& name, Vec2 at, const char* picture, uint32_t color) {
    // The number is placed 30 to the right of the picture's centre: for "lblGold" the picture is
    // at x -325 and the number at -295.
    UIKit::sprite(parent, name + "Icon", at, {40, 40}, picture, c(color), 12);
    return UIKit::label(parent, name, at + Vec2{30, 0}, "0", 30, c(color), 12, TextAlign::Left);
}

// Makes one side flame with two separate tweens. The flicker is returned and the slide comes back
// through `move`, so the caller can start each on its own. `side` is -1 or 1 and mirrors the
// positions: with -1 the flame rests at x -460 and slides in to -330.
UITweener* flame(GameObject* hud, const std::string& name, float side, uint32_t color, UITweener** move) {
    UISprite* s = UIKit::sprite(hud, name, {side * 460, 0}, {110, 900}, "flame", c(color, 0.55f), 2);
    auto* flicker = s->gameObject()->addComponent<TweenAlpha>();
    flicker->from = 0.3f;
    flicker->to = 0.75f;
    flicker->timeline.duration = 0.25f;
    // PingPong runs the alpha back and forth between 0.3 and 0.75, a quarter of a second each way,
    // until the tween is disabled.
    flicker->timeline.style = TweenStyle::PingPong;
    flicker->setEnabled(false);
    auto* slide = s->gameObject()->addComponent<TweenPosition>();
    slide->from = {side * 460, 0};
    slide->to = {side * 330, 0};
    slide->timeline.duration = 0.4f;
    slide->timeline.method = TweenMethod::EaseOut;
    slide->setEnabled(false);
    *move = slide;
    return flicker;
}

// Stacks an item button from back to front: plate, ring, icon and, on top, the dark disc that
// shades the icon while the item cools down. The caller finds that disc by its name "Cooldown".
UIButton* itemButton(GameObject* hud, const std::string& name, Vec2 at, const char* picture, uint32_t color) {
    UISprite* back = UIKit::sprite(hud, name, at, {108, 108}, UIKit::kRound, c(UIKit::kNavy, 0.92f), 10);
    UIKit::sprite(back->gameObject(), "Ring", {}, {108, 108}, "ring", c(color), 11);
    UIKit::sprite(back->gameObject(), "Icon", {}, {60, 60}, picture, c(color), 12);
    UISprite* cool = UIKit::sprite(back->gameObject(), "Cooldown", {}, {100, 100}, UIKit::kRound,
                                   c(UIKit::kNavyDeep, 0.7f), 13);
    // The disc is cut radially by its fill amount: 1 covers the whole icon, 0.5 half of it, and
    // the starting 0 none, so a new button looks ready.
    cool->setType(SpriteType::Filled);
    cool->setFillDirection(FillDirection::Radial360);
    cool->setFillAmount(0);
    return back->gameObject()->addComponent<UIButton>();
}

// Builds the battle HUD and stores its widgets in `ui` and in the UI_Ingame component added here.
// Buttons send their commands to one of two objects: `hud` for battle actions such as items, speed
// and upgrade, and the UIManager's object for the option and reward screens.
void buildHud(GameObject* hud, UIManager* ui) {
    auto* ingame = hud->addComponent<UI_Ingame>();
    // The touch area: presses on the bare field steer the base.
    UISprite* touch = UIKit::sprite(hud, "TouchArea", {}, {2000, 2400}, "", c(0, 0), -100);
    // Press and release are wired as a pair, so what a press enables, the release disables again.
    // The area's depth of -100 puts it under the other widgets made in this method, whose depths
    // start at 2.
    auto* trigger = touch->gameObject()->addComponent<UIEventTrigger>();
    trigger->onPress.push_back(EventDelegate::of(hud, "cmd_TouchCheck_Enable"));
    trigger->onRelease.push_back(EventDelegate::of(hud, "cmd_TouchCheck_Disable"));

    UIKit::sprite(hud, "TopBar", {0, 585}, {740, 150}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.72f), 5);
    ui->mp_UIGold = currency(hud, "lblGold", {-325, 610}, "icon_gold", UIKit::kGold);
    ui->mp_UICash = currency(hud, "lblCash", {-325, 560}, "icon_gem", UIKit::kGem);

    ui->mUI_ExpLabel = UIKit::label(hud, "lblLevel", {70, 618}, "", 28, c(UIKit::kText), 12);
    ui->mUI_ExpLabel->setBold(true);
    // Shrinks the level text from 1.8 times its size to normal with a bounce. It is left disabled
    // so that it does not play as soon as the HUD appears.
    auto* levelPop = ui->mUI_ExpLabel->gameObject()->addComponent<TweenScale>();
    levelPop->from = {1.8f, 1.8f};
    levelPop->to = {1, 1};
    levelPop->timeline.duration = 0.6f;
    levelPop->timeline.method = TweenMethod::BounceOut;
    levelPop->setEnabled(false);
    ui->mUI_ExpGauge = UIKit::gauge(hud, "ExpGauge", {70, 582}, {300, 24}, UIKit::kCyan, 11);
    ui->mUI_ExpLabelPercent = UIKit::label(hud, "lblExpPercent", {70, 582}, "", 18, c(UIKit::kText), 14);

    UIButton* option = UIKit::button(hud, "btnOption", {310, 598}, {76, 76}, "II", UIKit::kBlue, 12);
    option->addOnClick(ui->gameObject(), "cmd_Option_Open");
    // Badges are filed in mp_Counters under their counter value, so a badge is reached by what it
    // counts and not by the button that carries it.
    ui->mp_Counters[UIManager::COUNTER_EVALUATION_2] = UIKit::badge(option->gameObject(), {28, 18}, 16);

    // The red bar is 6 smaller than its back in both directions, which leaves a border of 3 all
    // round. modeObjects() looks this object up by the name "BossGauge".
    UISprite* bossBack = UIKit::sprite(hud, "BossGauge", {0, 520}, {480, 30}, UIKit::kBar, c(UIKit::kNavyDeep, 0.9f), 11);
    ui->mUI_BossGauge =
        UIKit::sprite(bossBack->gameObject(), "Foreground", {}, {474, 24}, UIKit::kBar, c(UIKit::kRed), 12);
    ui->mUI_BossGauge->setType(SpriteType::Filled);
    ui->mUI_BossLabel = UIKit::label(bossBack->gameObject(), "lblBoss", {0, 0}, "", 20, c(UIKit::kText), 13);

    UIButton* reward = UIKit::button(hud, "btnLevelUpReward", {300, 470}, {100, 60}, TavLocal::get("보상"),
                                     UIKit::kGold, 12);
    reward->addOnClick(ui->gameObject(), "cmd_LevelUpReward_Open");
    ui->mp_Counters[UIManager::COUNTER_LEVELUP] = UIKit::badge(reward->gameObject(), {44, 24}, 16);

    // Message plates are 52 high, so a cell height of 58 leaves a gap of 6 between two messages.
    // The item markers below are 52 wide in cells of 60, a gap of 8.
    auto* messages = UIKit::object(hud, "MessageGrid", {0, 400})->addComponent<UIGrid>();
    messages->cellHeight = 58;
    ui->mp_MessageGrid = messages;
    auto* effects = UIKit::object(hud, "ItemEffectGrid", {-320, -405})->addComponent<UIGrid>();
    effects->arrangement = GridArrangement::Horizontal;
    effects->cellWidth = 60;
    ui->mp_ItemEffectsGrid = effects;

    UIKit::sprite(hud, "BottomBar", {0, -575}, {740, 170}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.72f), 5);
    ui->mUI_OverhitGauge = UIKit::gauge(hud, "OverhitGauge", {0, -468}, {460, 26}, UIKit::kOrange, 11);
    ui->mUI_OverhitLabel = UIKit::label(hud, "lblOverhit", {0, -468}, "", 20, c(UIKit::kText), 14);
    // The gauge is 460 wide and centred, so it begins at x -230; the title is centred at -300, to
    // the left of it.
    UIKit::label(hud, "lblOverhitTitle", {-300, -468}, TavLocal::get("오버히트"), 20, c(UIKit::kOrange), 14);

    struct Item {
        const char* name;
        const char* picture;
        uint32_t color;
        const char* command;
        UIManager::Counter counter;
    } items[] = {
        {"btnItemBomb", "icon_bomb", UIKit::kOrange, "cmd_Item_Bomb", UIManager::COUNTER_BOMB},
        {"btnItemElectro", "icon_electro", UIKit::kCyan, "cmd_Item_Electro", UIManager::COUNTER_ELECTRO},
        {"btnItemOverhit", "icon_overhit", UIKit::kRed, "cmd_Item_Overhit", UIManager::COUNTER_OVERHIT},
    };
    // Must keep the order of `items`: entry i receives the cooldown disc of button i. If only one
    // of the two lists were reordered, a cooldown would show on the wrong button.
    UISprite** cooldowns[] = {&ingame->mp_SpriteItemBomb, &ingame->mp_SpriteItemElectro, &ingame->mp_SpriteItemOverhit};
    for (int i = 0; i < 3; ++i) {
        // The buttons stand 128 apart at x -260, -132 and -4. Each is 108 wide, which leaves 20
        // between them, and the last ends at 50, clear of the upgrade button that begins at 120.
        UIButton* b = itemButton(hud, items[i].name, {-260.0f + 128.0f * i, -570}, items[i].picture, items[i].color);
        b->addOnClick(hud, items[i].command);
        ui->mp_Counters[items[i].counter] = UIKit::badge(b->gameObject(), {40, 40}, 16);
        *cooldowns[i] = b->gameObject()->find("Cooldown")->getComponent<UISprite>();
    }

    // The button's own text is left empty, and a separate label is kept in mlbl_Speed so that the
    // shown speed can be changed later.
    UIButton* speed = UIKit::button(hud, "btnSpeed", {-300, 470}, {100, 56}, "", UIKit::kBlue, 12);
    speed->addOnClick(hud, "cmd_SpeedUp");
    ingame->mlbl_Speed = UIKit::label(speed->gameObject(), "lblSpeed", {0, 1}, "x1.0", 24, c(UIKit::kText), 13);
    UIButton* autoPlay = UIKit::button(hud, "btnAutoPlay", {-185, 470}, {110, 56}, "", UIKit::kBlue, 12);
    autoPlay->addOnClick(hud, "cmd_AutoPlay");
    UIKit::label(autoPlay->gameObject(), "Label", {14, 1}, TavLocal::get("자동"), 24, c(UIKit::kText), 13);
    UIKit::sprite(autoPlay->gameObject(), "Box", {-32, 0}, {26, 26}, UIKit::kRound, c(UIKit::kNavyDeep), 13);
    // The check is a smaller square over the box, kept as an object so that it can be switched on
    // and off without touching the box.
    ingame->mp_AutoPlayCheck =
        UIKit::sprite(autoPlay->gameObject(), "Check", {-32, 0}, {16, 16}, UIKit::kRound, c(UIKit::kTeal), 14)->gameObject();

    UISprite* goldUp = UIKit::sprite(hud, "GoldUp", {0, 470}, {220, 44}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.8f), 12);
    // The pointers are stored before the object is hidden, so it can be shown again through them
    // without a search by name.
    ingame->mp_objGoldUp = goldUp->gameObject();
    ingame->mp_lblGoldUp = UIKit::label(goldUp->gameObject(), "Label", {-10, 0}, "", 22, c(UIKit::kGold), 13);
    ingame->mp_lblGoldUpMax = UIKit::label(goldUp->gameObject(), "Max", {88, 0}, "MAX", 18, c(UIKit::kRed), 13)->gameObject();
    goldUp->gameObject()->setActive(false);

    GameObject* generator = UIKit::object(hud, "ItemGenerator", {200, -405});
    UISprite* genBack = UIKit::sprite(generator, "Gauge", {0, -14}, {220, 12}, UIKit::kBar, c(UIKit::kNavyDeep, 0.9f), 12);
    // The bar is 216 by 8 in a back of 220 by 12, a border of 2. Being a filled sprite, it shows
    // progress by its fill amount and keeps its size.
    ingame->mp_ItemGenerator_Gauge =
        UIKit::sprite(genBack->gameObject(), "Foreground", {}, {216, 8}, UIKit::kBar, c(UIKit::kTeal), 13);
    ingame->mp_ItemGenerator_Gauge->setType(SpriteType::Filled);
    ingame->mp_ItemGenerator_Label = UIKit::label(generator, "Label", {0, 8}, "", 20, c(UIKit::kTeal), 13);
    ingame->mp_ItemGenerator = generator;
    generator->setActive(false);
    UIButton* upgrade = UIKit::button(hud, "btnUpgrade", {230, -570}, {220, 90}, TavLocal::get("업그레이드"),
                                      UIKit::kTeal, 12);
    upgrade->addOnClick(hud, "cmd_Upgrade_Open");
    ui->mp_Counters[UIManager::COUNTER_INGAME_UPGRADE] = UIKit::badge(upgrade->gameObject(), {100, 38}, 16);

    // Banners and flames, hidden until called.
    UISprite* boss = UIKit::sprite(hud, "BossMessage", {0, 250}, {600, 110}, UIKit::kPanel, c(UIKit::kRed, 0.9f), 20);
    UIKit::label(boss->gameObject(), "Label", {0, 0}, TavLocal::get("보스 출현!"), 48, c(UIKit::kText), 21)->setBold(true);
    // Both the tween and the banner start switched off. Showing the banner alone does not play the
    // pop; the tween has to be started as well.
    auto* pop = boss->gameObject()->addComponent<TweenScale>();
    pop->from = {0.3f, 0.3f};
    pop->to = {1, 1};
    pop->timeline.duration = 0.6f;
    pop->timeline.method = TweenMethod::BounceOut;
    pop->setEnabled(false);
    boss->gameObject()->setActive(false);
    ui->mp_BossMessage = boss->gameObject();

    UISprite* join = UIKit::sprite(hud, "OtherPlayerJoin", {0, 160}, {640, 80}, UIKit::kPanel, c(UIKit::kNavy, 0.9f), 20);
    UIKit::label(join->gameObject(), "Label", {0, 0}, "", 28, c(UIKit::kText), 21);
    // The fade waits 2.5 seconds and then takes 0.5, so the banner is gone 3 seconds after the
    // tween starts. Unlike the boss banner, this object stays active and is invisible only through
    // its alpha of 0.
    auto* fade = join->gameObject()->addComponent<TweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    fade->timeline.delay = 2.5f;
    fade->timeline.duration = 0.5f;
    fade->setEnabled(false);
    join->setAlpha(0);
    ui->mUI_OtherPlayerJoin = join->gameObject();

    // The 2X and 4X flames of a side lie in the same place and differ only in colour. For each one
    // the flicker is the return value and the slide is written to the MOVE pointer.
    ui->mp_Overheat2X_L = flame(hud, "Overheat2X_L", -1, UIKit::kOrange, &ui->mp_Overheat2X_MOVE_L);
    ui->mp_Overheat2X_R = flame(hud, "Overheat2X_R", 1, UIKit::kOrange, &ui->mp_Overheat2X_MOVE_R);
    ui->mp_Overheat4X_L = flame(hud, "Overheat4X_L", -1, UIKit::kRed, &ui->mp_Overheat4X_MOVE_L);
    ui->mp_Overheat4X_R = flame(hud, "Overheat4X_R", 1, UIKit::kRed, &ui->mp_Overheat4X_MOVE_R);

    // These are the names under which registerTemplates() adds the two builders; creating an item
    // by any other name would not reach them.
    ui->mPrefab_MessageItem = kMessageTemplate;
    ui->mPrefab_ItemEffect = kItemEffectTemplate;
}

// What the HUD shows only in one game mode: the boss gauge in the normal mode, the score in the battle mode.
void modeObjects(GameObject* hud, GameObject* battleScene) {
    auto* scene = battleScene ? battleScene->getComponent<SceneGame>() : nullptr;
    // Without a battle scene there is no mode to follow, so no score label is made and the boss
    // gauge belongs to no mode list.
    if (!scene) return;
    UILabel* score = UIKit::label(hud, "lblPVPScore", {0, 520}, "", 34, c(UIKit::kGold), 13);
    score->setBold(true);
    // The score takes the same place as the boss gauge, (0, 520), so it starts hidden and the two
    // must not be shown together.
    score->gameObject()->setActive(false);
    scene->mUI_PVPScore = score;
    // The gauge is found by name among the HUD's children, so buildHud() has to run before this.
    scene->mp_UIGameMode_Normal.push_back(Handle<GameObject>::of(hud->find("BossGauge")));
    scene->mp_UIGameMode_PVP.push_back(Handle<GameObject>::of(score->gameObject()));
}

GameObject* buildMessageItem(World& world) {
    GameObject* o = world.create(kMessageTemplate);
    o->setLayer(Layer::UI);
    auto* back = o->addComponent<UISprite>();
    back->setSize(600, 52);
    back->setSpriteName(UIKit::kPanel);
    back->setType(SpriteType::Sliced);
    back->setColor(c(UIKit::kNavyDeep, 0.8f));
    back->setDepth(30);
    o->addComponent<MessageItem>();
    UIKit::label(o, "Label", {10, 0}, "", 26, c(UIKit::kText), 31);
    UIKit::sprite(o, "img_Gold", {-270, 0}, {36, 36}, "icon_gold", c(UIKit::kGold), 31)->gameObject()->setActive(false);
    UIKit::sprite(o, "img_Cash", {-270, 0}, {36, 36}, "icon_gem", c(UIKit::kGem), 31)->gameObject()->setActive(false);
    // The gold, the gem and all item pictures lie on one spot at the left end of the plate and
    // start hidden, so a message without a picture needs no extra step.
    itemPictures(o, {-270, 0}, 36, 31);
    // Shows for a moment, then fades and removes itself.
    auto* show = o->addComponent<TweenAlpha>();
    // The message stays for 2.2 seconds and fades for 0.6, so "finish" is called 2.8 seconds after
    // the start. This tween is left enabled, unlike those of the HUD, because each message is made
    // to be shown at once.
    show->from = 1;
    show->to = 0;
    show->timeline.delay = 2.2f;
    show->timeline.duration = 0.6f;
    show->onFinished.push_back(EventDelegate::of(o, "finish"));
    return o;
}

// A running item's marker: its picture in a ring, with a filled sprite "Gauge" for the time left.
GameObject* buildItemEffect(World& world) {
    GameObject* o = world.create(kItemEffectTemplate);
    o->setLayer(Layer::UI);
    auto* back = o->addComponent<UISprite>();
    back->setSize(52, 52);
    back->setSpriteName(UIKit::kRound);
    back->setColor(c(UIKit::kNavyDeep, 0.85f));
    back->setDepth(20);
    itemPictures(o, {}, 34, 21);
    UISprite* gauge = UIKit::sprite(o, "Gauge", {}, {52, 52}, "ring", c(UIKit::kTeal), 22);
    // The ring lies over the picture and is cut radially, so the time left reads as an arc around
    // the icon.
    gauge->setType(SpriteType::Filled);
    gauge->setFillDirection(FillDirection::Radial360);
    o->addComponent<ItemEffect>();
    return o;
}

// Where an intruding base is while it is off screen: a plate at the screen's edge with an arrow ("Container"
// turns it towards the base) and the player's name and distance ("Label").
GameObject* buildOtherPlayerPosition(World& world) {
    GameObject* o = world.create(kOtherPlayerPositionTemplate);
    o->setLayer(Layer::UI);
    auto* plate = o->addComponent<UISprite>();
    plate->setSize(44, 44);
    plate->setSpriteName(UIKit::kRound);
    plate->setColor(c(UIKit::kNavyDeep, 0.85f));
    plate->setDepth(18);
    // The arrow sits 32 above the centre of "Container", which is also the centre of the plate, so
    // turning the container swings the arrow around the plate's edge. The label hangs on the
    // marker itself and therefore stays upright.
    GameObject* arrow = UIKit::object(o, "Container");
    UIKit::sprite(arrow, "Arrow", {0, 32}, {26, 22}, "triangle", c(kOtherPlayerColor), 19);
    UIKit::sprite(o, "Dot", {}, {18, 18}, UIKit::kRound, c(kOtherPlayerColor), 19);
    UIKit::label(o, "Label", {0, -44}, "", 18, c(kOtherPlayerColor), 19);
    return o;
}

// The name tag that follows an intruding base on screen.
GameObject* buildOtherPlayerName(World& world) {
    GameObject* o = world.create(kOtherPlayerNameTemplate);
    o->setLayer(Layer::UI);
    // The text is raised 18 above the tag's own position, which is the point that gets moved.
    UIKit::label(o, "Label", {0, 18}, "", 22, c(kOtherPlayerColor), 18)->setBold(true);
    return o;
}

// The boss marker at the screen's edge: a red disc with the distance, and an arrow on its "Container" that
// the boss turns towards itself.
GameObject* buildBossPosition(World& world) {
    GameObject* obj = world.create(kBossPositionTemplate);
    obj->setLayer(Layer::UI);
    UIKit::sprite(obj, "back", {}, {92, 92}, UIKit::kRound, UIKit::color(0x7A1010, 0.85f), 40);
    GameObject* arrow = UIKit::object(obj, "Container");
    // The disc has a radius of 46 and the arrow, 26 high, is centred 58 out, so it spans 45 to 71
    // and just touches the rim at whatever angle the container is turned.
    UIKit::sprite(arrow, "arrow", {0, 58}, {34, 26}, "triangle", UIKit::color(0xFF3A3A), 41);
    UIKit::label(obj, "Label", {0, 0}, "보스", 22, UIKit::color(0xFFFFFF), 42);
    return obj;
}

}  // namespace

// Adds the templates of the upgrade and reward screens along with the HUD's own. A template is
// only a name and a builder function here; nothing is created until someone asks for that name.
void IngameUIBuilder::registerTemplates() {
    UpgradeUIBuilder::registerTemplates();
    RewardUIBuilder::registerTemplates();
    Templates::add(kMessageTemplate, buildMessageItem);
    Templates::add(kItemEffectTemplate, buildItemEffect);
    Templates::add(kOtherPlayerPositionTemplate, buildOtherPlayerPosition);
    Templates::add(kOtherPlayerNameTemplate, buildOtherPlayerName);
    Templates::add(kBossPositionTemplate, buildBossPosition);
}

// Only sets the hooks and builds nothing. It has to run before the battle scene asks for its HUD.
void IngameUIBuilder::connect() {
    BattleScene::setHudBuilder(&IngameUIBuilder::build);
    BattleAds::set(&TavAdManager::getInstance());
}

// Builds the whole battle UI and returns its root. The order matters, since later steps look up
// what earlier ones made. `battleScene` may be null: the mode objects and the tutorial link are
// then left out.
GameObject* IngameUIBuilder::build(World& world, GameObject* battleScene) {
    registerTemplates();
    const SceneUI scene = SceneUI::makeRoot(world);
    GameObject* root = scene.root;
    UIManager* ui = scene.ui;

    GameObject* hud = UIKit::object(root, "UI_Ingame");
    buildHud(hud, ui);
    modeObjects(hud, battleScene);
    // Markers of what flies off screen (the boss: its template comes with the enemies).
    ui->mp_UIOtherPlayerPosition = UIKit::object(hud, "UIOtherPlayerPosition");
    // Off-screen markers stay between the top bar's buttons and the bottom's item effects and overhit gauge,
    // and in the lower half between the round buttons at the sides, with room for the arrow above a marker
    // and its two-line label below and beside it.
    EdgeMarker::setFieldAreas({{-255, 10, 255, 385}, {-130, -300, 130, 385}});
    ui->mp_UIOtherPLayerName = UIKit::object(hud, "UIOtherPlayerName");
    // UIManager gets only the template names; the markers themselves are created from them when
    // needed.
    ui->mPrefab_BossPositionItem = kBossPositionTemplate;
    ui->mPrefab_OtherPlayerPositionItem = kOtherPlayerPositionTemplate;
    ui->mPrefab_OtherPlayerNameItem = kOtherPlayerNameTemplate;
    ui->mPrefab_UIs.push_back(hud);

    // The layer returned here is the parent of the panels built below, so it has to exist before
    // any of their builders run.
    GameObject* screens = SceneUI::addLayers(scene);
    OptionPanels::build(screens, ui, battleScene);
    UpgradeUIBuilder::build(screens, ui);
    RewardUIBuilder::build(screens, hud, ui);
    BattleModeUIBuilder::addBattleScreens(screens, ui);  // the ranking opens over the upgrade screen
    // Tutorial pages explain any screen, so they lie over all of them.
    GameObject* tutorials = UIKit::object(root, "Tutorials");
    tutorials->addComponent<UIPanel>()->setDepth(kTutorialDepth);
    GameObject* tutorial = TutorialPanel::build(tutorials);
    ui->mPrefab_UIs.push_back(tutorial);
    // The scene gets a direct pointer to the tutorial, besides the entry in the UIManager's list.
    if (auto* game = battleScene ? battleScene->getComponent<SceneGame>() : nullptr) game->mp_Tutorial = tutorial;

    // Both managers are put in place before the shop screens are built.
    ShopManager::ensure(world);
    GameListManager::ensure(world);
    // The viewer is fetched from the UIManager by name, so the upgrade screens must already have
    // been built and listed.
    ShopUIBuilder::build(screens, ui, ui->getUI(ArtefactUIBuilder::kViewerName));  // the upgrade screen's viewer
    // The braces fill Layers in its declared order: root, hud, screens, popups. The popup layer is
    // searched by name under the root, so this call has to come after the layers are added.
    GameOverUIBuilder::build({root, hud, screens, root->find("Popups")}, ui, scene.popups, battleScene);
    return root;
}
