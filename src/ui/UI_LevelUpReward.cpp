/*
 * Opens a level-up reward box in steps that are linked by command names. A press leads to an
 * advert or straight to the grant, the grant pays, saves and pushes to the server, the push's
 * answer starts the animation, and the last command reveals the result. mbln_Doing marks an
 * opening under way and mp_Reward the reward already paid for it; together they decide which step
 * may run. StartImmidiately clears both and has to run before another box can be paid.
 */
#include "ui/UI_LevelUpReward.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/ItemManager.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweener.h"
#include "ui/PopupManager.h"
#include "net/ServerSave.h"
#include "ui/TavAdManager.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "ui/UI_Burst.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

// These fields go to the server together, so the lowered box count travels with whatever the
// reward raised.
constexpr const char* kFields = "SAVECNT|LEVELUP_REWARD|GOLD|CASH|ITEM_BOMB|ITEM_ELECTRO|ITEM_OVERHIT";
constexpr float kResultScale = 5;

void setShown(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Limits the amount before narrowing it to int: 3,000,000,000 becomes 2,147,483,647 rather than a
// negative count.
int stock(uint64_t amount) { return int(std::min<uint64_t>(amount, INT_MAX)); }

// Pays `amount` of the reward's kind; a kind the game does not know pays nothing.
void grant(const Item_LevelUpReward& reward, uint64_t amount) {
    GameData& data = GameData::getInstance();
    // Gold and cash are handed the full 64-bit amount, while the three item kinds go through
    // stock() first.
    switch (reward.mn_Type) {
        case 0: data.addGold(amount); break;
        case 1: data.addCash(amount); break;
        case 2: data.addItem_Overhit(stock(amount)); break;
        case 3: data.addItem_Bomb(stock(amount)); break;
        case 4: data.addItem_Electric(stock(amount)); break;
        default: break;
    }
}

// Waits above 60 s are given in minutes, the rest in seconds, both rounded up: 61 s reads as 2
// minutes, 60 s as 60 seconds and 0.4 s as 1 second.
std::string waitText(float seconds) {
    const bool minutes = seconds > 60;
    const int shown = int(std::ceil(minutes ? seconds / 60 : seconds));
    return fillFormat(TavLocal::get(minutes ? "{0}분 후에 열 수 있습니다.\n바로 열고 싶으면 광고제거 패키지를 구매하세요."
                                            : "{0}초 후에 열 수 있습니다.\n바로 열고 싶으면 광고제거 패키지를 구매하세요."),
                      {std::to_string(shown)});
}

}  // namespace

// The wait binds only players who still see adverts; with adverts removed, a running timer is
// ignored.
bool UI_LevelUpReward::locked() const {
    const GameData& data = GameData::getInstance();
    return data.getVideoAdRemainTime() > 0 && !data.getRemoveAds();
}

void UI_LevelUpReward::StartImmidiately() {
    setShown(mpt_TimeLock, locked());
    // The result object was made for the previous opening and belongs to this screen, so it is
    // destroyed and its pointer cleared before the next one is made.
    if (mpt_BoxResult) engine::destroy(mpt_BoxResult);
    mpt_BoxResult = nullptr;
    // cmd_BoxOpen_Success refuses to pay while this is set, so clearing it is what allows another
    // reward.
    mp_Reward = nullptr;
    setShown(mpt_BoxPrev, true);
    setShown(mpt_BoxOpen, false);
    if (mlbl_Reward) mlbl_Reward->gameObject()->setActive(false);
    mbln_Doing = false;
}

void UI_LevelUpReward::update() {
    const float wait = GameData::getInstance().getVideoAdRemainTime();
    if (wait > 0) {
        if (engine::GameObject* label = mpt_TimeLock ? mpt_TimeLock->find("Label") : nullptr)
            if (auto* l = label->getComponent<engine::UILabel>()) l->setText(waitText(wait));
    } else if (mpt_TimeLock && mpt_TimeLock->activeSelf()) {
        // update only ever hides the lock; showing it is left to StartImmidiately.
        mpt_TimeLock->setActive(false);
    }
}

void UI_LevelUpReward::cmd_BoxOpen() {
    if (mbln_Doing || locked()) return;
    playEffect("EQUIP");
    if (GameData::getInstance().getRemoveAds()) {
        // Set before the direct call, because cmd_BoxOpen_Success pays nothing unless an opening
        // is under way.
        mbln_Doing = true;
        cmd_BoxOpen_Success();
        return;
    }
    TavAdManager& ads = TavAdManager::getInstance();
    // An advert already running swallows the press silently, while one that cannot be played leads
    // to the purchase question.
    if (ads.doing_VideoAds()) return;
    if (!ads.can_VideoAds()) return cmd_BoxOpen_Fail();
    // Marked before the advert is requested, so an answer that comes during the call already finds
    // the opening under way. A refused request ends in cmd_BoxOpen_Fail, which takes the mark
    // back.
    mbln_Doing = true;
    if (!ads.show_VideoAds(gameObject(), "cmd_BoxOpen_Success", "cmd_BoxOpen_Fail")) cmd_BoxOpen_Fail();
}

void UI_LevelUpReward::cmd_BoxOpen_Success() {
    // Checked again at the grant: an answer with no opening under way, a second answer to the same opening
    // or a box count spent meanwhile pays nothing.
    GameData& data = GameData::getInstance();
    if (!mbln_Doing || mp_Reward) return;
    const int level = data.getLevel();
    // With no boxes left the reward stays null, and the branch below frees the screen without
    // paying.
    const Item_LevelUpReward* reward = data.getLevelUpReward() > 0 ? ItemManager::getInstance().getLevelUpReward(level) : nullptr;
    if (!reward) {
        mbln_Doing = false;
        return;
    }
    mp_Reward = reward;
    if (mpt_BoxOpen) {
        // Placed one layer above the box, so a box on layer 5 gets its result on layer 6. It stays
        // hidden until cmd_BoxOpenEffect_Complete; without a box object no result object is made,
        // but the reward is still paid.
        mpt_BoxResult = reward->getUIObject(int(mpt_BoxOpen->layer()) + 1);
        if (mpt_BoxResult) {
            mpt_BoxResult->setParent(gameObject(), false);
            mpt_BoxResult->setPosition(mpt_BoxOpen->position());
            mpt_BoxResult->setLocalScale({kResultScale, kResultScale});
            mpt_BoxResult->setActive(false);
        }
    }
    // The count drops and the reward is paid before the log is built, so the log holds the new
    // totals. The device save comes before the push, which lets a failed push be treated like a
    // successful one.
    data.addLevelUpReward(-1);
    const uint64_t amount = reward->getValue(level);
    grant(*reward, amount);
    const std::string log = fillFormat(
        "레벨업보상:골드({0}) 보석({1}) 아이템({2},{3},{4}) 보상({5})x{6}",
        {std::to_string(data.getGold()), std::to_string(data.getCash()), std::to_string(data.getItem_Bomb()),
         std::to_string(data.getItem_Electric()), std::to_string(data.getItem_Overhit()),
         std::to_string(reward->mn_Index), std::to_string(amount)});
    data.save();
    sendSave(kFields, gameObject(), "cmd_BoxOpenNetwork_Success", "cmd_BoxOpenNetwork_Fail", log);
}

void UI_LevelUpReward::cmd_BoxOpen_Fail() {
    playEffect("NEGATIVE");
    UIManager* ui = UIManager::getInstance();
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_YESNO, TavLocal::get("레벨업 보상"),
                    TavLocal::get("광고는 하루에 25회까지 재생 가능합니다.\n보석을 함께 드리는 광고 제거 패키지를 "
                                  "구매해 보세요.\n지금 구매하러 가겠습니까?"),
                    ui ? ui->gameObject() : nullptr, "cmd_Shop_Package_Open", "");
    // Frees the screen so that the box can be tried again or closed. No box count has been spent
    // on this path.
    mbln_Doing = false;
}

void UI_LevelUpReward::cmd_BoxOpenNetwork_Success() {
    // An open box that is already active means the animation has started, so a second answer to
    // the push is ignored.
    if (!mbln_Doing || !mp_Reward || (mpt_BoxOpen && mpt_BoxOpen->activeSelf())) return;
    playEffect("LEVELUPREWARD_START");
    // The wait starts only here, once the opening really begins, so a failed advert costs no
    // waiting time.
    GameData::getInstance().setVideoAdRemainTime(kVideoAdWait);
    setShown(mpt_BoxPrev, false);
    // Sprite and burst are rewound first, since the same objects serve every opening and would
    // otherwise keep the end state of the last one. The box itself is shown last.
    if (engine::GameObject* sprite = mpt_BoxOpen ? mpt_BoxOpen->find("Sprite") : nullptr) {
        sprite->setActive(true);
        if (auto* tween = sprite->getComponent<engine::UITweener>()) {
            tween->restart();
            tween->playForward();
        }
    }
    if (engine::GameObject* burst = mpt_BoxOpen ? mpt_BoxOpen->find("Ef_ExplosionParticleWhite_03") : nullptr)
        if (auto* b = burst->getComponent<UI_Burst>()) {
            b->clear();
            b->play();
        }
    setShown(mpt_BoxOpen, true);
}

void UI_LevelUpReward::cmd_BoxOpenNetwork_Fail() {
    // The reward is already granted and saved on the device, and the next push carries it to the server:
    // the opening goes on as if the push had gone through, so the screen is not left busy.
    cmd_BoxOpenNetwork_Success();
}

void UI_LevelUpReward::cmd_BoxOpenEffect_Complete() {
    if (!mbln_Doing || !mp_Reward) return;
    playEffect("LEVELUPREWARD_RESULT");
    setShown(mpt_BoxOpen, false);
    setShown(mpt_BoxResult, true);
    if (mlbl_Reward) {
        mlbl_Reward->setText(mp_Reward->getString(GameData::getInstance().getLevel()));
        mlbl_Reward->gameObject()->setActive(true);
    }
    // From here the screen may be closed. The counters, gold and cash are refreshed only now,
    // although they were raised at the grant, so this screen does not give the reward away before
    // the box is open.
    mbln_Doing = false;
    if (UIManager* ui = UIManager::getInstance()) {
        ui->cmd_RefreshCounter();
        ui->refresh_Gold();
        ui->refresh_Cash();
    }
}

void UI_LevelUpReward::cmd_Close() {
    playEffect("BUTTON");
    // Closing is refused during an opening, so the pending answers still find their screen; the
    // button sound plays either way.
    if (mbln_Doing) return;
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kName);
}

// The advert and server calls above pass these same strings as their answers, so an entry missing
// here would leave an opening stuck halfway.
const engine::CommandMap* UI_LevelUpReward::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_LevelUpReward>({
        {"StartImmidiately", &UI_LevelUpReward::StartImmidiately},
        {"cmd_BoxOpen", &UI_LevelUpReward::cmd_BoxOpen},
        {"cmd_BoxOpen_Success", &UI_LevelUpReward::cmd_BoxOpen_Success},
        {"cmd_BoxOpen_Fail", &UI_LevelUpReward::cmd_BoxOpen_Fail},
        {"cmd_BoxOpenNetwork_Success", &UI_LevelUpReward::cmd_BoxOpenNetwork_Success},
        {"cmd_BoxOpenNetwork_Fail", &UI_LevelUpReward::cmd_BoxOpenNetwork_Fail},
        {"cmd_BoxOpenEffect_Complete", &UI_LevelUpReward::cmd_BoxOpenEffect_Complete},
        {"cmd_Close", &UI_LevelUpReward::cmd_Close},
    });
    return &map;
}
