#include "ui/TutorialPanel.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "ui/UIKit.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_Tutorial.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

// Where the head-up controls sit on the canvas (the HUD's layout).
constexpr Vec2 kBase{0, 0};  // the camera keeps the player's base in the middle
constexpr Vec2 kBossGauge{0, 520};
constexpr Vec2 kOverhitGauge{0, -468};
constexpr Vec2 kBombButton{-260, -570};
constexpr Vec2 kElectroButton{-132, -570};
constexpr Vec2 kOverhitButton{-4, -570};
constexpr Vec2 kUpgradeButton{230, -570};
constexpr Vec2 kRewardButton{300, 470};

constexpr TutorialPanel::Page kPages[] = {
    {"기지 조종", "화면을 누르고 있으면 기지가 손가락을 따라 날아가며 알아서 공격합니다.", kBase},
    {"아이템", "떨어진 아이템은 기지로 닿거나 손가락으로 눌러서 주울 수 있습니다.", std::nullopt},
    {"보스 출현", "보스가 나타났습니다! 위의 제한시간 안에 보스를 물리치세요.", kBossGauge},
    {"오버히트", "오버히트 게이지가 가득 차서 잠시 동안 공격이 두 배로 강해집니다.", kOverhitGauge},
    {"침입자", "다른 플레이어의 기지가 침입했습니다. 부수면 옵션 캐논을 얻습니다.", std::nullopt},
    {"폭탄", "폭탄 버튼을 누르면 기지 둘레에 폭발이 퍼져 나갑니다.", kBombButton},
    {"전기 충격", "전기 충격 버튼을 누르면 회전하는 전기 고리가 적을 공격합니다.", kElectroButton},
    {"오버히트 아이템", "오버히트 아이템 버튼을 누르면 잠시 동안 공격이 다섯 배로 강해집니다.", kOverhitButton},
    {"상점", "상점에서 보석과 패키지를 사서 더 빨리 강해질 수 있습니다.", std::nullopt},
    {"개조", "개조 탭에서 골드로 기지의 능력치를 올리세요.", std::nullopt},
    {"옵션 캐논", "옵션 캐논 탭에서 얻은 옵션 캐논을 살펴보고 장착하세요.", std::nullopt},
    {"장착", "빈 슬롯을 눌러 옵션 캐논을 그 자리에 장착하세요.", std::nullopt},
    {"합성", "같은 레벨의 옵션 캐논 두 개를 합치면 다음 레벨이 됩니다.", std::nullopt},
    {"아티팩트", "보석으로 아티팩트를 뽑아 기지의 능력을 높이세요.", kUpgradeButton},
    {"레벨 업", "레벨이 올랐습니다! 보상 버튼을 눌러 보상 상자를 여세요.", kRewardButton},
    {"게임 오버", "기지가 부서졌습니다. 업그레이드로 더 강해져서 다시 도전하세요.", kUpgradeButton},
};

constexpr int kDepth = 0;
constexpr Vec2 kBoxSize{600, 300};
constexpr float kPointerGap = 110;  // from the control's centre to the arrow's tip side
constexpr float kBob = 18;          // how far the arrow bobs back from there
constexpr float kArrowLength = 64;
// From the control's centre to the box's: its half height and frame, the arrow's whole bob and a
// margin, so neither the arrow nor the ring ever covers the box or its button.
constexpr float kBoxGap = kBoxSize.y / 2 + 4 + kPointerGap + kBob + kArrowLength / 2 + 16;

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// A ring round the control and an arrow bobbing towards it from the side the page's box is on.
void pointer(GameObject* page, Vec2 target, Vec2 box) {
    UIKit::sprite(page, "Highlight", target, {150, 150}, "ring", c(UIKit::kGold, 0.9f), kDepth + 3);
    Vec2 towards = target - box;
    float length = std::hypot(towards.x, towards.y);
    Vec2 dir = length > 0 ? towards * (1 / length) : Vec2{0, -1};
    Vec2 at = target - dir * kPointerGap;
    UISprite* arrow = UIKit::sprite(page, "Arrow", at, {56, kArrowLength}, "triangle", c(UIKit::kGold), kDepth + 4);
    // The triangle points up; turn it to point along `dir`.
    arrow->gameObject()->setLocalRotation(std::atan2(dir.y, dir.x) * 57.29578f - 90);
    auto* bob = arrow->gameObject()->addComponent<TweenPosition>();
    bob->from = at - dir * kBob;
    bob->to = at;
    bob->timeline.duration = 0.45f;
    bob->timeline.style = TweenStyle::PingPong;
    bob->timeline.method = TweenMethod::EaseInOut;
}

GameObject* makePage(GameObject* pages, GameObject* panel, int type, const TutorialPanel::Page& p) {
    GameObject* page = UIKit::object(pages, "Tutorial_" + std::to_string(type));
    // The box stays clear of the control: below a control in the upper part, above any other.
    Vec2 box = !p.target ? Vec2{0, 0} : Vec2{0, p.target->y > 200 ? p.target->y - kBoxGap : p.target->y + kBoxGap};
    UISprite* frame = UIKit::sprite(page, "Window", box, kBoxSize + Vec2{8, 8}, UIKit::kPanel, c(UIKit::kGold), kDepth + 1);
    GameObject* w = frame->gameObject();
    UIKit::sprite(w, "Inner", {}, kBoxSize, UIKit::kPanel, c(UIKit::kNavy, 0.97f), kDepth + 2);
    UIKit::label(w, "lblTitle", {0, 100}, TavLocal::get(p.title), 36, c(UIKit::kGold), kDepth + 3)->setBold(true);
    UILabel* text = UIKit::label(w, "lblContents", {0, 15}, TavLocal::get(p.text), 28, c(UIKit::kText), kDepth + 3);
    text->setMaxWidth(kBoxSize.x - 60);
    text->setSpacing(4);
    UIButton* ok = UIKit::button(w, "btnClose", {0, -95}, {240, 72}, TavLocal::get("확인"), UIKit::kTeal, kDepth + 3);
    ok->addOnClick(panel, "cmd_Close");
    ok->gameObject()->addComponent<UI_Backkey>();
    if (p.target) pointer(page, *p.target, box);
    page->setActive(false);
    return page;
}

}  // namespace

std::span<const TutorialPanel::Page> TutorialPanel::pages() { return kPages; }

GameObject* TutorialPanel::build(GameObject* layer) {
    GameObject* panel = UIKit::object(layer, "UI_Tutorial");
    // A light dim: the page explains what is on the field, so the field stays in view.
    UIKit::sprite(panel, "Dim", {}, {2000, 2400}, "", c(UIKit::kNavyDeep, 0.35f), kDepth)->setHitTarget(true);
    GameObject* pages = UIKit::object(panel, "Tutorials");
    for (size_t i = 0; i < std::size(kPages); ++i) makePage(pages, panel, static_cast<int>(i), kPages[i]);
    panel->addComponent<UI_Tutorial>()->findPages();
    panel->setActive(false);
    return panel;
}
