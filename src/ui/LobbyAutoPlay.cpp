/*
 * Plays the lobby unattended, dealing with at most one popup or screen per frame. Each update
 * answers an open popup first, waits while the network is busy, and then handles the first screen
 * it finds active. Once it has chosen the normal mode, the component disables itself.
 */
#include "ui/LobbyAutoPlay.h"

#include <string>

#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/ui/UIInput.h"
#include "net/NetworkManager.h"
#include "net/SocialManager.h"
#include "ui/HeadlessAnswers.h"
#include "ui/PopupManager.h"
#include "ui/SceneLobby.h"
#include "ui/UIManager.h"
#include "ui/UI_Term.h"

namespace {

constexpr int kStartEvery = 30;  // frames between presses of the start button while nothing happens

// A panel the manager does not have counts as not shown.
bool shown(const UIManager& ui, const char* panel) {
    const engine::GameObject* o = ui.getUI(panel);
    return o && o->activeSelf();
}

}  // namespace

// The id is cut or padded to six characters: id "123" with attempt 12 gives "K1230002". The last
// digit repeats after ten attempts.
std::string LobbyAutoPlay::generatedName(int attempt) {
    std::string id = SocialManager::getInstance().getUserID();
    id.resize(6, '0');
    return "K" + id + std::to_string(attempt % 10);
}

void LobbyAutoPlay::update() {
    SceneLobby* lobby = SceneLobby::getInstance();
    UIManager* ui = UIManager::getInstance();
    PopupManager* popup = PopupManager::getInstance();
    NetworkManager* net = NetworkManager::getInstance();
    if (!lobby || !ui || !popup) return;
    if (popup->isShow()) {
        const bool question = popup->m_PopupType == POPUPTYPE_YESNO;
        question ? popup->cmd_NO() : popup->cmd_OK();
        HeadlessAnswers::count(question ? "a question with NO" : "a notice with OK");
        return;
    }
    if (net && net->isBusy()) return;
    if (shown(*ui, "UI_Terms")) {
        engine::GameObject* terms = ui->getUI("UI_Terms");
        if (auto* term = terms->getComponent<UI_Term>()) {
            if (term->mObj_Term1 && !term->mObj_Term1->activeSelf()) term->toggleTerm1();
            if (term->mObj_Term2 && !term->mObj_Term2->activeSelf()) term->toggleTerm2();
            term->Confirm();
        }
    } else if (shown(*ui, "UI_Story")) {
        lobby->cmd_StoryEnd();
    } else if (shown(*ui, "UI_Nickname")) {
        if (lobby->blnSendNickname || !lobby->mlbl_Nickname) return;
        // The count moves on only when a name is submitted, so the next try ends in another digit.
        lobby->mlbl_Nickname->setValue(generatedName(mn_Attempts++));
        lobby->cmd_NicknameComplete();
    } else if (shown(*ui, "UI_GameMode")) {
        if (sfn_BeforeStart && sfn_BeforeStart()) return;
        engine::sendCommand(ui->getUI("UI_GameMode"), "cmd_NormalMode");
        setEnabled(false);  // the battle's own player takes over
    } else if (lobby->titleReady() && --mn_Wait <= 0) {
        // mn_Wait starts at 0, so the first press comes at once. The next follows 30 frames later,
        // counting only frames that get this far with the title ready.
        mn_Wait = kStartEvery;
        lobby->cmd_GameMode_Open();
    }
}
