/*
 * Runs the planet screen: it shows the gold made so far against its cap, pays it out and buys the
 * next stage. The state lives in StarManager and GameData, and the screen copies it into its
 * labels. Collecting and developing change that state first and redraw, then hand the save to
 * savePending, whose answer comes back as a named command. After a successful save the server's
 * start stamp is fetched, and the gauge is drawn again from it. While the screen is up, update()
 * redraws the gauge about once a second.
 */
#include "ui/UI_Stars.h"

#include <cstdio>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "net/NetworkManager.h"
#include "progression/StarManager.h"
#include "ui/PopupManager.h"
#include "ui/SceneLobby.h"
#include "net/ServerSave.h"
#include "ui/StarPictures.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"
#include "util/TavText.h"

namespace {

std::string gold(uint64_t n) { return TavText::getIntToString(n); }

// Translates the header itself, but shows the content as given, so callers must pass text that is
// already translated and filled in. The receiver and the command name in yes say who is told of a
// confirmation.
void popup(POPUPTYPE type, const char* header, const std::string& content, engine::GameObject* receiver = nullptr,
           const std::string& yes = "") {
    if (PopupManager* p = PopupManager::getInstance()) p->show(type, TavLocal::get(header), content, receiver, yes, "");
}

// Fetches the server's stamp of the accumulation's start. Without a transport (offline play) the
// game's own reading stands and the success handler runs at once.
void fetchStarTime(engine::GameObject* receiver, const std::string& success, const std::string& fail) {
    if (NetworkManager* net = NetworkManager::getInstance()) return net->cmd_RecvData("STARTIME", receiver, success, fail);
    engine::sendCommand(receiver, success);
}

}  // namespace

void UI_Stars::onEnable() {
    // The gauge is drawn right here, so the countdown starts over with a full second.
    mf_RefreshTime = 1;
    cmd_Refresh();
    cmd_RefreshGauge();
}

void UI_Stars::update() {
    // Unscaled time keeps the gauge counting when the game's time scale is lowered or zero.
    mf_RefreshTime -= engine::Time::unscaledDeltaTime();
    if (mf_RefreshTime < 0) {
        cmd_RefreshGauge();
        // Set back to 1 rather than increased by 1, so one long frame causes a single redraw and
        // not a burst of them.
        mf_RefreshTime = 1;
    }
}

void UI_Stars::cmd_Refresh() {
    const StarManager& stars = StarManager::getInstance();
    const StarItem& current = stars.getCurrent();
    if (mp_NotificationCheck) mp_NotificationCheck->setActive(stars.mbln_Notification);
    StarPictures::show(mp_Stars, current.mn_ImageIndex);
    // While a further stage exists the label carries its price; after the last one it carries the
    // word for completed.
    if (mp_Buy)
        mp_Buy->setText(stars.canLevelUP() ? fillFormat(TavLocal::get("{0:n0}골드"), {gold(stars.getLevelUpPrice())})
                                           : TavLocal::get("완료"));
    // Levels count from 0 inside the game and from 1 on the screen, so level 0 reads "LV.1".
    if (mp_lblStat)
        mp_lblStat->setText(fillFormat(TavLocal::get("LV.{0} - 시간당 {1:n0}골드 생성 / 최대 {2:n0}골드"),
                                       {std::to_string(stars.getLevel() + 1), gold(current.mn_GoldPerTime.get()),
                                        gold(current.mn_GoldMax.get())}));
    if (mp_Gold) mp_Gold->setText(gold(GameData::getInstance().getGold()));
}

void UI_Stars::cmd_RefreshGauge() {
    const StarManager& stars = StarManager::getInstance();
    const uint64_t amount = stars.getCurrentAmount();
    const uint64_t cap = stars.getCurrent().mn_GoldMax.get();
    // A cap of 0 gives an empty gauge instead of a division by zero. With 2500 gold of 10000 the
    // slider gets 0.25 and the label "25.00".
    const float fraction = cap > 0 ? static_cast<float>(amount) / static_cast<float>(cap) : 0.0f;
    if (mp_Slider) mp_Slider->setValue(fraction);
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.2f", static_cast<double>(fraction * 100));
    if (mp_CurrentReward) mp_CurrentReward->setText(fillFormat(TavLocal::get("{0:f2}% {1:n0}골드"), {percent, gold(amount)}));
}

// Pays at once and reports afterwards. The popup waits for two answers, the save's and the
// stamp's; if either fails its handler does nothing, and the gold paid here stays.
void UI_Stars::cmd_Reward() {
    playEffect("BUTTON");
    StarManager& stars = StarManager::getInstance();
    GameData& data = GameData::getInstance();
    // Read before the accumulation restarts, and kept in a member because the popup that names the
    // amount comes in a later command.
    nReward = stars.getCurrentAmount();
    data.addGold(nReward);
    // What was paid is gone from the planet at once: a second tap before the server's stamp arrives
    // (or when fetching it fails) finds the accumulation restarted.
    stars.restartAccumulation();
    savePending("SAVECNT|GOLD|STARTIME", gameObject(), "cmd_Reward_SendComplete", "cmd_Reward_SendFail",
             fillFormat("행성보상 : 골드({0}), 레벨({1})", {std::to_string(data.getGold()), std::to_string(stars.getLevel())}));
    cmd_Refresh();
    cmd_RefreshGauge();
}

// Second step of the collection: the save has gone through, so the new start stamp is asked for.
void UI_Stars::cmd_Reward_SendComplete() { fetchStarTime(gameObject(), "cmd_Reward_RecvComplete", "cmd_Reward_RecvFail"); }

void UI_Stars::cmd_Reward_RecvComplete() {
    cmd_Refresh();
    cmd_RefreshGauge();
    popup(POPUPTYPE_OK, "골드획득", fillFormat(TavLocal::get("{0:n0}골드를 획득 했습니다."), {gold(nReward)}));
}

// Only asks the question. Whether the gold suffices is checked in cmd_Buy_Do, after the player has
// agreed.
void UI_Stars::cmd_Buy() {
    playEffect("BUTTON");
    if (StarManager::getInstance().canLevelUP())
        popup(POPUPTYPE_YESNO, "행성발전",
              TavLocal::get("행성을 발전시키면,\n시간당 생성되는 골드의 양이 늘어납니다.\n\n행성을 발전 시키겠습니까?\n\n주의!\n"
                            "행성 발전시키기 전에 생성된 골드를\n먼저 지급 받으세요.\n발전을 시키면 초기화 됩니다."),
              gameObject(), "cmd_Buy_Do");
    else
        popup(POPUPTYPE_OK, "행성발전", TavLocal::get("행성 발전이 모두 완료 되었습니다."));
}

void UI_Stars::cmd_Buy_Do() {
    StarManager& stars = StarManager::getInstance();
    GameData& data = GameData::getInstance();
    if (!stars.canLevelUP()) return;  // a second answer to the same question
    // Taken once, before the level changes, so the check and the payment use the same price.
    const uint64_t price = stars.getLevelUpPrice();
    if (data.getGold() < price) {
        playEffect("NEGATIVE");
        popup(POPUPTYPE_OK, "행성발전", TavLocal::get("발전에 필요한 골드가 부족합니다.\n골드를 더 모아서 시도해 주세요."));
        return;
    }
    // Both refusals lie above this line, so a refused development changes neither gold nor level.
    data.spendGold(price);
    stars.doLevelUp();
    // The push restarts the accumulation on the server; the game counts from now until its stamp comes.
    stars.restartAccumulation();
    playEffect("BUY");
    savePending("SAVECNT|GOLD|STARLEVEL|STARTIME", gameObject(), "cmd_Buy_Complete", "cmd_Buy_Fail",
             fillFormat("행성발전 : 골드({0}), 레벨({1})", {std::to_string(data.getGold()), std::to_string(stars.getLevel())}));
    cmd_Refresh();
}

void UI_Stars::cmd_Buy_Complete() {
    cmd_Refresh();
    cmd_RefreshGauge();
    popup(POPUPTYPE_OK, "행성발전", TavLocal::get("행성 발전이 완료 되었습니다."));
    // When the stamp arrives the gauge is drawn again from it; offline the redraw follows at once.
    fetchStarTime(gameObject(), "cmd_RefreshGauge", "");
}

void UI_Stars::cmd_toggleNotification() {
    playEffect("BUTTON");
    StarManager& stars = StarManager::getInstance();
    stars.mbln_Notification = !stars.mbln_Notification;
    GameData::getInstance().save();
    cmd_Refresh();
}

void UI_Stars::cmd_Close() {
    playEffect("BUTTON");
    UIManager* ui = UIManager::getInstance();
    if (!ui) return;
    // The screen is hidden first, then the game mode panel and the lobby title are told to redraw,
    // since the stage may have changed here.
    ui->hideUI(kName);
    engine::sendCommand(ui->getUI("UI_GameMode"), "cmd_Refresh_Stars");
    if (SceneLobby* lobby = SceneLobby::getInstance()) lobby->cmd_TitleStarSet();
}

const engine::CommandMap* UI_Stars::commands() const {
    // Built once and shared by all instances. The handler names given to popup, savePending and
    // fetchStarTime are plain strings, so renaming one means changing it here and at its call.
    static const engine::CommandMap map = engine::CommandMap::of<UI_Stars>({
        {"cmd_Refresh", &UI_Stars::cmd_Refresh},
        {"cmd_RefreshGauge", &UI_Stars::cmd_RefreshGauge},
        {"cmd_Buy", &UI_Stars::cmd_Buy},
        {"cmd_Buy_Do", &UI_Stars::cmd_Buy_Do},
        {"cmd_Buy_Complete", &UI_Stars::cmd_Buy_Complete},
        {"cmd_Buy_Fail", &UI_Stars::cmd_Buy_Fail},
        {"cmd_Reward", &UI_Stars::cmd_Reward},
        {"cmd_Reward_SendComplete", &UI_Stars::cmd_Reward_SendComplete},
        {"cmd_Reward_SendFail", &UI_Stars::cmd_Reward_SendFail},
        {"cmd_Reward_RecvComplete", &UI_Stars::cmd_Reward_RecvComplete},
        {"cmd_Reward_RecvFail", &UI_Stars::cmd_Reward_RecvFail},
        {"cmd_toggleNotification", &UI_Stars::cmd_toggleNotification},
        {"cmd_Close", &UI_Stars::cmd_Close},
    });
    return &map;
}
