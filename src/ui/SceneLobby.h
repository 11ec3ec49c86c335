#pragma once
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class UIInput;
class UILabel;
class UITweener;
class World;
}  // namespace engine

// The first scene: it loads the local save, gets the push id, signs the player in, plays the title, and
// on start logs in to the game server; a new player goes through the terms, the opening story and the
// choice of a base name; then the save is synchronised and the game-mode screen opens. The desktop takes
// the phone flow whose game service needs a sign-in.
class SceneLobby : public engine::Component {
public:
    static SceneLobby* getInstance() { return pInstance; }
    // Registered as the scene "SceneLobby": the title's art, this controller and the lobby's screens.
    static void build(engine::World& world);
    // Headless runs: the lobby plays itself through (LobbyAutoPlay).
    static inline bool mbln_AutoPlay = false;
    // Told to the player in OK popups when the lobby starts, before the save's own notice (the program
    // adds what it found while starting, such as a damaged server database). Korean texts, localised
    // when shown.
    struct StartNotice {
        std::string mstr_Header;
        std::string mstr_Content;
        std::string mstr_Detail;  // shown below the text as it is (a file name)
    };
    static inline std::vector<StartNotice> mlst_StartNotices;

    engine::UIInput* mlbl_Nickname = nullptr;  // the base-name field
    engine::UILabel* mlbl_Version = nullptr;
    engine::GameObject* mp_Story = nullptr;
    engine::UITweener* mp_StoryTween = nullptr;
    engine::GameObject* mp_StorySpeedUp = nullptr;
    engine::GameObject* mp_UIIngameHide = nullptr;
    std::vector<engine::UITweener*> mlst_TitleTweens;
    engine::GameObject* mp_TitleStars = nullptr;  // the title's planet pictures, one child per picture index
    bool blnSendNickname = false;
    // The base name of a registration sent whose base has not followed it to the server yet, kept beside
    // the local save: a stop before the registration reached the server sends it again at the next
    // start, a stop after it still pushes the new account's base.
    static constexpr const char* kRegisteringSetting = "REGISTERING";

    // Links opened from the lobby: settings, with these defaults.
    static constexpr const char* kCommunitySetting = "COMMUNITY_URL";
    static constexpr const char* kTranslateEnglishSetting = "TRANSLATE_EN_URL";
    static constexpr const char* kTranslateJapaneseSetting = "TRANSLATE_JA_URL";
    static constexpr const char* kDefaultCommunity = "https://karbel.example/community";
    static constexpr const char* kDefaultTranslateEnglish = "https://karbel.example/translate/en";
    static constexpr const char* kDefaultTranslateJapanese = "https://karbel.example/translate/ja";

    void cmd_Loading_On();
    void cmd_Loading_Off();
    void cmd_PushSuccess();
    void cmd_PushFail();
    void cmd_SocialLogin();
    void cmd_SocialComplete();
    void cmd_SocialFail();
    void cmd_TitleTweenStart();
    void cmd_TitleStarSet();
    void cmd_GameMode_Open();
    void cmd_Login();
    void cmd_Login_Complete();
    void cmd_Login_Fail();
    void cmd_getAllData_Success();
    void cmd_getAllData_Fail();
    // The damaged-save popup's YES: the login takes the server's copy, the device having none.
    void cmd_RestoreFromServer();
    void cmd_ShowTerms();
    void cmd_StoryStart();
    void cmd_StoryEnd();
    void cmd_StorySpeed();
    void cmd_NicknameComplete();
    void cmd_NicknameComplete_Fail();
    void cmd_NicknameComplete_Success();
    // The synchronisation, once the new account's base went up (or at once for an account that has one).
    void cmd_SendDefaultData_Success();
    void cmd_SendDefaultData_Fail();
    void cmd_KakaoOpenTalk();
    void cmd_TranslateDonate();
    void cmd_TranslateDonate_Open();
    // The barred-account popup's OK: the game ends.
    void cmd_Exit();

    // The title has played and the player may press start.
    bool titleReady() const { return mbln_TitleReady; }

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationQuit() override;
    void onApplicationPause(bool paused) override;
    const engine::CommandMap* commands() const override;

private:
    // The login of the start button and of the login after a registration: while the game service is
    // busy nothing happens, without a sign-in the player is asked to sign in.
    void loginWhenSignedIn();
    // Tells the player what the start found: the notices above, then what became of the local save.
    void tellStartNotices(GameData::LoadState save);
    void sendDefaultData();
    void sendRegistration(const std::string& name);

    bool mbln_TitleReady = false;
    static inline SceneLobby* pInstance = nullptr;
};
