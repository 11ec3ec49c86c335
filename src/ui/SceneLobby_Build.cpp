// The lobby as the player sees it: the title's art with the start button and the two links, then the
// screens of the terms, the opening story, the base name and the game mode.
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "net/NetworkManager.h"
#include "ui/BattleModeUIBuilder.h"
#include "ui/LobbyAutoPlay.h"
#include "ui/SceneLobby.h"
#include "ui/SceneTitle.h"
#include "ui/SceneUI.h"
#include "ui/StarPictures.h"
#include "ui/StarsUIBuilder.h"
#include "ui/TavWebView.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_GameMode.h"
#include "ui/UI_Term.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

constexpr const char* kTermsSetting = "TERMS_URL";
constexpr const char* kDefaultTerms = "https://karbel.example/terms";

// The whole story is a single lookup text for TavLocal::get, line breaks included, so changing
// even a break changes what is looked up.
constexpr const char* kStory =
    "서기 2387년, 은하의 변두리.\n\n"
    "끝없이 몰려드는 외계 군단이\n인류의 마지막 개척지를 덮쳤습니다.\n\n"
    "흩어진 기지들은 서로를 믿지 못하고\n남의 자원을 노리기 시작했습니다.\n\n"
    "당신에게 남은 것은\n육각 블록 하나와 주포 하나.\n\n"
    "블록을 잇고 포를 키워\n우주에서 가장 강한 기지를 세우세요.\n\n"
    "이제, 당신의 기지에\n이름을 붙일 시간입니다.";

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// Builds the title under one object, kept as mp_UIIngameHide, so that cmd_StoryStart can hide all
// of it with one setActive. The buttons send their commands to the lobby's game object.
void titleUI(GameObject* layer, SceneLobby* lobby) {
    GameObject* lobbyObject = lobby->gameObject();
    GameObject* title = UIKit::object(layer, "TitleUI");
    lobby->mp_UIIngameHide = title;
    // Empty here; SceneLobby::start fills in the version.
    lobby->mlbl_Version = UIKit::label(title, "lblVersion", {0, -365}, "", 28, c(0x9FB3D9), 5);
    // The player's planet hangs in the title's sky, as far developed as it is.
    lobby->mp_TitleStars = UIKit::object(title, "TitleStars", {250, 470});
    // Builds the planet pictures; which of them is seen is decided later, when cmd_TitleStarSet
    // passes the current planet's picture index.
    StarPictures::build(lobby->mp_TitleStars, 150, 1);

    UIButton* start = UIKit::button(title, "btnStart", {0, -445}, {340, 88}, TavLocal::get("게임 시작"), UIKit::kOrange, 5);
    start->addOnClick(lobbyObject, "cmd_GameMode_Open");
    // The title animation: the start button comes in, then keeps beating.
    auto* show = start->gameObject()->addComponent<TweenScale>();
    show->from = {0.2f, 0.2f};
    show->to = {1, 1};
    show->timeline.duration = 0.45f;
    show->timeline.method = TweenMethod::EaseOut;
    auto* beat = start->gameObject()->addComponent<TweenScale>();
    beat->from = {1, 1};
    beat->to = {1.06f, 1.06f};
    beat->timeline.duration = 0.8f;
    // Both tweens drive the scale of the same button. The delay equals the 0.45 seconds of the
    // entrance, so the beat takes over at scale 1, where the entrance ends; change the two values
    // together.
    beat->timeline.delay = 0.45f;
    beat->timeline.style = TweenStyle::PingPong;
    beat->timeline.method = TweenMethod::EaseInOut;
    for (UITweener* t : {static_cast<UITweener*>(show), static_cast<UITweener*>(beat)}) {
        // Switched off so that they do not run during the sign-in. cmd_TitleTweenStart restarts
        // every tween in this list, so one left out of it would never play.
        t->setEnabled(false);
        lobby->mlst_TitleTweens.push_back(t);
    }
    start->gameObject()->setLocalScale({0, 0});  // until the title plays

    UIKit::button(title, "btnCommunity", {-240, 590}, {200, 64}, TavLocal::get("커뮤니티"), UIKit::kTeal, 5)
        ->addOnClick(lobbyObject, "cmd_KakaoOpenTalk");
    UIKit::button(title, "btnTranslate", {240, 590}, {200, 64}, TavLocal::get("번역 기부"), UIKit::kBlue, 5)
        ->addOnClick(lobbyObject, "cmd_TranslateDonate");
}

GameObject* termsPanel(GameObject* layer, UIRoot* canvas) {
    GameObject* p = UIKit::object(layer, "UI_Terms");
    // The controller comes before the widgets because the check boxes below are given the
    // addresses of its fields. Their toggles and the confirm button go to this panel's object, not
    // to the lobby.
    auto* term = p->addComponent<UI_Term>();
    GameObject* w = UIKit::window(p, {640, 860}, 0, TavLocal::get("약관동의"));
    UISprite* page = UIKit::sprite(w, "TermsPage", {0, 120}, {560, 420}, UIKit::kPanel, c(UIKit::kNavyDeep), 4);
    UILabel* summary = UIKit::label(page->gameObject(), "lblTerms", {0, 0},
                                    TavLocal::get("카르벨 이용약관과 개인정보 처리방침입니다.\n전문은 이 자리의 웹 페이지에서 볼 수 있습니다.\n\n"
                                                  "게임 기록(기지, 재화, 순위)은 게임 서버에 저장되며\n계정 정보는 게임 서비스 식별자로만 관리됩니다."),
                                    24, c(UIKit::kTextDim), 5);
    summary->setMaxWidth(520);
    summary->setSpacing(6);
    // The web view sits on the same page sprite as the summary label, so the page takes the
    // summary's place. The setting, if present, overrides the default address.
    auto* web = page->gameObject()->addComponent<TavWebView>();
    web->mstr_TargetURL = engine::Settings::instance().getString(kTermsSetting, kDefaultTerms);
    web->mp_Camera = canvas;
    UIKit::checkBox(w, "Term1", {-250, -150}, TavLocal::get("이용약관에 동의합니다."), p, "toggleTerm1", &term->mObj_Term1);
    UIKit::checkBox(w, "Term2", {-250, -230}, TavLocal::get("개인정보 수집 및 이용에 동의합니다."), p, "toggleTerm2", &term->mObj_Term2);
    UIKit::button(w, "btnConfirm", {0, -340}, {300, 84}, TavLocal::get("확인"), UIKit::kTeal, 5)->addOnClick(p, "Confirm");
    // Built inactive, like the other panels here, and opened by its object name through showUI;
    // renaming the object would break that link.
    p->setActive(false);
    return p;
}

// Builds the opening story: a backdrop that takes the taps, the scrolling text, and the
// fast-forward sign. cmd_StoryStart sets it going and the end of the scroll calls cmd_StoryEnd.
GameObject* storyPanel(GameObject* layer, SceneLobby* lobby) {
    GameObject* lobbyObject = lobby->gameObject();
    GameObject* p = UIKit::object(layer, "UI_Story");
    UISprite* back = UIKit::sprite(p, "Back", {}, {2000, 2400}, "", c(0x03060F, 0.96f), 0);
    // The backdrop is far larger than the text, so a tap anywhere reaches its button and toggles
    // the speed.
    back->setHitTarget(true);
    back->gameObject()->addComponent<UIButton>()->addOnClick(lobbyObject, "cmd_StorySpeed");

    GameObject* story = UIKit::object(p, "Story", {0, -900});
    UILabel* text = UIKit::label(story, "lblStory", {}, TavLocal::get(kStory), 34, c(0xE8F0FF), 2);
    text->setSpacing(10);
    auto* scroll = story->addComponent<TweenPosition>();
    // The text travels 2300 units in 28 seconds, about 82 a second, or 7 seconds in all when
    // played fast throughout. A longer story needs a wider range, or its last lines would not have
    // passed when cmd_StoryEnd closes the screen.
    scroll->from = {0, -1150};
    scroll->to = {0, 1150};
    scroll->timeline.duration = 28;
    scroll->mbln_IgnoreTimeScale = false;  // a tap plays it at four times the speed
    scroll->onFinished.push_back(EventDelegate::of(lobbyObject, "cmd_StoryEnd"));
    // Off until cmd_StoryStart restarts it; running earlier, it could reach its end and open the
    // name screen unasked.
    scroll->setEnabled(false);
    lobby->mp_Story = story;
    lobby->mp_StoryTween = scroll;

    UILabel* speed = UIKit::label(p, "SpeedUp", {250, 590}, TavLocal::get("빨리 감기 x4"), 28, c(UIKit::kGold), 3);
    speed->setBold(true);
    lobby->mp_StorySpeedUp = speed->gameObject();
    // cmd_StorySpeed shows this sign only while the story runs fast.
    speed->gameObject()->setActive(false);
    UIKit::label(p, "lblHint", {0, -600}, TavLocal::get("화면을 누르면 빨리 감습니다"), 24, c(UIKit::kTextDim), 3);
    p->setActive(false);
    return p;
}

GameObject* nicknamePanel(GameObject* layer, SceneLobby* lobby) {
    GameObject* p = UIKit::object(layer, "UI_Nickname");
    GameObject* w = UIKit::window(p, {620, 500}, 0, TavLocal::get("기지이름 등록"));
    UIKit::label(w, "lblInfo", {0, 110}, TavLocal::get("기지의 이름을 지어 주세요.\n한글, 영문, 숫자로 8글자까지 쓸 수 있어요."), 26,
                 c(UIKit::kTextDim), 4)
        ->setSpacing(6);
    UISprite* box = UIKit::sprite(w, "Input", {0, -10}, {460, 84}, UIKit::kPanel, c(UIKit::kNavyDeep), 4);
    // The frame is 6 units larger than the box each way and lies one layer behind it, so a rim of
    // 3 shows all round.
    UIKit::sprite(box->gameObject(), "Frame", {}, {466, 90}, UIKit::kPanel, c(UIKit::kCyan, 0.8f), 3);
    UILabel* value = UIKit::label(box->gameObject(), "Label", {0, 0}, "", 36, c(UIKit::kText), 5);
    value->setBold(true);
    auto* input = box->gameObject()->addComponent<UIInput>();
    input->mstr_DefaultText = TavLocal::get("여기를 눌러 입력");
    // Submitting in the field does the same as the confirm button below; blnSendNickname in the
    // lobby keeps the two from sending the name twice.
    input->onSubmit.push_back(EventDelegate::of(lobby->gameObject(), "cmd_NicknameComplete"));
    // cmd_NicknameComplete reads the name from this field.
    lobby->mlbl_Nickname = input;
    UIKit::button(w, "btnConfirm", {0, -160}, {300, 84}, TavLocal::get("확인"), UIKit::kTeal, 5)
        ->addOnClick(lobby->gameObject(), "cmd_NicknameComplete");
    p->setActive(false);
    return p;
}

// Builds the mode window: the attendance places on top, then the normal and versus buttons and the
// planet summary. Its buttons call UI_GameMode on the panel itself, so the lobby takes no part
// once the window is open.
GameObject* gameModePanel(GameObject* layer) {
    // Raised a little: the tall window keeps clear of the title's hint line below it.
    GameObject* p = UIKit::object(layer, "UI_GameMode", {0, 22});
    auto* mode = p->addComponent<UI_GameMode>();
    GameObject* w = UIKit::window(p, {660, 1040}, 0, TavLocal::get("게임 모드"));

    UIKit::label(w, "lblAttendance", {0, 320}, TavLocal::get("출석체크"), 32, c(UIKit::kCyan), 4)->setBold(true);
    // Matched to the places by index: entry i is the command of place i, and the bonus comes last.
    // Reordering either side would claim the wrong day.
    static constexpr const char* kCommands[UI_GameMode::kPlaces] = {
        "cmd_DailyReward_1", "cmd_DailyReward_2", "cmd_DailyReward_3", "cmd_DailyReward_4",
        "cmd_DailyReward_5", "cmd_DailyReward_6", "cmd_DailyReward_7", "cmd_DailyReward_Bonus"};
    // The first row has x = -225, -75, 75 and 225 for i = 0 to 3, the second -150, 0 and 150 for i
    // = 4 to 6. Places 136 wide at a pitch of 150 leave gaps of 14.
    for (int i = 0; i < UI_GameMode::kPlaces; ++i) {
        const bool bonus = i == UI_GameMode::kPlaces - 1;
        // Days 1 to 4 on the first row, 5 to 7 centred under them, the bonus across below.
        const Vec2 at = bonus ? Vec2{0, -45} : i < 4 ? Vec2{-225.0f + 150.0f * i, 210} : Vec2{-150.0f + 150.0f * (i - 4), 80};
        const Vec2 size = bonus ? Vec2{560, 96} : Vec2{136, 116};
        UISprite* place = UIKit::sprite(w, "Day" + std::to_string(i + 1), at, size, UIKit::kPanel,
                                        c(bonus ? 0x3B2A5C : UIKit::kNavyDeep), 4);
        GameObject* o = place->gameObject();
        // The glow is 10 larger than the place and one layer behind it, so only a rim of 5 shows.
        // Its tween gets its values in the second loop, which finds it by this name.
        UIKit::sprite(o, "CanReceive", {}, size + Vec2{10, 10}, UIKit::kPanel, c(UIKit::kGold, 0.85f), 3)
            ->gameObject()->addComponent<TweenAlpha>();
        const std::string day = bonus ? TavLocal::get("개근 보상") : std::to_string(i + 1) + TavLocal::get("일차");
        UIKit::label(o, "lblDay", bonus ? Vec2{-170, 0} : Vec2{0, 34}, day, 24, c(UIKit::kTextDim), 5)->setBold(true);
        const std::string reward = mode->mstr_Rewards[i];
        // A reward is a kind and an amount split by a bar: "GOLD|500" would show 500 with the gold
        // icon, while a kind not starting with GOLD gets the gem. Without a bar, npos + 1 wraps to
        // 0 and the whole text is shown.
        const size_t bar = reward.find('|');
        const bool gold = reward.rfind("GOLD", 0) == 0;
        UIKit::sprite(o, "Icon", bonus ? Vec2{40, 0} : Vec2{-42, -18}, {34, 34}, gold ? "icon_gold" : "icon_gem",
                      c(gold ? UIKit::kGold : UIKit::kGem), 5);
        UIKit::label(o, "lblReward", bonus ? Vec2{110, 0} : Vec2{22, -18}, reward.substr(bar + 1), 24,
                     c(gold ? UIKit::kGold : UIKit::kGem), 5);
        // A claimed place: covered, its day still readable, stamped in place of the reward.
        UISprite* done = UIKit::sprite(o, "Complete", {}, size, UIKit::kPanel, c(UIKit::kNavyDeep, 0.97f), 6);
        // The cover on layer 6 hides the labels on layer 5, so the day is written again on layer
        // 7, at the same position but fainter.
        UIKit::label(done->gameObject(), "lblDay", bonus ? Vec2{-170, 0} : Vec2{0, 34}, day, 24, c(UIKit::kTextDim, 0.6f), 7);
        UIKit::label(done->gameObject(), "lblDone", bonus ? Vec2{80, 0} : Vec2{0, -18}, TavLocal::get("받음"), 28,
                     c(UIKit::kTeal), 7)
            ->setBold(true);
        o->addComponent<UIButton>()->addOnClick(p, kCommands[i]);
        // Kept by the same index as the rewards and commands; the loop below needs every slot
        // filled.
        mode->mp_DailyRewards[i] = o;
    }
    for (GameObject* o : mode->mp_DailyRewards) {
        auto* glow = o->find("CanReceive")->getComponent<TweenAlpha>();
        glow->from = 0.35f;
        glow->to = 1;
        glow->timeline.duration = 0.7f;
        glow->timeline.style = TweenStyle::PingPong;
    }

    UIKit::button(w, "btnNormal", {0, -175}, {520, 120}, TavLocal::get("일반 모드"), UIKit::kOrange, 5)
        ->addOnClick(p, "cmd_NormalMode");
    UIButton* pvp = UIKit::button(w, "btnPVP", {0, -320}, {520, 120}, TavLocal::get("대전 모드"), UIKit::kRed, 5);
    pvp->addOnClick(p, "cmd_PVPMode");
    pvp->gameObject()->find("Label")->setLocalPosition({0, 12});  // room for the lock's line below
    // The lock has the size of the button and lies above its label, darkening the whole of it.
    // UI_GameMode receives it as mp_LevelLimit_PVPMODE.
    UISprite* lock = UIKit::sprite(pvp->gameObject(), "Lock", {}, {520, 120}, UIKit::kButton, c(0x000000, 0.45f), 7);
    UIKit::label(lock->gameObject(), "lblLock", {0, -40}, TavLocal::get("기지 레벨 10부터 입장"), 22, c(UIKit::kGold), 8);
    mode->mp_LevelLimit_PVPMODE = lock->gameObject();

    StarsUIBuilder::addModeSummary(w, p, mode);

    UIButton* close = UIKit::button(w, "btnClose", {290, 480}, {64, 64}, "X", UIKit::kBlue, 6);
    close->addOnClick(p, "cmd_Close");
    close->gameObject()->addComponent<UI_Backkey>();
    p->setActive(false);
    return p;
}

}  // namespace

// Assembles the scene. The lobby component is created before the title and the panels, since they
// store their widgets in it and aim their commands at its object.
void SceneLobby::build(World& world) {
    SceneTitle::build(world);  // the sky, the base and the game's name, with the title music
    GameObject* root = world.create("SceneLobby");
    SceneLobby* lobby = root->addComponent<SceneLobby>();
    // mbln_AutoPlay is read only here, so it has to be set before the scene is built.
    if (mbln_AutoPlay) root->addComponent<LobbyAutoPlay>();
    NetworkManager::ensure(world);

    const SceneUI scene = SceneUI::makeRoot(world);
    titleUI(scene.root, lobby);
    GameObject* screens = SceneUI::addLayers(scene);
    UIManager* ui = scene.ui;
    // The panels go into the UIManager's list, from which showUI and hideUI are to find them by
    // name. The terms also need the root's UIRoot, which their web view keeps.
    ui->mPrefab_UIs.push_back(termsPanel(screens, scene.root->getComponent<UIRoot>()));
    ui->mPrefab_UIs.push_back(storyPanel(screens, lobby));
    ui->mPrefab_UIs.push_back(nicknamePanel(screens, lobby));
    ui->mPrefab_UIs.push_back(gameModePanel(screens));
    ui->mPrefab_UIs.push_back(StarsUIBuilder::build(screens));
    BattleModeUIBuilder::addLobbyScreens(screens, ui);
}
