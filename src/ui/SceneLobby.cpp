/*
 * Moves the player from launch to the game-mode screen through a chain of commands: a step hands
 * an asynchronous call this object and two handler names, and the handler that answers starts the
 * next step. Launch runs push registration, sign-in and the title; pressing start runs the server
 * login, which leads either straight to the synchronisation or through name entry, registration, a
 * second login and a push of the new base. The steps share the name in GameData, the REGISTERING
 * setting, which outlives a restart, and blnSendNickname, which blocks a second submission. The
 * loading cover goes up before a login and comes down in the handler that ends the chain.
 */
#include "ui/SceneLobby.h"

#include "shared/AppVersion.h"
#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "engine/Summary.h"
#include "engine/Time.h"
#include "engine/platform/GameService.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweener.h"
#include "net/NetworkManager.h"
#include "net/SocialManager.h"
#include "net/TavAnalytics.h"
#include "progression/StarManager.h"
#include "shared/UIFormat.h"
#include "ui/PopupManager.h"
#include "ui/StarPictures.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"
#include "util/TavText.h"

namespace {

// Counts code points, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped.
// "가a" takes 4 bytes, two of them continuation bytes, and gives 2.
size_t characters(std::string_view utf8) {
    size_t n = 0;
    for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
    return n;
}

bool displayLanguageIs(std::string_view code) { return engine::Localization::instance().currentLanguage() == code; }

// An empty result means that no registration is pending.
std::string registering() { return engine::Settings::instance().getString(SceneLobby::kRegisteringSetting, ""); }

// On disk before the registration leaves, and gone once the new base is up or the name refused.
void setRegistering(const std::string& name) {
    // An unchanged value returns before the write, so an ordinary login, which clears a mark that
    // is not there, costs no save. A changed one is saved at once because it has to survive a
    // sudden stop.
    engine::Settings& settings = engine::Settings::instance();
    if (name == registering()) return;
    if (name.empty()) settings.deleteKey(SceneLobby::kRegisteringSetting);
    else settings.setString(SceneLobby::kRegisteringSetting, name);
    settings.save();
}

// Header and content must arrive already localised. Without a popup manager in the scene nothing
// is shown and cmd is not run.
void popupOK(const std::string& header, const std::string& content, engine::GameObject* receiver = nullptr,
             const std::string& cmd = "") {
    if (PopupManager* popup = PopupManager::getInstance()) popup->show(POPUPTYPE_OK, header, content, receiver, cmd, "");
}

void showUI(std::string_view name) {
    if (UIManager* ui = UIManager::getInstance()) ui->showUI(name);
}

void hideUI(std::string_view name) {
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(name);
}

}  // namespace

// The newest lobby takes the instance slot without looking at an earlier one, which is why
// onDestroy compares before it clears.
void SceneLobby::awake() {
    engine::Time::setSleepTimeout(engine::Time::kSleepNever);
    pInstance = this;
}

void SceneLobby::onDestroy() {
    // When a later lobby has already taken the slot, the old one leaves it alone.
    if (pInstance == this) pInstance = nullptr;
}

void SceneLobby::onApplicationQuit() { engine::Summary::set("scene", "SceneLobby"); }

void SceneLobby::start() {
    // The load comes first: its result picks the notice, and the later steps read GameData.
    tellStartNotices(GameData::getInstance().load());
    engine::Time::setTargetFrameRate(30);
    TavAnalytics::getInstance().Ready();
    if (mlbl_Version) mlbl_Version->setText(std::string("v") + kAppVersion);
    // The launch chain starts here; the title plays once the push answer and the sign-in are
    // through.
    SocialManager::getInstance().ready_PushNotification(gameObject(), "cmd_PushSuccess", "cmd_PushFail");
    if (SoundManager* sound = SoundManager::getInstance()) {
        sound->ApplySoundState();
        sound->PlayBGM("TITLE");
    }
}

void SceneLobby::tellStartNotices(GameData::LoadState save) {
    PopupManager* popup = PopupManager::getInstance();
    // Leaving here keeps the queued notices, since they are cleared at the end of the method.
    if (!popup) return;
    // The damaged file's name, for whoever helps the player get it back.
    const std::string kept = engine::Settings::instance().damage().mpath_Kept.filename().string();
    // An empty file name gives an empty line, so the texts below can append it without a test of
    // their own.
    const std::string keptLine =
        kept.empty() ? "" : "\n" + TavLocal::get("손상된 파일은 따로 보관했습니다.") + "\n(" + kept + ")";
    // Any other load result adds no popup about the save.
    if (save == GameData::LoadState::RESTORED) {
        popup->showPinned(POPUPTYPE_OK, TavLocal::get("저장 데이터"),
                          TavLocal::get("저장 데이터가 손상되어 그 전에 저장된 데이터로 되돌렸습니다.") + keptLine,
                          nullptr, "", "");
    } else if (save == GameData::LoadState::DAMAGED) {
        popup->showPinned(POPUPTYPE_YESNO, TavLocal::get("저장 데이터 손상"),
                          TavLocal::get("기기의 저장 데이터가 손상되었습니다.") + keptLine + "\n" +
                              TavLocal::get("서버에 저장된 데이터로 복구하시겠습니까?"),
                          gameObject(), "cmd_RestoreFromServer", "");
    }
    // The popup opened last is shown first and those open before it wait: the notices come first, in order.
    for (auto it = mlst_StartNotices.rbegin(); it != mlst_StartNotices.rend(); ++it)
        popup->showPinned(POPUPTYPE_OK, TavLocal::get(it->mstr_Header),
                          TavLocal::get(it->mstr_Content) + (it->mstr_Detail.empty() ? "" : "\n" + it->mstr_Detail),
                          nullptr, "", "");
    // The list is static and outlives this lobby; left filled, it would show the same notices
    // again at the next start().
    mlst_StartNotices.clear();
}

void SceneLobby::cmd_RestoreFromServer() {
    playEffect("BUTTON");
    loginWhenSignedIn();
}

void SceneLobby::cmd_Loading_On() { showUI("UI_Loading"); }
void SceneLobby::cmd_Loading_Off() { hideUI("UI_Loading"); }

// Both push answers continue alike: a device without a push id can still sign in.
void SceneLobby::cmd_PushSuccess() { cmd_SocialLogin(); }
void SceneLobby::cmd_PushFail() { cmd_SocialLogin(); }

void SceneLobby::cmd_SocialLogin() {
    SocialManager& social = SocialManager::getInstance();
    // A player already signed in goes straight to the title, with no loading cover.
    if (social.isLogin()) {
        cmd_TitleTweenStart();
        return;
    }
    cmd_Loading_On();
    social.login(gameObject(), "cmd_SocialComplete", "cmd_SocialFail");
}

void SceneLobby::cmd_SocialComplete() {
    cmd_Loading_Off();
    cmd_TitleTweenStart();
}

// A failed sign-in does not hold up the title. The player hears of it on pressing start, in
// loginWhenSignedIn.
void SceneLobby::cmd_SocialFail() {
    cmd_Loading_Off();
    cmd_TitleTweenStart();
}

// Success, failure and an existing sign-in all end here, and a sign-in retried from the popup
// comes here again; restart() then replays the tweens from their beginning.
void SceneLobby::cmd_TitleTweenStart() {
    cmd_TitleStarSet();
    for (engine::UITweener* tween : mlst_TitleTweens) tween->restart();
    mbln_TitleReady = true;
}

void SceneLobby::cmd_TitleStarSet() { StarPictures::show(mp_TitleStars, StarManager::getInstance().getCurrent().mn_ImageIndex); }

// The lobby does not save on the way out; the planet's notification waits for the player while away.
void SceneLobby::onApplicationPause(bool paused) {
    if (paused) StarManager::getInstance().setLocalPush();
    else StarManager::getInstance().resetLocalPush();
}

void SceneLobby::cmd_GameMode_Open() {
    playEffect("BUTTON");
    loginWhenSignedIn();
}

// Also the step after a successful registration, so it releases the submission flag and closes the
// name screen before it logs in.
void SceneLobby::cmd_Login() {
    blnSendNickname = false;
    hideUI("UI_Nickname");
    playEffect("GAMESTART");
    loginWhenSignedIn();
}

void SceneLobby::loginWhenSignedIn() {
    SocialManager& social = SocialManager::getInstance();
    // Tested before isLogin(), so a press during a running sign-in does not bring up the popup
    // that asks for one.
    if (social.isWorking()) return;
    if (!social.isLogin()) {
        // OK starts the sign-in, which ends at the title and not in the login: the player presses
        // start again. The number in brackets is the game service's last result code.
        popupOK(TavLocal::get("구글플레이"),
                TavLocal::get("구글 플레이에 로그인을 해야 게임을 할 수 있습니다.") + "(" +
                    std::to_string(engine::GameService::instance().lastResultCode()) + ")",
                gameObject(), "cmd_SocialLogin");
        return;
    }
    NetworkManager* net = NetworkManager::getInstance();
    if (!net) return;
    // From here the cover stays up across the follow-up requests, until a handler that ends the
    // chain removes it.
    cmd_Loading_On();
    net->send_Login(gameObject(), "cmd_Login_Complete", "cmd_Login_Fail");
}

// The account's name and the remembered registration decide what follows. With no name and "Mars"
// remembered, "Mars" is registered again; with neither, a new player begins. With "Mars" in both,
// the base is pushed first; with the name "Luna" and "Mars" remembered, the mark is dropped and
// "Luna" is synchronised.
void SceneLobby::cmd_Login_Complete() {
    const std::string& name = GameData::getInstance().mstr_Name;
    const std::string sent = registering();
    if (name.empty()) {
        // The game stopped before its registration reached the server: the name chosen goes again.
        if (!sent.empty()) return sendRegistration(sent);
        cmd_Loading_Off();
        // Korean players see the terms first; other languages begin with the story.
        if (displayLanguageIs("ko")) cmd_ShowTerms();
        else cmd_StoryStart();
        return;
    }
    // The account just registered, also when the registration's answer was lost with the game: its base
    // goes to the server before the synchronisation.
    if (sent == name) return sendDefaultData();
    setRegistering("");  // another account signed in
    // The push's success handler is called directly: it starts the synchronisation, and this
    // account has no new base to send.
    cmd_SendDefaultData_Success();
}

void SceneLobby::cmd_Login_Fail() { cmd_Loading_Off(); }

void SceneLobby::cmd_getAllData_Success() {
    GameData& data = GameData::getInstance();
    // The count is raised but not lowered: 5 here against 8 on the server becomes 8, while 9 stays
    // 9. It has to happen before save() below, which counts on from this value.
    if (data.getSaveCnt() < data.mn_SaveCntServer) data.setSaveCnt(data.mn_SaveCntServer);
    cmd_Loading_Off();
    playEffect("VOICE_START");
    // An account still without a name goes to the terms, and nothing is saved for it.
    if (data.mstr_Name.empty()) {
        cmd_ShowTerms();
        return;
    }
    data.save();  // counts past the server's
    showUI("UI_GameMode");
}

void SceneLobby::cmd_getAllData_Fail() { cmd_Loading_Off(); }

void SceneLobby::cmd_ShowTerms() { showUI("UI_Terms"); }

void SceneLobby::cmd_StoryStart() {
    showUI("UI_Story");
    if (mp_UIIngameHide) mp_UIIngameHide->setActive(false);
    if (mp_Story) mp_Story->setActive(true);
    if (mp_StoryTween) mp_StoryTween->restart();
    // The time scale belongs to the whole engine, so the story sets its own starting speed and
    // does not rely on what was there.
    engine::Time::setTimeScale(1);
    if (mp_StorySpeedUp) mp_StorySpeedUp->setActive(false);
}

void SceneLobby::cmd_StoryEnd() {
    if (mp_Story) mp_Story->setActive(false);
    hideUI("UI_Story");
    showUI("UI_Nickname");
    // Without this reset a story watched at speed 4 would leave the name screen and what follows
    // running four times as fast.
    engine::Time::setTimeScale(1);
}

void SceneLobby::cmd_StorySpeed() {
    // Toggles between two speeds: at 1 it goes to 4 and shows the speed-up object, otherwise it
    // returns to 1 and hides it.
    const bool normal = engine::Time::timeScale() == 1;
    engine::Time::setTimeScale(normal ? 4 : 1);
    if (mp_StorySpeedUp) mp_StorySpeedUp->setActive(normal);
}

void SceneLobby::cmd_NicknameComplete() {
    // A second press while a name is being checked or sent is ignored. The flag is released by a
    // refusal here, by the two failure handlers and by cmd_Login.
    if (blnSendNickname) return;
    blnSendNickname = true;
    const std::string name = mlbl_Nickname ? mlbl_Nickname->value() : "";
    std::string refusal;
    // The allowed characters are checked before the length, so a name that breaks both rules gets
    // the first message. The length counts characters: 8 Hangul syllables pass although they take
    // 24 bytes, and 9 are refused.
    if (!TavText::checkHangulEnglishNumeric(name)) refusal = "기지이름은 한글만 사용가능합니다.";
    else if (characters(name) >= 9) refusal = "기지이름은 최대 8글자까지 가능합니다.";
    if (!refusal.empty()) {
        playEffect("NEGATIVE");
        popupOK(TavLocal::get("기지이름 등록"), TavLocal::get(refusal));
        blnSendNickname = false;
        return;
    }
    playEffect("BUTTON");
    sendRegistration(name);
}

void SceneLobby::sendRegistration(const std::string& name) {
    // Set here as well because a remembered name comes from cmd_Login_Complete without passing
    // through the name screen.
    blnSendNickname = true;
    cmd_Loading_On();
    GameData::getInstance().mstr_Name = name;
    // Must stay ahead of the send: if the game stops after the request has left, the next login
    // finds the mark and knows what to finish.
    setRegistering(name);
    if (NetworkManager* net = NetworkManager::getInstance())
        net->send_NicknameRegist(name, gameObject(), "cmd_NicknameComplete_Success", "cmd_NicknameComplete_Fail");
}

// A registered account logs in again (the registration's login had no key yet), and its base goes to the
// server before the synchronisation: until then it has no layout, and no other player meets it.
void SceneLobby::cmd_NicknameComplete_Success() { cmd_Login(); }

void SceneLobby::sendDefaultData() {
    // The mark stays set while this push is under way. If the game stops before the answer, the
    // next login finds the same name in both places and pushes the base again.
    if (NetworkManager* net = NetworkManager::getInstance())
        net->cmd_SendData("SETINFO|SETLEVEL|CANNON_DATA|OPTION_DATA|REMODELING_DATA|ARTEFACT_DATA", gameObject(),
                          "cmd_SendDefaultData_Success", "cmd_SendDefaultData_Fail",
                          fillFormat("계정생성 : {0}", {GameData::getInstance().mstr_Name}));
}

void SceneLobby::cmd_SendDefaultData_Success() {
    // Reached by the push's answer and directly from the login. With the mark gone, later logins
    // go straight to the synchronisation.
    setRegistering("");
    if (NetworkManager* net = NetworkManager::getInstance())
        net->cmd_Synchronize("로그인", gameObject(), "cmd_getAllData_Success", "cmd_getAllData_Fail");
}

// The server refused the new base: a push of the same base at the next start would be refused alike.
void SceneLobby::cmd_SendDefaultData_Fail() {
    setRegistering("");
    blnSendNickname = false;
    cmd_Loading_Off();
}

// The name refused: the player chooses another, also when it was sent again at a start.
void SceneLobby::cmd_NicknameComplete_Fail() {
    // Left in place, the mark would make the next login of a nameless account send the refused
    // name again.
    setRegistering("");
    blnSendNickname = false;
    cmd_Loading_Off();
    showUI("UI_Nickname");
}

void SceneLobby::cmd_KakaoOpenTalk() {
    // A link stored in the settings wins over the built-in default.
    engine::LinkOpener::open(engine::Settings::instance().getString(kCommunitySetting, kDefaultCommunity));
}

void SceneLobby::cmd_TranslateDonate() {
    playEffect("BUTTON");
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_YESNO, TavLocal::get("번역 기부"), TavLocal::get("번역 메세지"), gameObject(),
                    "cmd_TranslateDonate_Open", "");
}

// Languages other than English and Japanese open nothing.
void SceneLobby::cmd_TranslateDonate_Open() {
    const engine::Settings& settings = engine::Settings::instance();
    if (displayLanguageIs("en"))
        engine::LinkOpener::open(settings.getString(kTranslateEnglishSetting, kDefaultTranslateEnglish));
    else if (displayLanguageIs("ja"))
        engine::LinkOpener::open(settings.getString(kTranslateJapaneseSetting, kDefaultTranslateJapanese));
}

void SceneLobby::cmd_Exit() { engine::Application::quit(); }

// Handlers are looked up by these strings when an answer or a popup button comes back, so a name
// passed as text above needs its entry here, spelled the same. The map is built once, on the first
// call, and shared.
const engine::CommandMap* SceneLobby::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<SceneLobby>({
        {"cmd_Loading_On", &SceneLobby::cmd_Loading_On},
        {"cmd_Loading_Off", &SceneLobby::cmd_Loading_Off},
        {"cmd_PushSuccess", &SceneLobby::cmd_PushSuccess},
        {"cmd_PushFail", &SceneLobby::cmd_PushFail},
        {"cmd_SocialLogin", &SceneLobby::cmd_SocialLogin},
        {"cmd_SocialComplete", &SceneLobby::cmd_SocialComplete},
        {"cmd_SocialFail", &SceneLobby::cmd_SocialFail},
        {"cmd_TitleTweenStart", &SceneLobby::cmd_TitleTweenStart},
        {"cmd_TitleStarSet", &SceneLobby::cmd_TitleStarSet},
        {"cmd_GameMode_Open", &SceneLobby::cmd_GameMode_Open},
        {"cmd_Login", &SceneLobby::cmd_Login},
        {"cmd_Login_Complete", &SceneLobby::cmd_Login_Complete},
        {"cmd_Login_Fail", &SceneLobby::cmd_Login_Fail},
        {"cmd_getAllData_Success", &SceneLobby::cmd_getAllData_Success},
        {"cmd_getAllData_Fail", &SceneLobby::cmd_getAllData_Fail},
        {"cmd_RestoreFromServer", &SceneLobby::cmd_RestoreFromServer},
        {"cmd_ShowTerms", &SceneLobby::cmd_ShowTerms},
        {"cmd_StoryStart", &SceneLobby::cmd_StoryStart},
        {"cmd_StoryEnd", &SceneLobby::cmd_StoryEnd},
        {"cmd_StorySpeed", &SceneLobby::cmd_StorySpeed},
        {"cmd_NicknameComplete", &SceneLobby::cmd_NicknameComplete},
        {"cmd_NicknameComplete_Fail", &SceneLobby::cmd_NicknameComplete_Fail},
        {"cmd_NicknameComplete_Success", &SceneLobby::cmd_NicknameComplete_Success},
        {"cmd_SendDefaultData_Success", &SceneLobby::cmd_SendDefaultData_Success},
        {"cmd_SendDefaultData_Fail", &SceneLobby::cmd_SendDefaultData_Fail},
        {"cmd_KakaoOpenTalk", &SceneLobby::cmd_KakaoOpenTalk},
        {"cmd_TranslateDonate", &SceneLobby::cmd_TranslateDonate},
        {"cmd_TranslateDonate_Open", &SceneLobby::cmd_TranslateDonate_Open},
        {"cmd_Exit", &SceneLobby::cmd_Exit},
    });
    return &map;
}
