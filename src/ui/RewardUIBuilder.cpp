/*
 * Builds the level-up reward window and the two boost buttons of the battle display out of plain
 * sprites, labels and tweens. The window holds a closed chest that takes the tap, an opened chest
 * with a ring of sparks, a lock panel and a reward text; the builder stores these in the fields of
 * UI_LevelUpReward and sends clicks and the end of the opening tween to that panel as commands.
 * The boost buttons work the same way with UI_ForceGoldOverhit. registerTemplates ties the sprite
 * template's name to its maker, while build gives the manager just the name, so registration must
 * come before the template is used.
 */
#include "ui/RewardUIBuilder.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Layer.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_Burst.h"
#include "ui/UI_ForceGoldOverhit.h"
#include "ui/UI_LevelUpReward.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

constexpr uint32_t kWood = 0x9C5A2B;
constexpr uint32_t kWoodDark = 0x6E3B1A;
// Shared by the closed and the opened chest, so that one appears exactly where the other stood.
constexpr Vec2 kBoxAt{0, 70};
constexpr int kSparks = 18;

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

GameObject* buildUISprite(World& world) {
    GameObject* o = world.create(RewardUIBuilder::kUISpriteTemplate);
    o->setLayer(Layer::UI);
    o->addComponent<UISprite>()->setSize(100, 100);
    return o;
}

// A chest of wood bands with a gold ribbon; `lidLift` raises and tilts the lid of an opened one.
void chest(GameObject* parent, int depth, float lidLift) {
    // The chest takes the depths from depth to depth + 6, so whatever lies over it needs a higher
    // one: closedBox passes 4 and puts its question mark at 11.
    UIKit::sprite(parent, "Shadow", {0, -100}, {250, 40}, UIKit::kRound, c(0x000000, 0.35f), depth);
    UIKit::sprite(parent, "Body", {0, -30}, {240, 150}, UIKit::kPanel, c(kWood), depth + 1);
    UIKit::sprite(parent, "Band", {0, -30}, {240, 18}, UIKit::kBar, c(kWoodDark), depth + 2);
    UIKit::sprite(parent, "Ribbon", {0, -30}, {40, 150}, UIKit::kBar, c(UIKit::kGold), depth + 3);
    // A lift of 0 leaves the lid level at y 70 with the lock on it; a lift of 40 puts it at y 110,
    // turned by 18 and without the lock.
    GameObject* lid = UIKit::object(parent, "Lid", {0, 70 + lidLift});
    lid->setLocalRotation(lidLift > 0 ? 18.0f : 0.0f);
    UIKit::sprite(lid, "Top", {}, {262, 72}, UIKit::kPanel, c(0xB86B32), depth + 4);
    UIKit::sprite(lid, "Ribbon", {}, {40, 72}, UIKit::kBar, c(UIKit::kGold), depth + 5);
    if (lidLift <= 0) UIKit::sprite(parent, "Lock", {0, 36}, {46, 46}, UIKit::kRound, c(0xFFE08A), depth + 6);
}

// The closed chest in a halo that takes the tap, with the hint under it.
void closedBox(GameObject* window, GameObject* panel, UI_LevelUpReward* screen) {
    UISprite* halo = UIKit::sprite(window, "BoxPrev", kBoxAt, {380, 380}, "glow", c(0x6B5418), 3);
    GameObject* box = halo->gameObject();
    chest(box, 4, 0);
    UIKit::label(box, "Mark", {0, 36}, "?", 34, c(kWoodDark), 11)->setBold(true);
    UIKit::label(box, "lblHint", {0, -370}, TavLocal::get("상자를 눌러 보상을 받으세요."), 26, c(UIKit::kText), 4);
    // The click goes to the panel, which carries UI_LevelUpReward, not to the box itself.
    box->addComponent<UIButton>()->addOnClick(panel, "cmd_BoxOpen");
    // The chest, mark and hint are children of the halo, so they all swell and shrink with it.
    auto* breathe = box->addComponent<TweenScale>();
    breathe->from = {1, 1};
    breathe->to = {1.06f, 1.06f};
    breathe->timeline.duration = 0.7f;
    breathe->timeline.style = TweenStyle::PingPong;
    breathe->timeline.method = TweenMethod::EaseInOut;
    screen->mpt_BoxPrev = box;
}

void openingBox(GameObject* window, GameObject* panel, UI_LevelUpReward* screen) {
    GameObject* open = UIKit::object(window, "BoxOpen", kBoxAt);
    GameObject* sprite = UIKit::object(open, "Sprite");
    UIKit::sprite(sprite, "Light", {0, 60}, {420, 420}, "glow", c(UIKit::kGold, 0.9f), 3);
    chest(sprite, 4, 40);
    // The tween sits on the chest's own node, not on "BoxOpen", so the sparks beside it keep their
    // scale while the chest bounces in.
    auto* pop = sprite->addComponent<TweenScale>();
    pop->from = {0.55f, 0.55f};
    pop->to = {1, 1};
    pop->timeline.duration = 1.1f;
    pop->timeline.method = TweenMethod::BounceOut;
    pop->onFinished.push_back(EventDelegate::of(panel, "cmd_BoxOpenEffect_Complete"));
    // Left off here so that the bounce, and the completion command at its end, wait until the
    // tween is enabled.
    pop->setEnabled(false);

    GameObject* sparks = UIKit::object(open, "Ef_ExplosionParticleWhite_03", {0, 60});
    auto* burst = sparks->addComponent<UI_Burst>();
    for (int i = 0; i < kSparks; ++i) {
        // Eighteen sparks stand 20 degrees apart. Even ones reach 300 and odd ones 230, which
        // gives the star an uneven edge: spark 0 gets the offset (300, 0) at size 40, spark 1
        // about (216, 79) at size 26.
        const float angle = 6.2831853f * float(i) / kSparks;
        const float reach = i % 2 ? 230.0f : 300.0f;
        const float size = i % 3 ? 26.0f : 40.0f;
        UISprite* s = UIKit::sprite(sparks, "Spark", {}, {size, size}, "star", c(i % 2 ? UIKit::kText : 0xFFE08A), 12);
        burst->mlst_Sparks.push_back({s, Vec2{std::cos(angle), std::sin(angle)} * reach});
    }
    burst->clear();
    open->setActive(false);
    screen->mpt_BoxOpen = open;
}

void timeLock(GameObject* window, UI_LevelUpReward* screen) {
    // Over the box and its hint: a tap during the wait does not reach the box.
    UISprite* lock = UIKit::sprite(window, "TimeLock", {0, -40}, {560, 580}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.92f), 20);
    lock->setHitTarget(true);
    UIKit::sprite(lock->gameObject(), "Shackle", {0, 136}, {90, 90}, "ring", c(UIKit::kTextDim), 21);
    UIKit::sprite(lock->gameObject(), "Padlock", {0, 90}, {120, 90}, UIKit::kPanel, c(UIKit::kTextDim), 22);
    UIKit::label(lock->gameObject(), "Label", {0, -60}, "", 26, c(UIKit::kText), 22);
    lock->gameObject()->setActive(false);
    screen->mpt_TimeLock = lock->gameObject();
}

void rewardPanel(GameObject* screens, UIManager* ui) {
    GameObject* p = UIKit::object(screens, UI_LevelUpReward::kName);
    auto* screen = p->addComponent<UI_LevelUpReward>();
    GameObject* w = UIKit::window(p, {620, 840}, 0, TavLocal::get("레벨업 보상"));
    UIButton* close = UIKit::button(w, "btnClose", {270, 380}, {64, 64}, "X", UIKit::kBlue, 6);
    close->addOnClick(p, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();
    UIKit::label(w, "lblInfo", {0, 300}, TavLocal::get("레벨이 오를 때마다 보상 상자를 하나씩 받습니다."), 24,
                 c(UIKit::kTextDim), 4);

    openingBox(w, p, screen);
    closedBox(w, p, screen);
    timeLock(w, screen);
    screen->mlbl_Reward = UIKit::label(w, "lblReward", {0, -190}, "", 44, c(UIKit::kGold), 10);
    screen->mlbl_Reward->setBold(true);
    screen->mlbl_Reward->gameObject()->setActive(false);
    // Hidden only once it is fully built, then handed to the manager's list of screens.
    p->setActive(false);
    ui->mPrefab_UIs.push_back(p);
}

// A boost button: a round plate with its picture, name and the advert mark, and the gauge ring around it
// (shown while the boost runs) with the time left under it.
GameObject* boostButton(GameObject* hud, UI_ForceGoldOverhit* boosts, const std::string& name, Vec2 at, const char* picture,
                        uint32_t color, const std::string& caption, const char* command) {
    UISprite* back = UIKit::sprite(hud, name, at, {96, 96}, UIKit::kRound, c(UIKit::kNavy, 0.92f), 10);
    UIKit::sprite(back->gameObject(), "Ring", {}, {96, 96}, "ring", c(color, 0.45f), 11);
    UIKit::sprite(back->gameObject(), "Icon", {0, 10}, {44, 44}, picture, c(color), 12);
    UIKit::label(back->gameObject(), "Label", {0, -26}, caption, 20, c(UIKit::kText), 14)->setBold(true);
    UISprite* tag = UIKit::sprite(back->gameObject(), "AD", {34, 34}, {40, 26}, UIKit::kPanel, c(UIKit::kGold), 14);
    UIKit::label(tag->gameObject(), "Label", {0, 1}, "AD", 16, c(UIKit::kNavyDeep), 15)->setBold(true);
    boosts->mlst_AdMarks.push_back(tag->gameObject());
    // The button hangs under the display, but its command goes to the object that holds the boosts
    // component.
    back->gameObject()->addComponent<UIButton>()->addOnClick(boosts->gameObject(), command);

    // The bright gauge lies over the faint ring at depth 11, so the unfilled part of the circle
    // still shows dimly.
    UISprite* gauge = UIKit::sprite(back->gameObject(), "Gauge", {}, {104, 104}, "ring", c(color), 13);
    gauge->setType(SpriteType::Filled);
    gauge->setFillDirection(FillDirection::Radial360);
    UIKit::sprite(gauge->gameObject(), "Plate", {0, -66}, {112, 28}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.85f), 13);
    UIKit::label(gauge->gameObject(), "Label", {0, -66}, "", 18, c(color), 14);
    // The plate and time label are children of the gauge and hide with it. The caller gets the
    // gauge, not the button, since that is the part to switch with the boost.
    gauge->gameObject()->setActive(false);
    return gauge->gameObject();
}

void boostButtons(GameObject* hud) {
    // Made before the buttons, which need it as click target and add their advert marks to its
    // list. They are its siblings under the display, so switching this object off would not hide
    // them.
    GameObject* o = UIKit::object(hud, "ForceGoldOverhit");
    auto* boosts = o->addComponent<UI_ForceGoldOverhit>();
    boosts->mp_ForceGold2XGauge = boostButton(hud, boosts, "btnForceGold2X", {-280, -250}, "icon_gold", UIKit::kGold,
                                              TavLocal::get("골드 2배"), "cmd_Gold_Cash");
    boosts->mp_ForceOverhitGauge = boostButton(hud, boosts, "btnForceOverhit", {-280, -110}, "icon_overhit", UIKit::kOrange,
                                               TavLocal::get("오버히트"), "cmd_Overhit_Cash");
}

}  // namespace

void RewardUIBuilder::registerTemplates() { Templates::add(kUISpriteTemplate, buildUISprite); }

void RewardUIBuilder::build(GameObject* screens, GameObject* hud, UIManager* ui) {
    ui->mPrefab_UISprite = kUISpriteTemplate;
    rewardPanel(screens, ui);
    boostButtons(hud);
}
