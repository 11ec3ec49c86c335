/*
 * Builds the planet screen and the summary strip that opens it from the mode screen. Both create
 * their widgets hidden or with empty texts and store pointers to the changing ones on a component,
 * UI_Stars or UI_GameMode, which can fill them later. Both also get their planet pictures from
 * StarPictures, each in a holder of its own. Clicks go by command name to the panel, not to the
 * window or strip that holds the button.
 */
#include "ui/StarsUIBuilder.h"

#include <iterator>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "ui/StarPictures.h"
#include "ui/UIKit.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_GameMode.h"
#include "ui/UI_Stars.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

}  // namespace

GameObject* StarsUIBuilder::build(GameObject* layer) {
    GameObject* p = UIKit::object(layer, UI_Stars::kName);
    // The component is added first because the steps below store the widgets in its fields.
    auto* stars = p->addComponent<UI_Stars>();
    GameObject* w = UIKit::window(p, {660, 1000}, 0, TavLocal::get("행성발전"));

    // The player's gold, top left, as on the other screens.
    UIKit::sprite(w, "IconGold", {-268, 380}, {40, 40}, "icon_gold", c(UIKit::kGold), 5);
    stars->mp_Gold = UIKit::label(w, "lblGold", {-238, 380}, "", 30, c(UIKit::kGold), 5, TextAlign::Left);
    stars->mp_Gold->setBold(true);

    // The planet on a field of stars of its own.
    GameObject* sky = UIKit::sprite(w, "Sky", {0, 185}, {560, 330}, UIKit::kPanel, c(0x050A18), 3)->gameObject();
    static constexpr Vec2 kStars[] = {{-240, 130}, {-190, -40}, {-120, 95}, {-225, -120}, {-60, -135}, {95, 125},
                                      {170, 60},   {235, -95},  {130, -130}, {210, 140},  {-150, 20},  {40, 145}};
    // Every third dot, from i = 0, is a star 9 units wide and the rest are round dots of 5. Even
    // ones are brighter than odd ones, so the field looks irregular without random numbers.
    for (size_t i = 0; i < std::size(kStars); ++i) {
        const float size = i % 3 == 0 ? 9.0f : 5.0f;
        UIKit::sprite(sky, "Dot" + std::to_string(i), kStars[i], {size, size}, i % 3 == 0 ? "star" : UIKit::kRound,
                      c(0xCFE3FF, i % 2 ? 0.55f : 0.85f), 3);
    }
    // The pictures get an empty holder at the sky's centre instead of the sky itself:
    // StarPictures::show counts children by position, and the dots would shift that count.
    stars->mp_Stars = UIKit::object(w, "Stars", {0, 185});
    // The pictures take depths 4 to 7, just above the sky and its dots at 3.
    StarPictures::build(stars->mp_Stars, 320, 4);

    stars->mp_lblStat = UIKit::label(w, "lblStat", {0, -20}, "", 26, c(UIKit::kText), 5);
    stars->mp_lblStat->setMaxWidth(600);
    stars->mp_Slider = UIKit::gauge(w, "Gauge", {0, -85}, {560, 48}, UIKit::kGold, 5);
    // Has the same centre as the gauge and a higher depth, so the amount is drawn over the bar.
    stars->mp_CurrentReward = UIKit::label(w, "lblCurrentReward", {0, -85}, "", 26, c(UIKit::kText), 8);
    stars->mp_CurrentReward->setBold(true);

    UIKit::button(w, "btnReward", {-145, -210}, {270, 120}, TavLocal::get("골드 받기"), UIKit::kTeal, 5)
        ->addOnClick(p, "cmd_Reward");
    UIButton* buy = UIKit::button(w, "btnBuy", {145, -210}, {270, 120}, TavLocal::get("행성 발전"), UIKit::kOrange, 5);
    buy->addOnClick(p, "cmd_Buy");
    // Relies on UIKit::button naming its caption "Label"; the result is used unchecked.
    buy->gameObject()->find("Label")->setLocalPosition({0, 18});  // room for the price below
    UIKit::sprite(buy->gameObject(), "IconGold", {-70, -30}, {30, 30}, "icon_gold", c(UIKit::kGold), 7);
    stars->mp_Buy = UIKit::label(buy->gameObject(), "lblPrice", {14, -30}, "", 24, c(0xFFF4D6), 7);
    stars->mp_Buy->setBold(true);

    // The last argument is the address of the component's field, through which the check mark is
    // handed back.
    UIKit::checkBox(w, "Notification", {-250, -345}, TavLocal::get("행성이 가득 차면 알림 받기"), p, "cmd_toggleNotification",
                    &stars->mp_NotificationCheck);
    UIKit::label(w, "lblHint", {0, -430}, TavLocal::get("행성은 게임을 쉬는 동안에도 골드를 만듭니다."), 22, c(UIKit::kTextDim), 5);

    UIButton* close = UIKit::button(w, "btnClose", {290, 460}, {64, 64}, "X", UIKit::kBlue, 6);
    close->addOnClick(p, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();
    p->setActive(false);
    return p;
}

void StarsUIBuilder::addModeSummary(GameObject* window, GameObject* panel, UI_GameMode* mode) {
    UISprite* strip = UIKit::sprite(window, "Stars", {0, -456}, {560, 104}, UIKit::kPanel, c(0x1B2F5C), 4);
    GameObject* o = strip->gameObject();
    // The button component sits on the strip's own object, so the strip itself is what gets
    // clicked. `panel` receives the command, while `mode` only keeps the widgets to update.
    o->addComponent<UIButton>()->addOnClick(panel, "cmd_StarOpen");
    UIKit::sprite(o, "Sky", {-212, 0}, {120, 90}, UIKit::kPanel, c(0x050A18), 5);
    mode->mp_StarsImage = UIKit::object(o, "StarsImage", {-212, 0});
    // Depths 6 to 9 put the small pictures above their patch of sky at 5.
    StarPictures::build(mode->mp_StarsImage, 96, 6);
    UIKit::label(o, "lblTitle", {-130, 22}, TavLocal::get("행성발전"), 30, c(UIKit::kCyan), 6, TextAlign::Left)->setBold(true);
    mode->mp_StarsLevel = UIKit::label(o, "lblLevel", {-130, -22}, "", 26, c(UIKit::kTextDim), 6, TextAlign::Left);
    UIKit::sprite(o, "IconGold", {86, 0}, {36, 36}, "icon_gold", c(UIKit::kGold), 6);
    mode->mp_StarsPercent = UIKit::label(o, "lblPercent", {186, 0}, "", 32, c(UIKit::kGold), 6);
    mode->mp_StarsPercent->setBold(true);
    // The store-full mark: a red tag over the corner.
    UISprite* full = UIKit::sprite(o, "Complete", {230, 48}, {104, 40}, UIKit::kButton, c(UIKit::kRed), 8);
    UIKit::label(full->gameObject(), "lblFull", {0, 1}, TavLocal::get("가득!"), 24, c(UIKit::kText), 9)->setBold(true);
    mode->mp_StarsComplete = full->gameObject();
    mode->mp_StarsComplete->setActive(false);
}
