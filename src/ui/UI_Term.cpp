/*
 * Runs the two check marks of the terms panel and its confirm button. The active states of the
 * marks are themselves the record of consent: the toggles flip them and Confirm reads them back.
 * Agreement to both starts the story; otherwise a popup sends the player back to the terms.
 */
#include "ui/UI_Term.h"

#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "ui/PopupManager.h"
#include "ui/SceneLobby.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

void UI_Term::onEnable() {
    // Later enables leave the marks alone, so ticks already made survive hiding and showing the
    // panel.
    if (mbln_Shown) return;
    mbln_Shown = true;
    for (engine::GameObject* mark : {mObj_Term1, mObj_Term2})
        if (mark) mark->setActive(false);
}

void UI_Term::toggleTerm1() {
    playEffect("BUTTON");
    if (mObj_Term1) mObj_Term1->setActive(!mObj_Term1->activeSelf());
}

void UI_Term::toggleTerm2() {
    playEffect("BUTTON");
    if (mObj_Term2) mObj_Term2->setActive(!mObj_Term2->activeSelf());
}

void UI_Term::Confirm() {
    // A mark that is not set counts as not agreed.
    const bool agreed = mObj_Term1 && mObj_Term2 && mObj_Term1->activeSelf() && mObj_Term2->activeSelf();
    playEffect(agreed ? "BUTTON" : "NEGATIVE");
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI("UI_Terms");
    SceneLobby* lobby = SceneLobby::getInstance();
    if (agreed) {
        if (lobby) lobby->cmd_StoryStart();
        return;
    }
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_OK, TavLocal::get("약관동의"), TavLocal::get("약관에 모두 동의해야 게임을 플레이 할 수 있습니다."),
                    lobby ? lobby->gameObject() : nullptr, "cmd_ShowTerms", "");
}

const engine::CommandMap* UI_Term::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_Term>({
        {"toggleTerm1", &UI_Term::toggleTerm1},
        {"toggleTerm2", &UI_Term::toggleTerm2},
        {"Confirm", &UI_Term::Confirm},
    });
    return &map;
}
