/*
 * Changes settings that live outside the panel, the sound flags in GameData and the language in
 * Localization, and redraws its marks from them, so it keeps no copy that could go stale. A sound
 * switch flips its flag, applies it and calls refresh(); the flags are saved on closing or on
 * leaving for the lobby. The remaining commands pass control to other panels through UIManager.
 */
#include "ui/UI_Option.h"

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/Localization.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/UIGrid.h"
#include "ui/LanguageSwitch.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"

namespace {

void applySound() {
    if (SoundManager* sound = SoundManager::getInstance()) sound->ApplySoundState();
}

void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// Buttons whose handle yields null are skipped. The grid is laid out last, after buttons have
// joined it or been switched off, so that it works on the final set.
void UI_Option::placePlatformButtons() {
    if (!mp_Grid) return;
    for (const auto& button : mpt_ButtonsForAndroid)
        if (engine::GameObject* o = button.get()) o->setParent(mp_Grid->gameObject());
    for (const auto& button : mpt_ButtonsForIPhone)
        if (engine::GameObject* o = button.get()) o->setActive(false);
    mp_Grid->reposition();
}

// Runs at each enabling, so the marks catch up with settings changed while the panel was hidden.
void UI_Option::onEnable() { refresh(); }

void UI_Option::refresh() {
    const GameData& data = GameData::getInstance();
    // Both objects are off-marks, hence the negation.
    show(mobj_EffectDisable.get(), !data.mbln_Effect);
    show(mobj_SoundDisable.get(), !data.mbln_BGM);
    const std::string& language = engine::Localization::instance().currentLanguage();
    // Codes are compared exactly: with "ko" in use only marks listed under "ko" show, and a
    // language without an entry leaves them all hidden.
    for (const auto& [code, mark] : mlst_LanguageMarks) show(mark.get(), code == language);
}

void UI_Option::cmd_Effect() {
    playEffect("BUTTON");
    GameData& data = GameData::getInstance();
    // The flag has to flip before applySound() and refresh(), which both work from the new value.
    data.mbln_Effect = !data.mbln_Effect;
    applySound();
    refresh();
}

void UI_Option::cmd_Music() {
    playEffect("BUTTON");
    GameData& data = GameData::getInstance();
    data.mbln_BGM = !data.mbln_BGM;
    applySound();
    refresh();
}

void UI_Option::cmd_Close() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kPanel);
    // Stores both sound flags at once, however often they were switched while the panel was open.
    GameData::getInstance().save();
}

void UI_Option::cmd_Rank() {
    if (UIManager* ui = UIManager::getInstance()) ui->cmd_Ranking_Open();
}

void UI_Option::cmd_Coupon() {
    playEffect("BUTTON");
    UIManager* ui = UIManager::getInstance();
    if (!ui) return;
    // The panel is initialised before it is shown, so it does not appear with its previous
    // contents.
    engine::sendCommand(ui->getUI("UI_Coupon"), "init");
    ui->showUI("UI_Coupon");
}

void UI_Option::cmd_Evaluation() {
    playEffect("BUTTON");
    UIManager* ui = UIManager::getInstance();
    if (!ui) return;
    engine::GameObject* panel = ui->getUI("UI_Evaluation");
    engine::sendCommand(panel, "init");
    engine::sendCommand(panel, "refresh");
    ui->showUI("UI_Evaluation");
}

void UI_Option::cmd_Mainmenu() {
    // Saves first, since this way out does not pass through cmd_Close.
    GameData::getInstance().save();
    engine::SceneManager::load("SceneLobby");
}

void UI_Option::setLanguage(const std::string& language) {
    playEffect("BUTTON");
    LanguageSwitch::apply(world(), language);
    // Has to follow the switch, as the marks are set from the current language.
    refresh();
}

const engine::CommandMap* UI_Option::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_Option>({
        {"cmd_Effect", &UI_Option::cmd_Effect},
        {"cmd_Music", &UI_Option::cmd_Music},
        {"cmd_Close", &UI_Option::cmd_Close},
        {"cmd_Rank", &UI_Option::cmd_Rank},
        {"cmd_Coupon", &UI_Option::cmd_Coupon},
        {"cmd_Evaluation", &UI_Option::cmd_Evaluation},
        {"cmd_Mainmenu", &UI_Option::cmd_Mainmenu},
        {"cmd_Language_Korean", &UI_Option::cmd_Language_Korean},
        {"cmd_Language_English", &UI_Option::cmd_Language_English},
    });
    return &map;
}
