// The application going to the background and coming back: the state is saved on the way out; on the way
// back the player logs in again and the save is synchronised with the server before the battle goes on,
// unless the player only left for a video advert or through the cross-promotion list.
#include "battle/ItemManager.h"
#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "net/GameListManager.h"
#include "net/NetworkManager.h"
#include "net/TavAnalytics.h"
#include "progression/StarManager.h"
#include "core/Popups.h"
#include "util/TavLocal.h"

void SceneGame::onApplicationPause(bool paused) {
    if (paused) {
        GameData::getInstance().save();
        // Not when the player only stepped out for an advert or a promoted game: they come straight back.
        if (m_ResumeMode == RESUMEMODE_NORMAL) StarManager::getInstance().setLocalPush();
        return;
    }
    StarManager::getInstance().resetLocalPush();
    if (m_ResumeMode == RESUMEMODE_TOCGAME) cmd_Resume_TocGame();
    if (m_ResumeMode == RESUMEMODE_NORMAL) cmd_Resume_Normal();
    m_ResumeMode = RESUMEMODE_NORMAL;
    TavAnalytics::getInstance().ScreenHit("RESUME");
}

void SceneGame::cmd_Resume_Normal() {
    NetworkManager* network = NetworkManager::getInstance();
    if (network && !network->mbln_NetworkError)
        network->send_Login(gameObject(), "cmd_Resume_Login_Complete", "cmd_Resume_Login_Fail");
}

void SceneGame::cmd_Resume_Login_Complete() {
    if (NetworkManager* network = NetworkManager::getInstance())
        network->cmd_Synchronize("로그인_리쥼", gameObject(), "cmd_Resume_Normal_Complete", "cmd_Resume_Normal_Fail");
}

void SceneGame::cmd_Resume_Normal_Complete() {
    GameData& data = GameData::getInstance();
    if (data.getSaveCnt() < data.mn_SaveCntServer) data.setSaveCnt(data.mn_SaveCntServer);
    ItemManager::getInstance().checkDailyItem();
}

void SceneGame::cmd_Resume_Login_Fail() { cmd_Resume_Normal_Fail(); }

// The battle does not go on without the server: the popup's only way is out. It opens in the next frame,
// over whatever popup the failed answer shows after its handler ran.
void SceneGame::cmd_Resume_Normal_Fail() { mbln_ResumeFailed = true; }

void SceneGame::Update_ResumeFailed() {
    if (!mbln_ResumeFailed) return;
    mbln_ResumeFailed = false;
    if (Popups* popup = Popups::get())
        popup->show(POPUPTYPE_OK, TavLocal::get("네트워크"),
                    TavLocal::get("서버에 접속 할 수 없습니다.\n네트워크 설정을 확인후 재접속 해주세요."), gameObject(),
                    "cmd_Exit", "");
}

// The player comes back from the store page of a promoted game: was it installed?
void SceneGame::cmd_Resume_TocGame() {
    if (GameListManager* games = GameListManager::getInstance()) games->doInstallCheck_resume();
}
