/*
 * Collects a grade of one to five stars and carries it through saving, pushing and the farewell.
 * Each of the three rating buttons goes through rate(), which differs only in the pair of answer
 * commands it is given; those answers decide which panel closes, whether the store page opens and
 * whether the game exits. The answers are found by name in the command map, so the strings and the
 * map must agree. mn_Star is the grade on show, while the stored grade in GameData is what the
 * answers read.
 */
#include "ui/UI_Evaluation.h"

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/World.h"
#include "net/NetworkManager.h"
#include "ui/PopupManager.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

constexpr const char* kPanel = "UI_Evaluation";
constexpr const char* kQuitPanel = "UI_QuitEvaluation";
constexpr const char* kFields = "SAVECNT|STAR";
// The comparison is strict, so grades 4 and 5 lead to the store and 3 does not.
constexpr int kStorePageAbove = 3;  // a grade above it is asked to say so in the store

void refreshBadges() {
    if (UIManager* ui = UIManager::getInstance()) ui->cmd_RefreshCounter_Evaluation();
}

void hide(const char* panel) {
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(panel);
}

// The game's page in the store, through the server side's own link (none without a network manager).
void openStorePage() {
    if (NetworkManager* net = NetworkManager::getInstance()) net->cmd_Move_Market();
}

// The battle scene answers "cmd_Exit": it schedules the planet's notification and quits.
engine::GameObject* battleScene() { return engine::World::current().find("SceneGame"); }

}  // namespace

void UI_Evaluation::init() {
    int rating = GameData::getInstance().getStar();
    // A stored rating of 0 means none was given, so the panel starts at three stars.
    mn_Star = rating > 0 ? rating : 3;
    refresh();
}

void UI_Evaluation::refresh() {
    // Star i is lit when i < mn_Star: for a grade of 3, indexes 0, 1 and 2 are on and 3 and 4 are
    // off. Empty handles and stars without an "On" child are skipped.
    for (size_t i = 0; i < mp_Stars.size(); ++i)
        if (engine::GameObject* star = mp_Stars[i].get())
            if (engine::GameObject* on = star->find("On")) on->setActive(static_cast<int>(i) < mn_Star);
}

// Changes only the panel; GameData gets the grade when rate() runs.
void UI_Evaluation::setStar(int n) {
    playEffect("BUTTON");
    mn_Star = n;
    refresh();
}

void UI_Evaluation::rate(const std::string& success, const std::string& failure) {
    playEffect("BUTTON");
    GameData& data = GameData::getInstance();
    // The grade is stored and saved before the push, because the answers read it back through
    // opensStorePage() and a failed push must still find it in the save.
    data.setStar(mn_Star);
    data.save();
    pushRating(fillFormat("평가:{0}", {std::to_string(mn_Star)}), success, failure);
}

void UI_Evaluation::pushRating(const std::string& log, const std::string& success, const std::string& failure) {
    // The rating is in the local save already; a push that does not go leaves it unacknowledged there, so the
    // next save that moves the counter carries it.
    if (NetworkManager* net = NetworkManager::getInstance())
        net->cmd_SendData(kFields, gameObject(), success, failure, log);
    else
        engine::sendCommand(gameObject(), failure);  // no server in this scene: the failure answer at once
}

void UI_Evaluation::cmd_Evaluation() { rate("Network_Complete", "Network_Failed"); }
void UI_Evaluation::cmd_Close() { rate("cmd_Close_Do", "cmd_Close_Fail"); }
void UI_Evaluation::cmd_QuitEvaluation() { rate("Network_QuitComplete", "Network_QuitFailed"); }

// Reads the stored grade, not mn_Star, so it is meaningful only after rate() has stored one.
bool UI_Evaluation::opensStorePage() const {
    // The desktop build takes the phone's Android flow.
    return GameData::getInstance().getStar() > kStorePageAbove;
}

void UI_Evaluation::thankYou(engine::GameObject* receiver, const std::string& cmdOk) {
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_OK, TavLocal::get("평가하기"),
                    TavLocal::get("좋은 평가 감사합니다.\n더 발전된 게임 만들도록 노력하겠습니다."), receiver, cmdOk, "");
}

// Either the store page or the thank-you popup follows, not both; the popup has no receiver, as
// nothing is left to do after it.
void UI_Evaluation::Network_Complete() {
    hide(kPanel);
    refreshBadges();
    if (opensStorePage()) {
        openStorePage();
        return;
    }
    thankYou(nullptr, "");
}

// A failed push still closes the panel and thanks the player, but does not lead to the store.
void UI_Evaluation::Network_Failed() {
    refreshBadges();
    hide(kPanel);
    thankYou(nullptr, "");
}

void UI_Evaluation::Network_QuitComplete() {
    hide(kQuitPanel);
    refreshBadges();
    if (opensStorePage()) openStorePage();
    // Shown even after the store page was opened, unlike in Network_Complete(), because the
    // popup's OK button is what sends "cmd_Exit" to the battle scene.
    thankYou(battleScene(), "cmd_Exit");
}

// The way out stays open when the push fails: the same popup leads to the same exit.
void UI_Evaluation::Network_QuitFailed() {
    thankYou(battleScene(), "cmd_Exit");
}

void UI_Evaluation::cmd_Close_Do() {
    refreshBadges();
    hide(kPanel);
}

void UI_Evaluation::cmd_Close_Fail() { cmd_Close_Do(); }

// Closes the quit panel without rating: nothing is stored or pushed, whereas cmd_Close() goes
// through rate().
void UI_Evaluation::cmd_CloseQuit() {
    playEffect("BUTTON");
    hide(kQuitPanel);
}

// Exits at once, with no rating and no popup.
void UI_Evaluation::cmd_Exit() {
    engine::sendCommand(battleScene(), "cmd_Exit");
}

const engine::CommandMap* UI_Evaluation::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_Evaluation>({
        {"init", &UI_Evaluation::init},
        {"refresh", &UI_Evaluation::refresh},
        {"setStar_1", &UI_Evaluation::setStar_1},
        {"setStar_2", &UI_Evaluation::setStar_2},
        {"setStar_3", &UI_Evaluation::setStar_3},
        {"setStar_4", &UI_Evaluation::setStar_4},
        {"setStar_5", &UI_Evaluation::setStar_5},
        {"cmd_Evaluation", &UI_Evaluation::cmd_Evaluation},
        {"cmd_Close", &UI_Evaluation::cmd_Close},
        {"cmd_QuitEvaluation", &UI_Evaluation::cmd_QuitEvaluation},
        {"Network_Complete", &UI_Evaluation::Network_Complete},
        {"Network_Failed", &UI_Evaluation::Network_Failed},
        {"Network_QuitComplete", &UI_Evaluation::Network_QuitComplete},
        {"Network_QuitFailed", &UI_Evaluation::Network_QuitFailed},
        {"cmd_Close_Do", &UI_Evaluation::cmd_Close_Do},
        {"cmd_Close_Fail", &UI_Evaluation::cmd_Close_Fail},
        {"cmd_CloseQuit", &UI_Evaluation::cmd_CloseQuit},
        {"cmd_Exit", &UI_Evaluation::cmd_Exit},
    });
    return &map;
}
