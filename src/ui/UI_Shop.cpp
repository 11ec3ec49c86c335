/*
 * Runs the shop's tabs and the buying of gem packs, packages and free gems. Choosing a tab shows
 * its page and calls that page's refresh, which empties the grid, adds a row per item and binds
 * the row's button to a purchase method with the item's index. Steps that wait for an answer, such
 * as a popup's yes or an install, come back through the command map by name, so what they need is
 * kept in members or looked up again. The row helpers and the map also serve the skin tab's
 * methods.
 */
#include "ui/UI_Shop.h"

#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Templates.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "net/GameListManager.h"
#include "net/TavAnalytics.h"
#include "ui/PanelTools.h"
#include "ui/PopupManager.h"
#include "ui/ShopManager.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

namespace {

// The first picture template of `names` called `name`, made.
engine::GameObject* picture(const std::vector<std::string>& names, const std::string& name) {
    // The name must be both in the list and a known template; otherwise the result is null and no
    // picture is made.
    for (const std::string& n : names)
        if (n == name && engine::Templates::has(n)) return engine::instantiate(n);
    return nullptr;
}

// The game's tile: its initial on a colour of its own. Icons are not fetched from their web addresses here.
void gameTile(engine::GameObject* image, const GameListItem& item) {
    // The colour comes from the package name's hash, so a game keeps its colour each time the list
    // is rebuilt in a run. With six colours, a hash of 20 gives index 2, the orange 0xFF7A2F.
    static constexpr uint32_t kColors[] = {0x3A6FD8, 0x2EC4B6, 0xFF7A2F, 0xC77DFF, 0xE63946, 0x4CC9F0};
    if (auto* tile = image ? image->getComponent<engine::UISprite>() : nullptr)
        tile->setColor(engine::Color::rgb(kColors[std::hash<std::string>{}(item.mstr_PackageName) % std::size(kColors)]));
    // The first character, whole even when it takes several bytes.
    const std::string& name = item.mstr_Name;
    // In UTF-8 every byte after a character's first has the top bits 10, which the 0xC0 mask
    // tests. "가" takes three bytes, so end moves from 1 to 3; "Ab" stops at 1, and an empty name
    // gives an empty initial.
    size_t end = name.empty() ? 0 : 1;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    panel::setText(image, "lblInitial", name.substr(0, end));
}

}  // namespace

void UI_Shop::popupOK(const char* header, const char* text) {
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_OK, TavLocal::get(header), TavLocal::get(text), nullptr, "", "");
}

// A missing row, path or button is passed over. The click is added to those already there, so it
// should be bound once per row; the refresh methods do so by building new rows each time.
void UI_Shop::bind(engine::GameObject* row, std::string_view path, std::function<void()> click) {
    engine::GameObject* o = row ? row->find(path) : nullptr;
    if (auto* button = o ? o->getComponent<engine::UIButton>() : nullptr) button->addOnClick(std::move(click));
}

void UI_Shop::onCreated() {
    msv_SkinBuyPriceTen.set(0);
    if (mp_FreeArtefactButton)
        mp_FreeArtefactButton->setActive(engine::Localization::instance().currentLanguage() ==
                                         engine::Localization::kSourceLanguage);
}

// The order here and in buttons() must follow the SHOPMODE values, because setMode uses the mode
// as the index into both.
std::array<engine::GameObject*, UI_Shop::kModeCount> UI_Shop::pages() const {
    return {mp_CashShop, mp_PackageShop, mp_FreeArtefactShop, mp_Skin};
}

std::array<engine::GameObject*, UI_Shop::kModeCount> UI_Shop::buttons() const {
    return {mp_CashButton, mp_PackageButton, mp_FreeArtefactButton, mp_SkinButton};
}

// ---- Tabs ----

void UI_Shop::setMode(int mode) {
    m_Mode = static_cast<SHOPMODE>(mode);
    // Everything is switched off first, so whichever tab was open before, only the chosen one ends
    // up marked and visible.
    for (engine::GameObject* button : buttons()) {
        panel::setActive(button, "Counter", false);
        panel::setActive(button, "check", false);
    }
    for (engine::GameObject* page : pages())
        if (page) page->setActive(false);
    // A mode outside 0 to 3 leaves all pages hidden; the return also guards the array lookups
    // below.
    if (mode < 0 || mode >= kModeCount) return;
    panel::setActive(buttons()[size_t(mode)], "check", true);
    if (engine::GameObject* page = pages()[size_t(mode)]) page->setActive(true);
    switch (m_Mode) {
        case SHOPMODE_CASH: return refresh_Cash();
        case SHOPMODE_PACKAGE: return refresh_Package();
        case SHOPMODE_FREEARTEFACT: return refresh_FreeArtefact();
        case SHOPMODE_SKIN: return refresh_Skin();
    }
}

void UI_Shop::setMode_Cash() {
    playEffect("BUTTON");
    setMode(SHOPMODE_CASH);
}

void UI_Shop::setMode_Package() {
    playEffect("BUTTON");
    setMode(SHOPMODE_PACKAGE);
}

void UI_Shop::setMode_FreeArtefact() {
    playEffect("BUTTON");
    setMode(SHOPMODE_FREEARTEFACT);
}

void UI_Shop::setMode_Skin() {
    playEffect("BUTTON");
    setMode(SHOPMODE_SKIN);
}

// ---- Rows ----

engine::GameObject* UI_Shop::clearGrid(engine::GameObject* page) const {
    // Each page must hold its rows under this exact path; without it the refresh methods stop
    // before adding anything.
    engine::GameObject* grid = page ? page->find("Scroll View/Grid") : nullptr;
    if (!grid) return nullptr;
    // The children are copied first, so the walk stays valid even if discarding a row changes the
    // grid's own list.
    for (engine::GameObject* row : std::vector<engine::GameObject*>(grid->children())) panel::discard(row);
    return grid;
}

engine::GameObject* UI_Shop::addRow(engine::GameObject* grid, const std::string& prefab) const {
    // Null tells the caller to stop its loop: the following rows use the same template and would
    // fail too.
    if (!engine::Templates::has(prefab)) return nullptr;
    engine::GameObject* row = engine::instantiate(prefab, {}, 0, grid);
    if (row) row->setLocalScale({1, 1});
    return row;
}

// The grid must not be null, which the callers check. Rows are laid out before the scroll view,
// the grid's parent, is reset, so the reset works on their final places.
void UI_Shop::reposition(engine::GameObject* grid) const {
    if (auto* layout = grid->getComponent<engine::UIGrid>()) layout->reposition();
    if (engine::GameObject* view = grid->parent())
        if (auto* scroll = view->getComponent<engine::UIScrollView>()) scroll->resetPosition();
}

// ---- Gem packs and packages ----

void UI_Shop::refresh_Cash() {
    // The grid is emptied before the shop is checked, so without a ShopManager the tab shows no
    // rows rather than old ones.
    engine::GameObject* grid = clearGrid(mp_CashShop);
    ShopManager* shop = ShopManager::getInstance();
    if (!grid || !shop) return;
    for (int n = 0; n < shop->getCount(SHOPITEMTYPE_CASH); ++n) {
        const ShopItem* item = shop->getItem(SHOPITEMTYPE_CASH, n);
        engine::GameObject* row = addRow(grid, mPrefab_ShopItem);
        if (!row) break;
        panel::setText(row, "lblExplain", TavLocal::get(item->mstr_Name));
        panel::replacePicture(row, "Picture", picture(mPrefab_Cashes, item->mstr_Prefab), {0, 145}, 1);
        panel::setText(row, "Button/lblPrice", item->getPriceString());
        panel::setActive(row, "Button/lblComplete", false);
        // The button keeps the index, not the item pointer, and the item is looked up again on the
        // click. The index must therefore still mean the same catalogue entry then.
        bind(row, "Button", [this, n] { cmd_Purchase_Cash(n); });
    }
    reposition(grid);
}

void UI_Shop::refresh_Package() {
    engine::GameObject* grid = clearGrid(mp_PackageShop);
    ShopManager* shop = ShopManager::getInstance();
    if (!grid || !shop) return;
    for (int n = 0; n < shop->getCount(SHOPITEMTYPE_PACKAGE); ++n) {
        const ShopItem* item = shop->getItem(SHOPITEMTYPE_PACKAGE, n);
        engine::GameObject* row = addRow(grid, mPrefab_ShopItem);
        if (!row) break;
        panel::setText(row, "lblExplain", "");
        panel::replacePicture(row, "Picture", picture(mPrefab_Packages, item->mstr_Prefab), {0, 80}, 1);
        panel::setText(row, "Button/lblPrice", item->getPriceString());
        // Only a package that can be bought once and already has a purchase is marked complete;
        // one open to repurchase never is, however often it was bought.
        panel::setActive(row, "Button/lblComplete", !item->mbln_Repurchase && !item->mlst_Purchased.empty());
        bind(row, "Button", [this, n] { cmd_Purchase_Package(n); });
    }
    reposition(grid);
}

void UI_Shop::cmd_Purchase_Cash(int n) {
    TavAnalytics::getInstance().ScreenHit("Shop_Purchase_Cash");
    playEffect("BUTTON");
    // Gem packs go straight to the purchase, without the yes/no popup that packages have.
    if (ShopManager* shop = ShopManager::getInstance()) shop->buyItem(shop->getItem(SHOPITEMTYPE_CASH, n));
}

void UI_Shop::cmd_Purchase_Package(int n) {
    TavAnalytics::getInstance().ScreenHit("Shop_Purchase_Package");
    // Kept for cmd_Purchase_Package_Do: the popup calls it by name, with no argument to say which
    // package was meant.
    mn_WorkPackageItem = n;
    playEffect("BUTTON");
    ShopManager* shop = ShopManager::getInstance();
    const ShopItem* item = shop ? shop->getItem(SHOPITEMTYPE_PACKAGE, n) : nullptr;
    if (!item) return;
    // Both refusals come before the popup, so the question is asked only for a package that can be
    // bought. When both apply, the player is told of the full artefacts.
    if (!item->checkArtefact()) return popupOK("패키지상품", "아티팩트가 가득 차서 구입할 수 없습니다.");
    if (!item->mlst_Purchased.empty() && !item->mbln_Repurchase)
        return popupOK("패키지상품", "구매가 완료된 상품입니다.");
    if (PopupManager* popup = PopupManager::getInstance())
        popup->show(POPUPTYPE_YESNO, TavLocal::get("패키지상품"),
                    fillFormat(TavLocal::get("{0}\n\n위 패키지 상품을 구매하겠습니까?"), {TavLocal::get(item->mstr_Name)}),
                    gameObject(), "cmd_Purchase_Package_Do", "");
}

void UI_Shop::cmd_Purchase_Package_Do() {
    if (ShopManager* shop = ShopManager::getInstance()) shop->buyItem(shop->getItem(SHOPITEMTYPE_PACKAGE, mn_WorkPackageItem));
}

// ---- Free gems for recommended games ----

void UI_Shop::refresh_FreeArtefact() {
    engine::GameObject* grid = clearGrid(mp_FreeArtefactShop);
    GameListManager* games = GameListManager::getInstance();
    if (!grid || !games) return;
    // Until the list is there the tab stays empty. The request names this same method, so the
    // second run clears the grid again and, with the state no longer NONE, goes on to the rows.
    if (games->getState() == GAMELIST_STATE_NONE) {
        // Fetched once; this tab fills itself when the list arrives.
        games->cmd_TocList_Request(gameObject(), "refresh_FreeArtefact");
        return;
    }
    for (int n = 0; n < games->countTocList(); ++n) {
        const GameListItem* item = games->getTocList(n);
        engine::GameObject* row = addRow(grid, mPrefab_TocItem);
        if (!row) break;
        gameTile(row->find("Image"), *item);
        panel::setActive(row, "Recommend", item->mbln_Featured);
        panel::setText(row, "lblExplain", item->mstr_Name);
        // A rewarded game reads as done, an installed one offers its reward, and any other state
        // offers the install. The check sprite and the arrows below follow the same state, so at
        // most one of the two shows.
        const char* header = item->m_State == GAMELISTITEM_STATE_REWARDED    ? "완료"
                             : item->m_State == GAMELISTITEM_STATE_INSTALLED ? "보상받기"
                                                                             : "설치";
        panel::setText(row, "Button/lblHeader", TavLocal::get(header));
        panel::setActive(row, "Button/Sprite/Sprite", item->m_State == GAMELISTITEM_STATE_REWARDED);
        for (const char* arrow : {"Button/ArrowLeft", "Button/ArrowRight"})
            panel::setActive(row, arrow, item->m_State == GAMELISTITEM_STATE_INSTALLED);
        bind(row, "Button", [this, n] { cmd_Purchase_FreeArtefact(n); });
    }
    reposition(grid);
}

void UI_Shop::cmd_Purchase_FreeArtefact(int n) {
    playEffect("BUTTON");
    GameListManager* games = GameListManager::getInstance();
    const GameListItem* item = games ? games->getTocList(n) : nullptr;
    if (!item) return;
    if (item->m_State == GAMELISTITEM_STATE_REWARDED)
        return popupOK("무료 보석", "이미 보상 지급이 완료된 게임입니다.\n게임당 한번만 보상을 받을 수 있습니다.");
    // The install and the reward button both end up here; doInstall gets the index and the two
    // commands for success and failure.
    games->doInstall(n, gameObject(), "cmd_Purchase_FreeArtefact_Complete", "cmd_Purchase_FreeArtefact_Fail");
}

void UI_Shop::cmd_Purchase_FreeArtefact_Complete() {
    // The 20 gems are only wording here and nothing in this method adds them, so the text has to
    // be kept in step with the amount really given.
    popupOK("무료 보석", "추천 게임 설치 보상으로\n무료 보석 20개를 획득 했습니다.");
    // Rebuilds the rows so that the game's button shows its new state.
    refresh_FreeArtefact();
    if (UIManager* ui = UIManager::getInstance()) ui->cmd_RefreshCounter();
}

void UI_Shop::cmd_Purchase_FreeArtefact_Fail() {
    popupOK("무료 보석",
            "설치를 실패 했습니다.\n마켓에서 게임을 정상적으로 설치후에 게임으로 돌아오면\n무료 보석을 얻을 수 있습니다.");
}

const engine::CommandMap* UI_Shop::commands() const {
    // Built on the first call and shared by every instance. The names must match the strings
    // handed to popups, the game list and the result viewer. Methods that take an index are
    // absent, since the row buttons call them directly.
    static const engine::CommandMap map = engine::CommandMap::of<UI_Shop>({
        {"setMode_Cash", &UI_Shop::setMode_Cash},
        {"setMode_Package", &UI_Shop::setMode_Package},
        {"setMode_FreeArtefact", &UI_Shop::setMode_FreeArtefact},
        {"setMode_Skin", &UI_Shop::setMode_Skin},
        {"cmd_Close", &UI_Shop::cmd_Close},
        {"refresh_Cash", &UI_Shop::refresh_Cash},
        {"refresh_Package", &UI_Shop::refresh_Package},
        {"refresh_FreeArtefact", &UI_Shop::refresh_FreeArtefact},
        {"refresh_Skin", &UI_Shop::refresh_Skin},
        {"cmd_Purchase_Package_Do", &UI_Shop::cmd_Purchase_Package_Do},
        {"cmd_Purchase_FreeArtefact_Complete", &UI_Shop::cmd_Purchase_FreeArtefact_Complete},
        {"cmd_Purchase_FreeArtefact_Fail", &UI_Shop::cmd_Purchase_FreeArtefact_Fail},
        {"cmd_Skin_Temp_Buy", &UI_Shop::cmd_Skin_Temp_Buy},
        {"cmd_Skin_Buy_Complete", &UI_Shop::cmd_Skin_Buy_Complete},
        {"cmd_Skin_BuyOne", &UI_Shop::cmd_Skin_BuyOne},
        {"cmd_Skin_BuyOneDo", &UI_Shop::cmd_Skin_BuyOneDo},
        {"cmd_Skin_BuyTen", &UI_Shop::cmd_Skin_BuyTen},
        {"cmd_SkinBuyTenDo", &UI_Shop::cmd_SkinBuyTenDo},
        {"cmd_Skin_OpenNew", &UI_Shop::cmd_Skin_OpenNew},
    });
    return &map;
}
