/*
 * Builds the ranking, coupon, versus-mode and result screens as hidden panels and registers them
 * with the UI manager, which shows them later. Each panel object carries its screen component, and
 * buttons send commands by name to that object, so names and components have to agree. Lists start
 * empty: the screens keep a grid and the name of a row template, which the two public add
 * functions register before building anything. The fixed ranking rows and the templates share one
 * layout routine, so they look alike.
 */
#include "ui/BattleModeUIBuilder.h"

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_Coupon.h"
#include "ui/UI_GameOverPVP.h"
#include "ui/UI_Pvp.h"
#include "ui/UI_Ranking.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

// Template keys that the screens also store as their row prefab.
constexpr const char* kRankRow = "RankItem";
constexpr const char* kResultRow = "PVPRankingItem";
constexpr int kListDepth = 51;  // a clipped list is a panel of its own: over the screens' panel (50)
constexpr int kOverModeDepth = 60;  // the battle-mode screen opens over the lobby's mode screen
// The height is the step from row to row; the bar itself is 8 lower, which leaves the gap between
// rows.
constexpr float kRowWidth = 560, kRowHeight = 78;
// Colours for first, second and third place, in that order.
constexpr uint32_t kMedals[] = {0xFFC93C, 0xC9D6E3, 0xD08C4F};

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// A ranking row on `o`: a tinted bar with the rank at the left, the name, and the figure at the right.
void fillRow(GameObject* o, uint32_t tint, const char* pointLabel, int depth) {
    // The bar takes the given depth and the texts lie two above it, which leaves the depth between
    // free for the medals of the top three. The name is anchored left and the figure right, so
    // both grow towards the middle.
    UIKit::sprite(o, "Bar", {}, {kRowWidth, kRowHeight - 8}, UIKit::kPanel, c(tint, 0.9f), depth);
    UIKit::label(o, "lblGrade", {-kRowWidth / 2 + 60, 0}, "", 30, c(UIKit::kGold), depth + 2)->setBold(true);
    UIKit::label(o, "lblName", {-kRowWidth / 2 + 120, 0}, "", 28, c(UIKit::kText), depth + 2, TextAlign::Left);
    UIKit::label(o, pointLabel, {kRowWidth / 2 - 20, 0}, "", 26, c(UIKit::kCyan), depth + 2, TextAlign::Right);
}

// A live row in a fixed place, unlike rowTemplate(), which makes one for a list to copy.
GameObject* rankRow(GameObject* parent, const std::string& name, Vec2 at, uint32_t tint, int depth) {
    GameObject* o = UIKit::object(parent, name, at);
    fillRow(o, tint, "lblPoint", depth);
    return o;
}

// Placed one above the list's panel depth. The label name is a parameter because the two screens
// call their figure differently.
GameObject* rowTemplate(World& world, const char* name, const char* pointLabel) {
    GameObject* o = world.create(name);
    o->setLayer(Layer::UI);
    fillRow(o, UIKit::kNavyDeep, pointLabel, kListDepth + 1);
    return o;
}

// Both builders give the same row; only the object's name and the figure's label differ, lblPoint
// here and lblScore in the result list.
GameObject* buildRankRow(World& world) { return rowTemplate(world, kRankRow, "lblPoint"); }
GameObject* buildResultRow(World& world) { return rowTemplate(world, kResultRow, "lblScore"); }

// A clipped list that scrolls by dragging, with its grid of rows.
std::pair<UIScrollView*, UIGrid*> scrollList(GameObject* parent, Vec2 centre, Vec2 size) {
    GameObject* view = UIKit::object(parent, "Scroll View", centre);
    auto* clip = view->addComponent<UIPanel>();
    clip->setDepth(kListDepth);
    clip->setClipping({}, size);
    auto* scroll = view->addComponent<UIScrollView>();
    // Starts half a row below the clip's upper edge, so the first row lies flush with it: a list
    // 560 high puts the grid at 280 - 39 = 241.
    auto* grid = UIKit::object(view, "Grid", {0, size.y / 2 - kRowHeight / 2})->addComponent<UIGrid>();
    grid->cellWidth = kRowWidth;
    grid->cellHeight = kRowHeight;
    grid->arrangement = GridArrangement::Vertical;
    return {scroll, grid};
}

// The command is sent to the panel by name, so the panel's screen component has to answer to it.
// UI_Backkey ties the same button to the back key.
UIButton* closeButton(GameObject* panel, Vec2 at, const char* command) {
    UIButton* close = UIKit::button(panel, "btnClose", at, {64, 64}, "X", UIKit::kRed, 6);
    close->addOnClick(panel, command);
    close->gameObject()->addComponent<UI_Backkey>();
    return close;
}

GameObject* rankingPanel(GameObject* layer) {
    GameObject* p = UIKit::object(layer, UI_Ranking::kName);
    auto* screen = p->addComponent<UI_Ranking>();
    GameObject* w = UIKit::window(p, {660, 1120}, 0, TavLocal::get("랭킹"));
    closeButton(p, {290, 520}, "cmd_Close");

    // Captions and commands run in parallel, both indexed by rank type. A new type needs an entry
    // in each, as a missing one would be a null pointer.
    const char* tabs[RANKTYPE_MAX] = {"레벨", "합성", "아티팩트", "킬수", "대전"};
    const char* modes[RANKTYPE_MAX] = {"setMode_Level", "setMode_Compose", "setMode_Artefact", "setMode_Kill",
                                       "setMode_PVPMode"};
    for (int i = 0; i < RANKTYPE_MAX; ++i) {
        // Five tabs 120 wide at steps of 128, from -256 to 256, centred with 8 units between them.
        UIButton* tab = UIKit::button(w, std::string("btnRank") + std::to_string(i), {-256.0f + 128.0f * i, 430},
                                      {120, 68}, TavLocal::get(tabs[i]), UIKit::kBlue, 5);
        tab->addOnClick(p, modes[i]);
        GameObject* o = tab->gameObject();
        // The underline and the badge start hidden, so no tab looks chosen or marked until
        // something turns them on.
        UIKit::sprite(o, "check", {0, -40}, {104, 8}, UIKit::kBar, c(UIKit::kGold), 7)->gameObject()->setActive(false);
        UISprite* badge = UIKit::sprite(o, "Counter", {50, 28}, {30, 30}, UIKit::kRound, c(UIKit::kRed), 7);
        badge->gameObject()->setActive(false);
        screen->mp_RankButton[static_cast<size_t>(i)] = o;
    }
    screen->mp_Rank1 = rankRow(w, "Rank1", {0, 340}, 0x3A2F0B, 5);
    screen->mp_Rank2 = rankRow(w, "Rank2", {0, 260}, 0x27313D, 5);
    screen->mp_Rank3 = rankRow(w, "Rank3", {0, 180}, 0x3A2414, 5);
    // Finds the rows by the names given just above, so it has to follow them. Depth 6 puts the
    // medal over the bar (5) and under the rank number (7), at the number's own x of -220.
    for (int i = 0; i < 3; ++i)
        UIKit::sprite(w->find("Rank" + std::to_string(i + 1)), "Medal", {-kRowWidth / 2 + 60, 0}, {58, 58}, UIKit::kRound,
                      c(kMedals[i], 0.35f), 6);
    // Covers y 130 down to -430, between the third row, which ends at 145, and the caption of the
    // player's own row.
    auto [scroll, grid] = scrollList(w, {0, -150}, {kRowWidth, 560});
    screen->mp_ScrollView = scroll;
    screen->mp_Grid = grid;
    screen->mPrefab_Rank = kRankRow;
    UIKit::label(w, "lblMy", {-kRowWidth / 2 + 10, -462}, TavLocal::get("내 순위"), 22, c(UIKit::kTextDim), 5, TextAlign::Left);
    screen->mp_My = rankRow(w, "My", {0, -510}, 0x1F4E5A, 5);
    p->setActive(false);
    return p;
}

GameObject* couponPanel(GameObject* layer) {
    GameObject* p = UIKit::object(layer, UI_Coupon::kName);
    auto* screen = p->addComponent<UI_Coupon>();
    GameObject* w = UIKit::window(p, {620, 500}, 0, TavLocal::get("쿠폰"));
    closeButton(p, {270, 210}, "cmd_Close");
    UIKit::label(w, "lblInfo", {0, 110}, TavLocal::get("쿠폰 번호를 입력하고 사용 버튼을 눌러 주세요.\n영문, 숫자, - 로 16자까지."),
                 24, c(UIKit::kTextDim), 4)
        ->setSpacing(6);
    UISprite* box = UIKit::sprite(w, "Input", {0, -10}, {500, 84}, UIKit::kPanel, c(UIKit::kNavyDeep), 4);
    // Three units larger on each side and one depth lower, so only its edge shows as a border,
    // although it is a child of the box.
    UIKit::sprite(box->gameObject(), "Frame", {}, {506, 90}, UIKit::kPanel, c(UIKit::kCyan, 0.8f), 3);
    screen->mp_lblCouponCode = UIKit::label(box->gameObject(), "Label", {0, 0}, "", 32, c(UIKit::kText), 5);
    screen->mp_lblCouponCode->setBold(true);
    // Sits on the same object as the box sprite, so the text box and the input field are one.
    screen->mp_Input = box->gameObject()->addComponent<UIInput>();
    screen->mp_Input->mn_CharacterLimit = 32;  // room to see a code that is too long
    UIKit::button(w, "btnUse", {0, -160}, {300, 84}, TavLocal::get("사용"), UIKit::kTeal, 5)->addOnClick(p, "cmd_Use");
    p->setActive(false);
    return p;
}

GameObject* pvpPanel(GameObject* layer) {
    GameObject* p = UIKit::object(layer, UI_Pvp::kName);
    // Has a panel of its own because it must lie over another open screen; the other screens built
    // here add none.
    p->addComponent<UIPanel>()->setDepth(kOverModeDepth);
    auto* screen = p->addComponent<UI_Pvp>();
    GameObject* w = UIKit::window(p, {640, 860}, 0, TavLocal::get("대전 모드"));
    closeButton(p, {280, 390}, "cmd_Close");
    // The points named here, like the rewards further down, are plain text, so a change of the
    // rules has to be repeated in these strings.
    UIKit::label(w, "lblInfo", {0, 300}, TavLocal::get("다른 기지를 부수면 50점, 내 기지를 잃으면 -20점.\n하루가 지나면 순위에 따라 보석을 드립니다."),
                 22, c(UIKit::kTextDim), 4)
        ->setSpacing(6);
    screen->mp_PVPCoupon = UIKit::label(w, "lblCoupon", {0, 215}, "", 32, c(UIKit::kGold), 4);
    screen->mp_PVPCoupon->setBold(true);
    UIKit::sprite(w, "StatusBox", {0, 40}, {540, 250}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.9f), 3);
    // Lies over the box at the same centre and one depth higher; empty until the screen fills it.
    screen->mp_PVPStatus = UIKit::label(w, "lblStatus", {0, 40}, "", 28, c(UIKit::kText), 4);
    screen->mp_PVPStatus->setSpacing(10);
    UIKit::label(w, "lblTiers", {0, -128}, TavLocal::get("보상 : 1위 100 · 2위 80 · 3위 60 보석\n상위 10% 20 · 30% 10 · 60% 5 · 그 외 2 보석"),
                 22, c(UIKit::kCyan), 4)
        ->setSpacing(6);
    UIKit::button(w, "btnStart", {0, -250}, {460, 100}, TavLocal::get("대전 시작"), UIKit::kRed, 5)
        ->addOnClick(p, "cmd_StartPvp");
    UIKit::button(w, "btnReward", {0, -360}, {460, 84}, TavLocal::get("지난 대전 보상 받기"), UIKit::kGold, 5)
        ->addOnClick(p, "cmd_Reward");
    p->setActive(false);
    return p;
}

GameObject* resultPanel(GameObject* layer) {
    GameObject* p = UIKit::object(layer, UI_GameOverPVP::kName);
    auto* screen = p->addComponent<UI_GameOverPVP>();
    GameObject* w = UIKit::window(p, {660, 1060}, 0, TavLocal::get("대전 결과"));
    UIKit::label(w, "lblScoreTitle", {0, 390}, TavLocal::get("이번 대전 점수"), 26, c(UIKit::kTextDim), 4);
    screen->mUI_Score = UIKit::label(w, "lblScore", {0, 330}, "", 56, c(UIKit::kGold), 4);
    screen->mUI_Score->setBold(true);
    UIKit::label(w, "lblRanking", {0, 260}, TavLocal::get("오늘의 대전 랭킹"), 26, c(UIKit::kCyan), 4);
    // The list comes from the same routine as the ranking screen's, but it is 600 high and uses
    // the template with lblScore.
    auto [scroll, grid] = scrollList(w, {0, -70}, {kRowWidth, 600});
    screen->mUI_RankingScroll = scroll;
    screen->mUI_RankingGrid = grid;
    screen->mPrefab_RankingItem = kResultRow;
    UIKit::button(w, "btnRestart", {-150, -445}, {270, 96}, TavLocal::get("다시 도전"), UIKit::kRed, 5)
        ->addOnClick(p, "cmd_Restart");
    UIButton* exit = UIKit::button(w, "btnExit", {150, -445}, {270, 96}, TavLocal::get("로비로"), UIKit::kBlue, 5);
    exit->addOnClick(p, "cmd_Exit");
    // The back key goes with leaving for the lobby, not with starting another match.
    exit->gameObject()->addComponent<UI_Backkey>();
    p->setActive(false);
    return p;
}

}  // namespace

// Both add functions call this first, so either can be used alone, and the same names may be
// registered more than once.
void BattleModeUIBuilder::registerTemplates() {
    Templates::add(kRankRow, buildRankRow);
    Templates::add(kResultRow, buildResultRow);
}

// The screens go into the manager's list already hidden, each as a child of the given layer.
void BattleModeUIBuilder::addBattleScreens(GameObject* screens, UIManager* ui) {
    registerTemplates();
    ui->mPrefab_UIs.push_back(rankingPanel(screens));
    ui->mPrefab_UIs.push_back(couponPanel(screens));
    ui->mPrefab_UIs.push_back(resultPanel(screens));
}

// Only the versus-mode screen belongs to the lobby; its result screen is built with the battle's.
void BattleModeUIBuilder::addLobbyScreens(GameObject* screens, UIManager* ui) {
    registerTemplates();
    ui->mPrefab_UIs.push_back(pvpPanel(screens));
}
