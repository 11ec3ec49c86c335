// The artefact page of the upgrade screen: the list of artefacts with their targeted buys, and the random
// draws (one, ten at a falling price, or one for a free ticket) revealed card by card.
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "progression/CannonManager.h"
#include "ui/PanelTools.h"
#include "ui/PopupManager.h"
#include "ui/SaveAndPush.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "ui/UI_Artefact.h"
#include "ui/UI_Upgrade.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

// Korean display texts here double as lookup keys: popup() passes the header through
// TavLocal::get, while noSlot() looks up kNoSlot itself before handing it over.
constexpr const char* kHeader = "아티팩트";
constexpr const char* kNoSlot = "아티팩트를 생성할 슬롯이 부족합니다.";
// Field names that artefactDrawn hands to saveAndPush for a draw or buy paid in gems. The free
// list below names FREE_ARTEFACT in place of CASH, because that draw spends a ticket and leaves
// the gems alone.
constexpr const char* kDrawFields = "SAVECNT|CASH|ARTEFACT_DATA|USER_ARTEFACT";
constexpr const char* kFreeDrawFields = "SAVECNT|ARTEFACT_DATA|FREE_ARTEFACT|USER_ARTEFACT";
// An artefact's picture in its list entry: on the entry's plate at the left.
constexpr engine::Vec2 kListPicturePlace{-262, 0};
constexpr float kListPictureScale = 0.74f;

// Translates the header but not the text, so callers pass text that has already been through
// TavLocal::get. Without a PopupManager nothing is shown and no command comes back. The receiver
// and cmdYes name the object and command that a YES goes to.
void popup(POPUPTYPE type, const char* header, const std::string& text, engine::GameObject* receiver = nullptr,
           const char* cmdYes = "") {
    if (PopupManager* p = PopupManager::getInstance()) p->show(type, TavLocal::get(header), text, receiver, cmdYes, "");
}

// The refusal of a draw the gems do not cover: the way to the shop, with the package offer under it.
void shortOfGems(const char* header) {
    playEffect("NEGATIVE");
    UIManager* ui = UIManager::getInstance();
    // YES is sent to the UIManager's object rather than to this screen, since the shop command is
    // addressed there; without a manager the receiver is null.
    popup(POPUPTYPE_YESNO, header,
          TavLocal::get("보석이 부족합니다.\n상점으로 이동해서 구입하겠습니까?\n\nTIP. 상점에서 무료 보석을 획득할 수도 있습니다."),
          ui ? ui->gameObject() : nullptr, "cmd_Shop_Open");
    if (PopupManager* p = PopupManager::getInstance()) p->cmd_showAD(0);
}

void noSlot() {
    playEffect("NEGATIVE");
    popup(POPUPTYPE_OK, kHeader, TavLocal::get(kNoSlot));
}

std::string n(int64_t v) { return std::to_string(v); }
// Reads the balances at the moment of the call. The callers build their log line after the
// purchase went through, so the logged amounts are what is left after paying.
std::string currencies() {
    GameData& data = GameData::getInstance();
    return "골드(" + n(int64_t(data.getGold())) + ") 보석(" + n(int64_t(data.getCash())) + ")";
}

}  // namespace

// Looks the artefact's prefab name up among the names the UIManager lists and returns the match.
// An unknown index, a missing manager or an unlisted name gives an empty string, which the list
// page takes as "no picture".
std::string UI_Upgrade::artefactPicture(int nIndex) const {
    const CannonArtefactInfo* artefact = CannonManager::getInstance().getArtefact(nIndex);
    if (UIManager* ui = UIManager::getInstance(); artefact && ui)
        for (const std::string& prefab : ui->mPrefab_Artefacts)
            if (prefab == artefact->mstr_Prefab) return prefab;
    return "";
}

// Fills the list so that row n shows artefact n; the click handlers and the effect after a
// targeted buy rely on this order. Rows are reused between refreshes, so whatever can change is
// written again on each pass.
void UI_Upgrade::cmd_Refresh_Artefact() {
    engine::GameObject* grid = mp_Artefact ? mp_Artefact->find("Scroll View/Grid") : nullptr;
    if (!grid) return;
    mp_Grid = grid->getComponent<engine::UIGrid>();
    CannonManager& cannons = CannonManager::getInstance();
    int rows = 0;
    for (int index = 0; index < cannons.countArtefact(); ++index) {
        const CannonArtefactInfo* artefact = cannons.getArtefact(index);
        // Must be read before gridRow, which may add the child. Rows that exist already have their
        // click handler; adding it again on a refresh would make one tap ask several times. The
        // captured index stays right because a row keeps its artefact.
        const bool made = rows >= grid->childCount();
        engine::GameObject* row = gridRow(grid, rows++, mPrefab_ArtefactItem);
        if (!row) break;
        row->setActive(true);
        if (made)
            if (auto* button = row->getComponent<engine::UIButton>())
                button->addOnClick([this, index] { cmd_ArtefactBuySelect(index); });
        const std::string name = TavLocal::get(artefact->mstr_Name);
        panel::setText(row, "lblName", artefact->getLevel() > 0 ? fillFormat("{0} Lv.{1}", {name, n(artefact->getLevel())}) : name);
        panel::setText(row, "lblExplain", artefact->getExplain());
        // The picture is instantiated once and stays with the row. If no picture was found, the
        // row has no "image" and the next refresh tries again.
        if (!row->find("image")) {
            const std::string picture = artefactPicture(index);
            if (engine::GameObject* image = picture.empty() ? nullptr : engine::instantiate(picture))
                panel::replacePicture(row, "image", image, kListPicturePlace, kListPictureScale);
        }
        panel::setActive(row, "lblAbility", false);
        // An artefact that cannot take one more level shows "Max" in place of its price; exactly
        // one of the two is visible.
        const bool full = !artefact->canLevelUp(1);
        panel::setActive(row, "Price", !full);
        panel::setActive(row, "Max", full);
        panel::setText(row, "Price/lblPrice", n(kArtefactSelectPrice));
    }
    // Surplus rows are hidden, not destroyed: with 12 children and 10 artefacts, children 10 and
    // 11 are switched off and can be reused later.
    for (int i = rows; i < grid->childCount(); ++i) grid->child(i)->setActive(false);
    if (mp_Grid) mp_Grid->reposition();
    panel::setText(mp_FreeArtefactButton, "lblCount",
                   fillFormat(TavLocal::get("뽑기권 {0}장"), {n(GameData::getInstance().getFreeArtefact())}));
}

// ---- Targeted buy ----

void UI_Upgrade::cmd_ArtefactBuySelect(int nIndex) {
    playEffect("BUTTON");
    const CannonArtefactInfo* artefact = CannonManager::getInstance().getArtefact(nIndex);
    if (!artefact) return;
    if (!artefact->canLevelUp(1)) {
        popup(POPUPTYPE_OK, kHeader, TavLocal::get("아티팩트가 가득 차서 구입할 수 없습니다."));
        return;
    }
    // An early check that spares the player a question that cannot succeed. The gems are spent
    // later, in cmd_ArtefactBuySelectDo, where buyArtefact can still answer NOCASH.
    if (GameData::getInstance().getCash() < uint64_t(kArtefactSelectPrice)) {
        shortOfGems("랜덤 구입");
        return;
    }
    // The popup sends back a bare command name, so the chosen index has to wait here for the YES;
    // choosing another artefact overwrites it. The 22 in the question is written out and must
    // change together with kArtefactSelectPrice.
    mn_ArtefactSelectIndex = nIndex;
    popup(POPUPTYPE_YESNO, kHeader,
          fillFormat(TavLocal::get("{0} 아티팩트를 구매하는데 22보석이 필요합니다."), {TavLocal::get(artefact->mstr_Name)}),
          gameObject(), "cmd_ArtefactBuySelectDo");
}

void UI_Upgrade::cmd_ArtefactBuySelectDo() {
    // The index is used up here, so a second YES buys nothing more.
    const int index = mn_ArtefactSelectIndex;
    mn_ArtefactSelectIndex = -1;
    CannonManager& cannons = CannonManager::getInstance();
    const CannonArtefactInfo* artefact = cannons.getArtefact(index);
    // Payment and level-up both happen inside buyArtefact. The lines after the switch read the
    // artefact without a null check, so they rely on DONE being returned just for an index that
    // names one.
    switch (cannons.buyArtefact(index, kArtefactSelectPrice)) {
        case UPGRADE_RESULT_DONE: break;
        case UPGRADE_RESULT_NOCASH: shortOfGems(kHeader); return;  // spent elsewhere while the question was open
        default: return;
    }
    artefactDrawn(kDrawFields, "유물구매:1개 " + currencies() + " 유물정보(" + artefact->mstr_Name + "), 레벨(" +
                                   n(artefact->getLevel()) + ")");
    playEffect("BUY");
    // The refresh comes before the effect because it points mp_Grid at this page's grid and fills
    // the rows. Child number and artefact index agree there, so the index finds the row; a row
    // without a picture gets no effect.
    cmd_Refresh_Artefact();
    if (engine::GameObject* image = mp_Grid && index < mp_Grid->gameObject()->childCount()
                                        ? mp_Grid->gameObject()->child(index)->find("image")
                                        : nullptr)
        panel::levelUpEffect(image->parent(), image->localPosition(), 0.3f);
}

// ---- Random draws ----

bool UI_Upgrade::takePending(ArtefactDraw draw) {
    // A question of another kind is left pending: with ten draws pending, a YES for one draw
    // returns false and the ten stay open.
    if (m_ArtefactPending != draw) return false;
    m_ArtefactPending = ARTEFACTDRAW_NONE;
    return true;
}

// Sets the pending draw before the popup opens, so the answer finds it. A newer question replaces
// the older one, whose YES is then ignored unless both are of the same kind.
void UI_Upgrade::askArtefactDraw(ArtefactDraw draw, const std::string& text, const char* cmdYes) {
    playEffect("BUTTON");
    m_ArtefactPending = draw;
    popup(POPUPTYPE_YESNO, kHeader, text, gameObject(), cmdYes);
}

// Tests for room but not for gems; a shortage shows up when cmd_ArtefactBuy_1_Confirm pays. The
// reveal screen's retry calls this too, so a repeat passes the same check and question. The 20 in
// the text must follow kArtefactOnePrice.
void UI_Upgrade::cmd_ArtefactBuy_1() {
    if (!CannonManager::getInstance().canMakeArtefactCount(1)) {
        noSlot();
        return;
    }
    askArtefactDraw(ARTEFACTDRAW_ONE, TavLocal::get("아티팩트를 1개 생성 하겠습니까?\n생성에는 20개의 보석이 필요합니다."),
                    "cmd_ArtefactBuy_1_Confirm");
}

void UI_Upgrade::cmd_ArtefactBuy_1_Confirm() {
    if (!takePending(ARTEFACTDRAW_ONE)) return;
    std::vector<CannonArtefactInfo*> drawn;
    // Pays and draws in one call and fills drawn. The log line below reads drawn[0], so DONE has
    // to mean that one artefact was delivered.
    switch (CannonManager::getInstance().drawArtefacts(1, kArtefactOnePrice, drawn)) {
        case UPGRADE_RESULT_DONE: break;
        case UPGRADE_RESULT_NOCASH: shortOfGems(kHeader); return;
        case UPGRADE_RESULT_MAX: noSlot(); return;
        default: return;
    }
    playEffect("BUY");
    // The retry is attached when a reveal screen exists; the logging and saving below run either
    // way, because the gems are already spent.
    if (UI_Artefact* result = revealArtefacts(drawn, UI_Artefact::kBuyColor))
        result->setRetry(gameObject(), "cmd_ArtefactBuy_1", kArtefactOnePrice);
    artefactDrawn(kDrawFields, "유물뽑기:1개 " + currencies() + " 유물정보(" + drawn[0]->mstr_Name + "), 레벨(" +
                                   n(drawn[0]->getLevel()) + ")");
}

// Opening the ten-draw from the page resets the price to 190. The retry enters at
// cmd_ArtefactBuy_10_Do instead and so keeps the reduced price.
void UI_Upgrade::cmd_ArtefactBuy_10() {
    msv_ArtefactTenPrice.set(kArtefactTenPrice);
    cmd_ArtefactBuy_10_Do();
}

void UI_Upgrade::cmd_ArtefactBuy_10_Do() {
    if (!CannonManager::getInstance().canMakeArtefactCount(10)) {
        noSlot();
        return;
    }
    const std::string text =
        fillFormat(TavLocal::get("아티팩트를 10개 생성 하겠습니까?\n생성에는 {0}개의 보석이 필요합니다."), {n(msv_ArtefactTenPrice.get())});
    askArtefactDraw(ARTEFACTDRAW_TEN, TavLocal::get(text), "cmd_ArtefactBuy_10_Confirm");
}

// Charges the price kept in msv_ArtefactTenPrice, the same value the question quoted. A refusal
// returns before the price is lowered, so it earns no discount.
void UI_Upgrade::cmd_ArtefactBuy_10_Confirm() {
    if (!takePending(ARTEFACTDRAW_TEN)) return;
    std::vector<CannonArtefactInfo*> drawn;
    switch (CannonManager::getInstance().drawArtefacts(10, uint64_t(msv_ArtefactTenPrice.get()), drawn)) {
        case UPGRADE_RESULT_DONE: break;
        case UPGRADE_RESULT_NOCASH: shortOfGems(kHeader); return;
        case UPGRADE_RESULT_MAX: noSlot(); return;
        default: return;
    }
    playEffect("BUY");
    // Lowered after the paid draw and before setRetry, so the retry shows the next price.
    // Successive draws cost 190, 185, 180, 175 and 170; from there 165 is raised back to 170.
    msv_ArtefactTenPrice.set(std::max(msv_ArtefactTenPrice.get() - kArtefactTenPriceStep, kArtefactTenPriceMin));
    if (UI_Artefact* result = revealArtefacts(drawn, UI_Artefact::kBuyColor))
        result->setRetry(gameObject(), "cmd_ArtefactBuy_10_Do", msv_ArtefactTenPrice.get());
    // Each draw is logged with the level it reached, so an artefact drawn twice shows both steps.
    std::string detail;
    // getLevel already holds the level after all ten draws, so the later draws of the same
    // artefact are subtracted. If one is drawn twice and ends at level 4, the first entry has one
    // later draw and logs lv3, the second logs lv4.
    for (size_t i = 0; i < drawn.size(); ++i) {
        int later = 0;
        for (size_t k = i + 1; k < drawn.size(); ++k) later += drawn[k] == drawn[i];
        detail += "(" + drawn[i]->mstr_Name + ",lv" + n(drawn[i]->getLevel() - later) + ")";
    }
    artefactDrawn(kDrawFields, "유물뽑기:10개 " + currencies() + " 유물정보(" + detail + ")");
}

void UI_Upgrade::cmd_ArtefactBuy_Free() {
    // The ticket is checked before the room, so a player who lacks both is told about the ticket.
    if (GameData::getInstance().getFreeArtefact() <= 0) {
        playEffect("NEGATIVE");
        popup(POPUPTYPE_ARTEFACT_OK, kHeader,
              TavLocal::get("무료 뽑기권이 없습니다.\n패키지 상품에 가입하여 뽑기권을 획득하거나\n무료 보석을 획득해서 뽑아보세요."));
        return;
    }
    if (!CannonManager::getInstance().canMakeArtefactCount(1)) {
        noSlot();
        return;
    }
    askArtefactDraw(ARTEFACTDRAW_FREE, TavLocal::get("아티팩트를 1개 생성 하겠습니까?\n무료로 생성할 수 있습니다."),
                    "cmd_ArtefactBuy_Free_Confirm");
}

void UI_Upgrade::cmd_ArtefactBuy_Free_Confirm() {
    if (!takePending(ARTEFACTDRAW_FREE)) return;
    std::vector<CannonArtefactInfo*> drawn;
    // This page passes price 0 and takes no ticket off itself. The ticket count in the log is read
    // after this call.
    switch (CannonManager::getInstance().drawArtefacts(1, 0, drawn)) {
        case UPGRADE_RESULT_DONE: break;
        case UPGRADE_RESULT_MAX: noSlot(); return;
        default: return;  // the ticket went elsewhere while the question was open
    }
    playEffect("BUY");
    revealArtefacts(drawn, UI_Artefact::kFreeColor);  // a free draw offers no retry
    GameData& data = GameData::getInstance();
    artefactDrawn(kFreeDrawFields, "유물뽑기:무료 " + currencies() + " 아티팩트권(" + n(data.getFreeArtefact()) +
                                       ") 유물정보(" + drawn[0]->mstr_Name + "), 레벨(" + n(drawn[0]->getLevel()) + ")");
}

// The order matters: the reset clears the previous draw before the colour and the new cards go in,
// and the screen is shown once they are complete. The viewer is returned so that a paid draw can
// attach its retry afterwards.
UI_Artefact* UI_Upgrade::revealArtefacts(const std::vector<CannonArtefactInfo*>& drawn, engine::Color color) {
    UI_Artefact* result = mp_ArtefactResult ? mp_ArtefactResult->getComponent<UI_Artefact>() : nullptr;
    if (!result) return nullptr;
    result->reset();
    result->mp_Upgrade = gameObject();  // the shop's skin draws share the viewer without it
    result->setColor(color);
    for (const CannonArtefactInfo* artefact : drawn)
        result->addArtefact(artefactPicture(artefact->mn_Index), TavLocal::get(artefact->mstr_Name));
    result->show();
    result->finish();
    return result;
}

// What follows every draw and buy: the base takes the new values, the ranking total follows, the state is
// saved and pushed, and the badges catch up.
void UI_Upgrade::artefactDrawn(const std::string& fields, const std::string& log) {
    engine::sendCommand(engine::World::current().find("SceneGame"), "cmd_Refresh_PlayerUnit");
    // Set before saveAndPush, so that the saved state already contains the new total.
    GameData::getInstance().setArtefactMax(CannonManager::getInstance().getTotalArtefact());
    saveAndPush(fields, log);
    if (UIManager* ui = UIManager::getInstance()) {
        ui->cmd_RefreshCounter();
        ui->refresh_Cash();
    }
}
