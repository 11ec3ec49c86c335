/*
 * Gives at most one answer per update. A popup comes first, then the top screen, and every answer
 * passes through count(), which raises the static counter, logs it and writes it to the summary.
 */
#include "ui/HeadlessAnswers.h"

#include <string>

#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "shared/Log.h"
#include "engine/Summary.h"
#include "engine/World.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UI_GameOver.h"
#include "ui/UI_VideoAd.h"

void HeadlessAnswers::attach(engine::World& world) { world.create("HeadlessAnswers")->addComponent<HeadlessAnswers>(); }

void HeadlessAnswers::count(std::string_view what) {
    ++smn_Answered;
    engine::logInfo("headless: answered " + std::string(what));
    engine::Summary::set("answered", smn_Answered);
}

int HeadlessAnswers::answered() { return smn_Answered; }

void HeadlessAnswers::reset() { smn_Answered = 0; }

// Writes the count at once, so the summary has an "answered" entry even in a battle where nothing
// is answered.
void HeadlessAnswers::start() { engine::Summary::set("answered", smn_Answered); }

void HeadlessAnswers::update() {
    UIManager* ui = UIManager::getInstance();
    if (PopupManager* popup = PopupManager::getInstance(); popup && popup->isShow()) {
        const bool question = popup->m_PopupType == POPUPTYPE_YESNO;
        question ? popup->cmd_NO() : popup->cmd_OK();
        count(question ? "a question with NO" : "a notice with OK");
        return;
    }
    engine::GameObject* top = ui ? ui->getLastUI() : nullptr;
    if (!top) return;
    // A copy, so the name can still be used after the panel has been closed.
    const std::string name = top->name();
    if (name == UI_VideoAd::kPanel) return;  // it ends by itself
    if (auto* over = top->getComponent<UI_GameOver>()) {
        if (over->mbln_ContinueSent || over->mf_AutoStartRemain > 0 || over->mf_AutoRestartRemain > 0) return;
        over->cmd_Restart();
        count("the game over with a restart");
        return;
    }
    // If the back key was taken but the count and the top panel are both unchanged, nothing
    // closed. Hiding by name then keeps the next update from meeting the same panel again.
    const int open = ui->showUICount();
    // The close of the panel opened last; a panel without one is put away.
    if (!ui->doBackKey() || (ui->showUICount() == open && ui->getLastUI() == top)) ui->hideUI(name);
    count("the screen " + name + " by closing it");
}
