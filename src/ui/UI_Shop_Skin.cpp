// The shop's skin tab: the skins shown so far, wearing one, buying one whole, and random blocks.
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/Widget.h"
#include "progression/SkinManager.h"
#include "ui/PanelTools.h"
#include "ui/PopupManager.h"
#include "ui/SaveAndPush.h"
#include "net/ServerSave.h"
#include "ui/TavDrawEnable.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "ui/UI_Artefact.h"
#include "ui/UI_Shop.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

constexpr const char* kShortOfGems =
    "보석이 부족합니다.\n상점으로 이동해서 구입하겠습니까?\n\nTIP. 상점에서 무료 보석을 획득할 수도 있습니다.";

// Refused for want of gems: the shop's gem tab is offered, with the popup's package offer under it.
void offerShop(const char* header) {
    playEffect("NEGATIVE");
    PopupManager* popup = PopupManager::getInstance();
    UIManager* ui = UIManager::getInstance();
    if (!popup) return;
    // The yes goes to the UIManager's object, not to the shop, as cmd_Shop_Open is not among the
    // shop's own commands. The offer call below follows the show because it adds to the popup just
    // opened.
    popup->show(POPUPTYPE_YESNO, TavLocal::get(header), TavLocal::get(kShortOfGems), ui ? ui->gameObject() : nullptr,
                "cmd_Shop_Open", "");
    popup->cmd_showAD(0);
}

}  // namespace

void UI_Shop::cmd_Close() {
    playEffect("BUTTON");
    // The shop is hidden first, and the save then runs on every close, whether or not the skin was
    // changed.
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kName);
    // The skin worn may have changed: the local save first, then the base's layout to the server.
    saveAndPush("SAVECNT|SETINFO|SETLEVEL",
                fillFormat("상점아웃:스킨설정{0}", {std::to_string(SkinManager::getInstance().getUse())}));
}

void UI_Shop::refresh_Skin() {
    engine::GameObject* grid = clearGrid(mp_Skin);
    if (!grid) return;
    SkinManager& skins = SkinManager::getInstance();
    engine::GameObject* view = grid->parent();
    auto* clip = view ? view->getComponent<engine::UIPanel>() : nullptr;
    // n counts through the opened skins only and is not the skin's own mn_Index; the two must not
    // be mixed.
    for (int n = 0; n < skins.getOpenCount(); ++n) {
        const SkinGroup* group = skins.getOpenItem(n);
        if (!group) continue;
        engine::GameObject* row = addRow(grid, mPrefab_SkinItem);
        if (!row) break;
        auto* rowWidget = row->getComponent<engine::Widget>();
        engine::GameObject* image = row->find("Image");
        // The picture is drawn one depth above its row, so a row at depth 5 gets a picture at 6; a
        // row without a widget gives 1.
        engine::GameObject* picture = group->getUIPicture(rowWidget ? rowWidget->depth() + 1 : 1);
        if (image && picture) {
            picture->setParent(image, false);
            picture->setLocalPosition({});
            picture->setLocalScale({0.6f, 0.6f});
            if (auto* draw = image->getComponent<TavDrawEnable>()) {
                draw->m_DrawRect = clip;
                draw->m_CheckRect = rowWidget;
                draw->m_Target = picture;
            }
        }
        panel::setActive(row, "BtnUse/imgCheck", group->mn_Index == skins.getUse());
        panel::setText(row, "lblName", group->getName());
        panel::setText(row, "lblExplain", group->getExplain());
        panel::setText(row, "lblAbility", group->getAbilityString());
        panel::setText(row, "BtnBuy/lblReward", std::to_string(group->mn_Price));
        panel::setActive(row, "BtnBuy/lblComplete", group->countNotHave() == 0);
        const int index = group->mn_Index;
        // The two buttons carry different keys: buying looks the skin up by mn_Index through
        // getItem, wearing by its place n through getOpenItem. Swapping them would act on another
        // skin.
        bind(row, "BtnBuy", [this, index] { cmd_Skin_Buy(index); });
        bind(row, "BtnUse", [this, n] { cmd_skin_Select(n); });
    }
    reposition(grid);
    // The upgrade screen's slot pictures and the base itself wear the skin.
    if (UIManager* ui = UIManager::getInstance())
        if (engine::GameObject* upgrade = ui->getUI("UI_Upgrade"); upgrade && upgrade->activeSelf())
            engine::sendCommand(upgrade, "cmd_Refresh_OptionCannon");
    engine::sendCommand(engine::World::current().find("SceneGame"), "cmd_Refresh_PlayerUnit");
}

void UI_Shop::cmd_skin_Select(int n) {
    SkinManager& skins = SkinManager::getInstance();
    const SkinGroup* group = skins.getOpenItem(n);
    if (!group) return;
    // Remembered for cmd_Skin_Temp_Buy, which offers to buy the skin last picked here or in
    // cmd_Skin_Buy.
    mn_TempSkinIndex = group->mn_Index;
    playEffect("BUTTON");
    // Picking the skin already worn takes it off, with -1 standing for none. Another skin is put
    // on only if canUse() allows it; otherwise the player is sent to the draws and the worn skin
    // stays.
    if (group->mn_Index == skins.getUse())
        skins.setUse(-1);
    else if (group->canUse())
        skins.setUse(group->mn_Index);
    else
        popupOK("스킨사용", "스킨 뽑기를 이용해서\n블럭을 획득 후에 사용 할 수 있습니다.");
    refresh_Skin();
}

void UI_Shop::cmd_Skin_Buy(int nIndex) {
    mn_TempSkinIndex = nIndex;
    playEffect("BUTTON");
    const SkinGroup* group = SkinManager::getInstance().getItem(nIndex);
    if (!group) return;
    if (group->countNotHave() == 0) {
        playEffect("NEGATIVE");
        return popupOK("스킨 구매", "모든 블럭이 이미 구입된 스킨입니다.");
    }
    // The price asked is the full mn_Price, however many of the blocks are already owned. Gems are
    // not checked until the player says yes.
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_YESNO, TavLocal::get("스킨 구매"),
                    fillFormat(TavLocal::get("{0} 스킨의 블록을 전부 구매하는데 {1}보석이 필요합니다.\n구매 하겠습니까?"),
                               {TavLocal::get(group->mstr_Name), std::to_string(group->mn_Price)}),
                    gameObject(), "cmd_Skin_Buy_Complete", "");
}

void UI_Shop::cmd_Skin_Temp_Buy() { cmd_Skin_Buy(mn_TempSkinIndex); }

void UI_Shop::cmd_Skin_Buy_Complete() {
    SkinGroup* group = SkinManager::getInstance().getItem(mn_TempSkinIndex);
    if (!group) return;
    GameData& data = GameData::getInstance();
    const uint64_t price = static_cast<uint64_t>(group->mn_Price);
    // Checked before anything changes, so a refusal leaves blocks and gems as they were.
    if (data.getCash() < price) return offerShop("스킨 구매");
    playEffect("BUY");
    // The blocks are given and the gems taken before the save, so both go out together. The log
    // holds the gems left: 500 with a price of 300 logs 200.
    group->setAllHave();
    data.spendCash(price);
    saveAndPush("SAVECNT|CASH|SKIN_DATA", fillFormat("스킨구입:보석({0}), {1}-{2}", {std::to_string(data.getCash()),
                                                                                std::to_string(group->mn_Index),
                                                                                group->mstr_Name}));
    refresh_Skin();
    popupOK("스킨 구입", "스킨 구입이 완료 되었습니다.");
}

void UI_Shop::cmd_Skin_BuyOne() { cmd_Skin_BuyOneDo(); }

void UI_Shop::cmd_Skin_BuyOneDo() { buyBlocks(1, kBuyOnePrice, "cmd_Skin_BuyOneDo"); }

void UI_Shop::cmd_Skin_BuyTen() {
    // A press of the button starts again at 95, so an earlier run's discount is not carried over.
    // The viewer's retry calls cmd_SkinBuyTenDo instead, which keeps the lowered price.
    setBuyTenPrice(kBuyTenPrice);
    cmd_SkinBuyTenDo();
}

void UI_Shop::cmd_SkinBuyTenDo() { buyBlocks(10, getBuyTenPrice(), "cmd_SkinBuyTenDo"); }

// Shared by both draws: check the gems, draw, pay, then show and log the result. The retry string
// must be a name in the command map, as the viewer receives it as a command for this object.
void UI_Shop::buyBlocks(int count, int price, const char* retry) {
    GameData& data = GameData::getInstance();
    if (price < 0 || data.getCash() < static_cast<uint64_t>(price)) return offerShop("랜덤 구입");
    SkinManager& skins = SkinManager::getInstance();
    const std::vector<SkinItem*> drawn = skins.buyOneItem(count);
    // The draw comes before the payment, so when no block is left to win the player is told and
    // pays nothing.
    if (drawn.empty()) {
        playEffect("NEGATIVE");
        return popupOK("랜덤 구입", "더이상 구입할 수 있는 블록이 없습니다.");
    }
    playEffect("BUY");
    data.spendCash(static_cast<uint64_t>(price));
    // Each retry of ten costs less, down to the floor.
    int retryPrice = price;
    if (count > 1) {
        // A run of ten-draws costs 95, 90, 85, 80 and then 80 each time. The single draw skips
        // this, so its retry stays at 10.
        setBuyTenPrice(std::max(price - kBuyTenStep, kBuyTenFloor));
        retryPrice = getBuyTenPrice();
    }
    data.save();
    // The number of skins newly opened by the blocks now owned; it is taken before the refresh, so
    // they are already in the rebuilt list.
    const int opened = skins.addGroupOpenCheck(skins.getHaveCount());
    refresh_Skin();

    std::string log;
    if (UI_Artefact* viewer = mp_SkinResult ? mp_SkinResult->getComponent<UI_Artefact>() : nullptr) {
        // The viewer is emptied before the new blocks are added, or the last draw's would show
        // again. Without a viewer the draw is still paid, saved and logged.
        viewer->reset();
        viewer->mp_Upgrade = nullptr;  // the upgrade screen behind the shared viewer is none of a skin draw's
        viewer->setBuy();
        viewer->setRetry(gameObject(), retry, retryPrice);
        for (const SkinItem* item : drawn)
            viewer->addArtefact(item->getUIPicture(2), fillFormat(TavLocal::get("{0} 블럭"), {item->getName()}));
        viewer->show();
        // The notice of new skins is handed over as the viewer's finishing command instead of
        // being shown at once over the reveal. When none opened, there is no receiver and no
        // command.
        viewer->UIFinish(opened > 0 ? gameObject() : nullptr, opened > 0 ? "cmd_Skin_OpenNew" : "");
    }
    // Each block is logged as index and two sub-indexes, as in "3-1-2 3-0-4", with the last space
    // trimmed.
    for (const SkinItem* item : drawn)
        log += fillFormat("{0}-{1}-{2} ", {std::to_string(item->mn_Index), std::to_string(item->mn_SubIndex1),
                                           std::to_string(item->mn_SubIndex2)});
    while (!log.empty() && log.back() == ' ') log.pop_back();
    sendSave("SAVECNT|CASH|SKIN_DATA", nullptr, "", "",
             fillFormat(count > 1 ? "스킨뽑기: 10개({0})" : "스킨뽑기: 1개({0})", {log}));
}

void UI_Shop::cmd_Skin_OpenNew() { popupOK("새로운 스킨", "신규 스킨이 추가 되었습니다!"); }
