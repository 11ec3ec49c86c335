/*
 * Takes a typed coupon code through two server round trips. The first sends the code and brings
 * back a reward string; the second pushes the changed save fields once that reward has been
 * applied and saved locally. The answers return as commands named in the send calls, so those
 * names must match the entries of the command map. strCouponReward carries the reward's text from
 * the first answer to the popup shown after the second.
 */
#include "ui/UI_Coupon.h"

#include "battle/ItemManager.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "net/NetworkManager.h"
#include "ui/PopupManager.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

void popup(const std::string& content) {
    if (PopupManager* p = PopupManager::getInstance())
        p->show(POPUPTYPE_OK, TavLocal::get("쿠폰"), content, nullptr, "", "");
}

// Counts the UTF-8 bytes that are not continuation bytes (10xxxxxx), which gives one per
// character: "가A" is 4 bytes, two of them continuations, so the result is 2.
size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The ranges are ASCII only, and the unsigned parameter keeps the bytes of a Hangul syllable at
// 0x80 or above, outside all of them.
bool isCodeCharacter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

// Empties the field and puts the prompt in its label, the same label typedCode() reads when the
// field is not selected.
void UI_Coupon::init() {
    if (mp_Input) {
        mp_Input->mstr_DefaultText.clear();
        mp_Input->setValue("");
    }
    if (mp_lblCouponCode) mp_lblCouponCode->setText(TavLocal::get("쿠폰번호를 입력해 주세요."));
}

std::string UI_Coupon::typedCode() const {
    // While the field is being typed in, its label also carries the caret and the syllable being composed.
    if (mp_Input && mp_Input->selected()) return mp_Input->value();
    return mp_lblCouponCode ? mp_lblCouponCode->text() : std::string();
}

void UI_Coupon::cmd_Use() {
    playEffect("BUTTON");
    const std::string code = typedCode();
    if (code.empty()) {
        popup(TavLocal::get("쿠폰 코드를 입력해 주세요"));
        return;
    }
    // Counted in characters: a Hangul syllable is one, though three bytes.
    if (characters(code) > kMaxCodeLength) {
        popup(TavLocal::get("코드가 너무 깁니다."));
        return;
    }
    // One other character, a space for instance, ends the press with no popup and no request.
    for (unsigned char c : code)
        if (!isCodeCharacter(c)) return;
    if (NetworkManager* net = NetworkManager::getInstance())
        net->send_Coupon(code, gameObject(), "cmd_Use_Complete", "cmd_Use_Fail");
}

void UI_Coupon::cmd_Use_Complete(const std::string& reward) {
    // The text is kept in a member because the popup that shows it opens only when the second
    // answer arrives.
    strCouponReward = ItemManager::getInstance().ApplyItemString(reward);
    GameData& data = GameData::getInstance();
    // Saved before the push, so the reward is on the device whatever the server answers.
    data.save();
    const std::string log = fillFormat("쿠폰사용:골드({0}) 보석({1}) 쿠폰번호({2})",
                                       {std::to_string(data.getGold()), std::to_string(data.getCash()), reward});
    if (NetworkManager* net = NetworkManager::getInstance())
        net->cmd_SendData("SAVECNT|CASH|GOLD|FREE_ARTEFACT|OPTION_DATA|OPTION_SEQ", gameObject(), "cmd_Use_Stock_Complete",
                          "cmd_Use_Stock_Fail", log);
}

// Redraws gold, cash and badges from the new balances and hides the screen before the result popup
// opens.
void UI_Coupon::cmd_Use_Stock_Complete() {
    if (UIManager* ui = UIManager::getInstance()) {
        ui->refresh_Gold();
        ui->refresh_Cash();
        ui->cmd_RefreshCounter();
        ui->hideUI(kName);
    }
    popup(TavLocal::get("쿠폰 사용이 완료 됐습니다.") + "\n\n" + strCouponReward);
}

void UI_Coupon::cmd_Use_Stock_Fail() { popup(TavLocal::get("쿠폰 사용을 실패 했습니다.")); }

void UI_Coupon::cmd_Close() {
    playEffect("BUTTON");
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kName);
}

const engine::CommandMap* UI_Coupon::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_Coupon>({
        {"init", &UI_Coupon::init},
        {"cmd_Use", &UI_Coupon::cmd_Use},
        {"cmd_Use_Complete", &UI_Coupon::cmd_Use_Complete},
        {"cmd_Use_Fail", &UI_Coupon::cmd_Use_Fail},
        {"cmd_Use_Stock_Complete", &UI_Coupon::cmd_Use_Stock_Complete},
        {"cmd_Use_Stock_Fail", &UI_Coupon::cmd_Use_Stock_Fail},
        {"cmd_Close", &UI_Coupon::cmd_Close},
    });
    return &map;
}
