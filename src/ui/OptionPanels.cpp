/*
 * Assembles four battle screens from UIKit parts. For each, a builder makes the root object,
 * attaches the component that runs it, adds the buttons and hides the root before returning it.
 * The buttons send a command name to that root, so the names here must match the commands handled
 * there; the quit and controls buttons open a popup through PopupManager instead. Objects that the
 * components need later, such as the crosses, marks, stars and grid, are stored in their fields
 * during the build.
 */
#include "ui/OptionPanels.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "ui/PopupManager.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_EventPackage.h"
#include "ui/UI_Evaluation.h"
#include "ui/UI_Option.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// The whole text is the term given to TavLocal::get, so a change here also changes what is looked
// up.
constexpr const char* kControlsText =
    "기지 이동: 마우스 왼쪽 버튼을 누른 채로,\n방향키 또는 WASD, 게임패드 왼쪽 스틱\n뒤로: Esc, 게임패드 B\n"
    "옵션: 게임패드 Start\n전체 화면: F11 또는 Alt+Enter\n프레임 수: F3";

// The rating panel opens over the options: its own drawing depth, above the other screens.
constexpr int kRatingDepth = 60;

// The command is a parameter because closing differs by panel: the quit rating sends
// "cmd_CloseQuit", the other panels "cmd_Close".
UIButton* closeCross(GameObject* panel, Vec2 at, const char* command) {
    UIButton* close = UIKit::button(panel, "btnClose", at, {64, 64}, "X", UIKit::kBlue, 6);
    close->addOnClick(panel, command);
    close->gameObject()->addComponent<UI_Backkey>();
    return close;
}

// A sound switch: a picture, its name, and a red cross over it while the sound is off.
GameObject* soundSwitch(GameObject* panel, const std::string& name, Vec2 at, const char* picture, const std::string& caption,
                        const char* command) {
    // The button's own caption stays empty because the name is a separate label, moved 30 units
    // right to make room for the picture at -70.
    UIButton* b = UIKit::button(panel, name, at, {250, 120}, "", UIKit::kBlue, 5);
    b->addOnClick(panel, command);
    GameObject* o = b->gameObject();
    UIKit::sprite(o, "Icon", {-70, 0}, {64, 64}, picture, c(UIKit::kText), 6);
    UIKit::label(o, "lblName", {30, 2}, caption, 32, c(UIKit::kText), 6)->setBold(true);
    // The cross shares the picture's centre but is larger, 80 against 64, and one depth higher, 7
    // over 6, so it lies across it.
    GameObject* off = UIKit::sprite(o, "Off", {-70, 0}, {80, 80}, "cross", c(UIKit::kRed, 0.9f), 7)->gameObject();
    off->setActive(false);
    // The caller gets the cross and not the button, because the cross is what shows the state of
    // the sound.
    return off;
}

GameObject* optionPanel(GameObject* layer, UIManager* ui, GameObject* battleScene) {
    GameObject* p = UIKit::object(layer, "UI_Option");
    UIKit::window(p, {620, 1000}, 0, TavLocal::get("옵션"));
    auto* option = p->addComponent<UI_Option>();
    closeCross(p, {270, 460}, "cmd_Close");

    option->mobj_EffectDisable = soundSwitch(p, "btnEffect", {-140, 310}, "icon_electro", TavLocal::get("효과음"), "cmd_Effect");
    option->mobj_SoundDisable = soundSwitch(p, "btnMusic", {140, 310}, "star", TavLocal::get("배경음"), "cmd_Music");

    GameObject* gridObject = UIKit::object(p, "Grid", {-140, 160});
    auto* grid = gridObject->addComponent<UIGrid>();
    grid->arrangement = GridArrangement::Horizontal;
    grid->maxPerLine = 2;
    // Cells of 280 by 120 hold buttons of 250 by 96, which leaves gaps of 30 across and 24 down.
    grid->cellWidth = 280;
    grid->cellHeight = 120;
    option->mp_Grid = grid;
    struct Entry {
        const char* name;
        std::string caption;
        uint32_t color;
        const char* command;
    } entries[] = {
        {"btnRank", TavLocal::get("랭킹"), UIKit::kTeal, "cmd_Rank"},
        {"btnCoupon", TavLocal::get("쿠폰"), UIKit::kTeal, "cmd_Coupon"},
        {"btnEvaluation", TavLocal::get("평가하기"), UIKit::kGold, "cmd_Evaluation"},
        {"btnMainmenu", TavLocal::get("로비로"), UIKit::kBlue, "cmd_Mainmenu"},
    };
    for (const Entry& e : entries) {
        UIButton* b = UIKit::button(gridObject, e.name, {}, {250, 96}, e.caption, e.color, 5);
        b->addOnClick(p, e.command);
        // Compared as std::string, since == on two char pointers would compare addresses. Only the
        // rating button gets a badge, which the manager keeps in its own counter slot.
        if (std::string(e.name) == "btnEvaluation")
            ui->mp_Counters[UIManager::COUNTER_EVALUATION_1] = UIKit::badge(b->gameObject(), {110, 36}, 16);
    }
    // Quitting from the game itself is the Android build's: the iPhone leaves apps by the home screen.
    UIButton* quit = UIKit::button(p, "btnQuit", {}, {250, 96}, TavLocal::get("게임 종료"), UIKit::kRed, 5);
    // The popup manager is looked up at the click, so it need not exist while the panel is built.
    // battleScene is captured as a plain pointer and has to outlive this button. The empty last
    // command means that NO just closes the popup.
    quit->addOnClick([battleScene] {
        if (PopupManager* popup = PopupManager::getInstance())
            popup->show(POPUPTYPE_YESNO, TavLocal::get("그만 하실거에요?"), TavLocal::get("카르벨을 종료하겠습니까?"),
                        battleScene, "cmd_Exit", "");
    });
    // The quit button is made under the panel, not the grid, and has to be in this list before
    // placePlatformButtons() runs.
    option->mpt_ButtonsForAndroid.push_back(Handle<GameObject>::of(quit->gameObject()));
    option->placePlatformButtons();
    // The keys and controller buttons of the desktop build, in the grid's last cell.
    UIButton* controls = UIKit::button(gridObject, "btnControls", {}, {250, 96}, TavLocal::get("조작법"), UIKit::kBlue, 5);
    // With no receiver and no commands, OK only closes this popup. The texts are fetched at the
    // click, so they follow the language in use then.
    controls->addOnClick([] {
        if (PopupManager* popup = PopupManager::getInstance())
            popup->show(POPUPTYPE_OK, TavLocal::get("조작법"), TavLocal::get(kControlsText), nullptr, "", "");
    });
    // Grid buttons are created at position zero, so this has to come after the last of them is
    // added.
    grid->reposition();

    UIKit::label(p, "lblLanguage", {0, -210}, TavLocal::get("언어"), 30, c(UIKit::kTextDim), 4);
    // Each language is named in its own words, whatever the language in use.
    struct Language {
        const char* code;
        const char* name;
        const char* command;
        float x;
    } languages[] = {{"ko", "한국어", "cmd_Language_Korean", -140}, {"en", "English", "cmd_Language_English", 140}};
    // The code completes the button's name, "btnLanguage_ko" for Korean, and is stored again
    // beside the check mark so that each mark can be matched to its language.
    for (const Language& l : languages) {
        UIButton* b = UIKit::button(p, std::string("btnLanguage_") + l.code, {l.x, -290}, {250, 90}, l.name,
                                    UIKit::kNavyDeep, 5);
        b->addOnClick(p, l.command);
        UIKit::sprite(b->gameObject(), "Frame", {}, {250, 90}, UIKit::kButton, c(UIKit::kCyan, 0.35f), 5);
        GameObject* mark = UIKit::sprite(b->gameObject(), "Check", {-100, 0}, {26, 26}, UIKit::kRound, c(UIKit::kTeal), 7)
                               ->gameObject();
        option->mlst_LanguageMarks.emplace_back(l.code, Handle<GameObject>::of(mark));
    }

    UIButton* resume = UIKit::button(p, "btnResume", {0, -420}, {360, 90}, TavLocal::get("계속하기"), UIKit::kTeal, 5);
    resume->addOnClick(p, "cmd_Close");
    p->setActive(false);
    return p;
}

// The five stars of a rating panel, each a button naming its grade, lit by its child "On".
void stars(GameObject* p, UI_Evaluation* rating, float y) {
    // Star i stands at -200 + 100 * i, so the row runs from -200 to 200 and stars 84 wide leave
    // gaps of 16.
    GameObject* row = UIKit::object(p, "Stars", {0, y});
    for (int i = 0; i < 5; ++i) {
        UISprite* off = UIKit::sprite(row, "Star" + std::to_string(i + 1), {-200.0f + 100.0f * static_cast<float>(i), 0},
                                      {84, 84}, "star", c(UIKit::kTextDim, 0.45f), 4);
        // The lit star lies exactly over the dim one and one depth higher, so switching this child
        // is enough to change the look.
        UIKit::sprite(off->gameObject(), "On", {}, {84, 84}, "star", c(UIKit::kGold), 5);
        // The index starts at 0 but names and commands start at 1: i = 4 makes "Star5", sends
        // "setStar_5" and fills slot 4.
        off->gameObject()->addComponent<UIButton>()->addOnClick(p, "setStar_" + std::to_string(i + 1));
        // The slot holds the dim star, which is the parent; the child "On" is reached through it.
        rating->mp_Stars[static_cast<size_t>(i)] = Handle<GameObject>::of(off->gameObject());
    }
}

GameObject* evaluationPanel(GameObject* layer) {
    GameObject* p = UIKit::object(layer, "UI_Evaluation");
    p->addComponent<UIPanel>()->setDepth(kRatingDepth);
    UIKit::window(p, {600, 560}, 0, TavLocal::get("평가하기"));
    // Added before stars() is called, because that function fills this component's mp_Stars.
    auto* rating = p->addComponent<UI_Evaluation>();
    UILabel* text = UIKit::label(p, "lblContents", {0, 120},
                                 TavLocal::get("카르벨이 재미있으셨나요?\n별을 눌러 평가해 주세요."), 28, c(UIKit::kText), 4);
    text->setMaxWidth(540);
    stars(p, rating, 0);
    UIKit::button(p, "btnEvaluation", {0, -170}, {300, 84}, TavLocal::get("평가하기"), UIKit::kTeal, 5)
        ->addOnClick(p, "cmd_Evaluation");
    // Closing rates too, with the grade shown.
    closeCross(p, {250, 230}, "cmd_Close");
    p->setActive(false);
    return p;
}

// Uses the same UI_Evaluation component and stars as the plain rating panel. What differs is the
// commands, "cmd_QuitEvaluation", "cmd_Exit" and "cmd_CloseQuit", which let the component tell a
// rating given on the way out from an ordinary one.
GameObject* quitEvaluationPanel(GameObject* layer) {
    GameObject* p = UIKit::object(layer, "UI_QuitEvaluation");
    p->addComponent<UIPanel>()->setDepth(kRatingDepth);
    UIKit::window(p, {600, 560}, 0, TavLocal::get("평가하기"));
    auto* rating = p->addComponent<UI_Evaluation>();
    UILabel* text = UIKit::label(p, "lblContents", {0, 120},
                                 TavLocal::get("카르벨이 재미있으셨나요?\n별점으로 평가해 주세요."), 28, c(UIKit::kText), 4);
    text->setMaxWidth(540);
    stars(p, rating, 0);
    UIKit::button(p, "btnEvaluation", {-130, -170}, {230, 80}, TavLocal::get("평가하기"), UIKit::kTeal, 5)
        ->addOnClick(p, "cmd_QuitEvaluation");
    UIKit::button(p, "btnExit", {130, -170}, {230, 80}, TavLocal::get("종료"), UIKit::kRed, 5)->addOnClick(p, "cmd_Exit");
    closeCross(p, {250, 230}, "cmd_CloseQuit");
    p->setActive(false);
    return p;
}

// Gets no UIPanel depth here, unlike the rating panels. The glow and the gem hang on the window
// object, the text and the buttons on the root, which also receives the commands.
GameObject* eventPackagePanel(GameObject* layer) {
    GameObject* p = UIKit::object(layer, "UI_EventPackage");
    GameObject* w = UIKit::window(p, {600, 620}, 0, TavLocal::get("이벤트 패키지"));
    p->addComponent<UI_EventPackage>();
    UIKit::sprite(w, "Glow", {0, 90}, {260, 260}, "glow", c(UIKit::kGem, 0.5f), 4);
    UIKit::sprite(w, "Gem", {0, 90}, {130, 130}, "icon_gem", c(UIKit::kGem), 5);
    UILabel* text = UIKit::label(p, "lblContents", {0, -80},
                                 TavLocal::get("다시 찾아 주셔서 감사합니다!\n보석과 아이템이 가득한 패키지를 만나 보세요."), 28,
                                 c(UIKit::kText), 4);
    text->setMaxWidth(540);
    UIKit::button(p, "btnOpen", {0, -220}, {320, 84}, TavLocal::get("보러 가기"), UIKit::kGold, 5)->addOnClick(p, "cmd_Open");
    closeCross(p, {250, 260}, "cmd_Close");
    p->setActive(false);
    return p;
}

}  // namespace

// Only the option panel needs the manager, for its badge, and battleScene, for the quit question.
// The list takes plain pointers in this order, after whatever it already holds.
void OptionPanels::build(GameObject* layer, UIManager* ui, GameObject* battleScene) {
    ui->mPrefab_UIs.push_back(optionPanel(layer, ui, battleScene));
    ui->mPrefab_UIs.push_back(evaluationPanel(layer));
    ui->mPrefab_UIs.push_back(quitEvaluationPanel(layer));
    ui->mPrefab_UIs.push_back(eventPackagePanel(layer));
}
