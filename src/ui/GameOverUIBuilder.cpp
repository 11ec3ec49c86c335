/*
 * Builds the game-over window, two round HUD buttons, the package offers under the popups, the
 * test banner, and the panels that stand in for the platform's ads and purchases. The functions
 * create the widgets once and store pointers to the changing ones in the components that drive
 * them, such as UI_GameOver, SceneGame, PackageAD and UI_VideoAd. Buttons send a named command to
 * the object that carries the handling component, or call the ad or store service directly. The
 * full panels start hidden and are registered in the UI manager's mPrefab_UIs. The HUD buttons
 * have to exist before the banner, which collects the HUD children it has to lift.
 */
#include "ui/GameOverUIBuilder.h"

#include "battle/SceneGame.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Store.h"
#include "ui/PackageAD.h"
#include "ui/PopupManager.h"
#include "ui/ShopManager.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UI_Backkey.h"
#include "ui/UI_GameOver.h"
#include "ui/UI_VideoAd.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

constexpr int kPlatformDepth = 150;  // the stand-ins' panels lie over everything, as the platform's would

Color c(uint32_t rgb, float a = 1) { return UIKit::color(rgb, a); }

// The screen component sits on the outer object p, so the buttons inside the window w address
// their commands to p.
void gameOverPanel(GameObject* screens, UIManager* ui) {
    GameObject* p = UIKit::object(screens, UI_GameOver::kName);
    auto* screen = p->addComponent<UI_GameOver>();
    GameObject* w = UIKit::window(p, {620, 760}, 0, "");
    UIKit::label(w, "lblTitle", {0, 300}, TavLocal::get("기지 파괴"), 56, c(UIKit::kRed), 4)->setBold(true);
    UIKit::label(w, "lblInfo", {0, 236}, TavLocal::get("같은 전장에서 새 기지로 이어서 싸울 수 있습니다."), 24,
                 c(UIKit::kTextDim), 4);
    UIKit::sprite(w, "CashIcon", {-40, 180}, {40, 40}, "icon_gem", c(UIKit::kGem), 4);
    // The gem count belongs to the UI manager, not to the screen component.
    ui->mp_UICashGameOver = UIKit::label(w, "lblCash", {-10, 180}, "0", 32, c(UIKit::kGem), 4, TextAlign::Left);

    UIButton* cash = UIKit::button(w, "btnContinueCash", {0, 90}, {440, 96}, TavLocal::get("보석 1개로 이어하기"),
                                   UIKit::kTeal, 5);
    cash->addOnClick(p, "cmd_Continue_Cash");
    UIButton* ad = UIKit::button(w, "btnContinueAd", {0, -22}, {440, 96}, TavLocal::get("광고 보고 이어하기"),
                                 UIKit::kBlue, 5);
    ad->addOnClick(p, "cmd_Continue_Ad");
    UIButton* upgrade = UIKit::button(w, "btnUpgrade", {-115, -134}, {210, 84}, TavLocal::get("업그레이드"),
                                      UIKit::kOrange, 5);
    upgrade->addOnClick(p, "cmd_Upgrade");
    // Created without a caption: its label is added separately, because the screen keeps it to
    // change the text later.
    UIButton* restart = UIKit::button(w, "btnRestart", {115, -134}, {210, 84}, "", UIKit::kRed, 5);
    restart->addOnClick(p, "cmd_Restart");
    screen->mp_AutoRestartLabel = UIKit::label(restart->gameObject(), "Label", {0, 2}, "", 24, c(UIKit::kText), 6);
    screen->mp_AutoRestartLabel->setBold(true);

    UIButton* autoStart = UIKit::button(w, "btnAutoStart", {0, -234}, {440, 64}, "", UIKit::kNavyDeep, 5);
    autoStart->addOnClick(p, "cmd_AutoStart");
    UIKit::sprite(autoStart->gameObject(), "Box", {-180, 0}, {34, 34}, UIKit::kRound, c(UIKit::kNavy), 6);
    // Only the check mark's object is handed over, so it can be switched without touching the box
    // behind it.
    screen->mp_AutoStartCheck =
        UIKit::sprite(autoStart->gameObject(), "Check", {-180, 0}, {22, 22}, UIKit::kRound, c(UIKit::kTeal), 7)->gameObject();
    UIKit::label(autoStart->gameObject(), "Label", {20, 1}, TavLocal::get("보석으로 자동 이어하기"), 26, c(UIKit::kText), 6);

    UISprite* countdown = UIKit::sprite(w, "AutoStart", {0, -318}, {520, 60}, UIKit::kPanel, c(UIKit::kTeal, 0.35f), 5);
    screen->mp_AutoStartObject = countdown->gameObject();
    screen->mp_AutoStartLabel = UIKit::label(countdown->gameObject(), "Label", {0, 1}, "", 26, c(UIKit::kText), 6);
    // The countdown strip is hidden separately, so opening the window does not show it by itself.
    countdown->gameObject()->setActive(false);
    p->setActive(false);
    ui->mPrefab_UIs.push_back(p);
}

// A round HUD button whose ring empties as its gauge fills; returns the ring (the part still missing).
UISprite* gaugeButton(GameObject* hud, const std::string& name, Vec2 at, const char* picture, uint32_t color,
                      const std::string& caption, GameObject* ui, const char* command) {
    // Depths run from the disc at 10 through ring and icon to the gauge at 13 and the caption at
    // 14: the gauge darkens the icon but never covers the text.
    UISprite* back = UIKit::sprite(hud, name, at, {100, 100}, UIKit::kRound, c(UIKit::kNavy, 0.92f), 10);
    UIKit::sprite(back->gameObject(), "Ring", {}, {100, 100}, "ring", c(color), 11);
    UIKit::sprite(back->gameObject(), "Icon", {0, 8}, {46, 46}, picture, c(color), 12);
    UIKit::label(back->gameObject(), "Label", {0, -28}, caption, 20, c(UIKit::kText), 14)->setBold(true);
    // At 94 pixels on a disc of 100 the gauge leaves a rim of 3 pixels, where the ring stays
    // visible.
    UISprite* missing = UIKit::sprite(back->gameObject(), "Gauge", {}, {94, 94}, UIKit::kRound, c(UIKit::kNavyDeep, 0.7f), 13);
    // Filled and radial, so the fill amount decides how much of the circle is covered.
    missing->setType(SpriteType::Filled);
    missing->setFillDirection(FillDirection::Radial360);
    back->gameObject()->addComponent<UIButton>()->addOnClick(ui, command);
    return missing;
}

void hudButtons(GameObject* hud, UIManager* ui, GameObject* battleScene) {
    // The column mirrors the boost buttons' on the left, inside the 720-wide design area that every window
    // shape shows whole.
    UISprite* fix = gaugeButton(hud, "btnFix", {280, -250}, "hexagon_frame", UIKit::kTeal, TavLocal::get("회복"),
                                ui->gameObject(), "cmd_Fix");
    UISprite* recall = gaugeButton(hud, "btnRecall", {280, -370}, "triangle", 0xFF9B87, TavLocal::get("난입"),
                                   ui->gameObject(), "cmd_Recall");
    // Without a battle scene the buttons are still built, but no gauge is connected.
    if (SceneGame* scene = battleScene ? battleScene->getComponent<SceneGame>() : nullptr) {
        scene->mp_FixGauge = fix;
        scene->mp_RecallGauge = recall;
    }
}

// The offer under a popup: the package's picture and name, and a button with its price.
void packageOffer(GameObject* popup) {
    // Called once for each popup; a popup without a PackageAD child gets no offer.
    GameObject* holder = popup ? popup->find("PackageAD") : nullptr;
    if (!holder) return;
    holder->setLocalPosition({0, -305});  // under the popup's window
    auto* offer = holder->addComponent<PackageAD>();
    // Gold plate of 600 by 150 under a dark one of 592 by 142: a border of 4 pixels remains on
    // each side.
    UIKit::sprite(holder, "Back", {}, {600, 150}, UIKit::kPanel, c(UIKit::kGold), 1);
    UIKit::sprite(holder, "Inner", {}, {592, 142}, UIKit::kPanel, c(UIKit::kNavyDeep, 0.97f), 2);
    UIKit::label(holder, "lblOffer", {-180, 44}, TavLocal::get("추천 패키지"), 22, c(UIKit::kGold), 4, TextAlign::Left);
    ShopManager* shop = ShopManager::getInstance();
    // One hidden page per package, added in shop order, so position i in mp_Screen matches package
    // i of the shop. Without a shop the count is 0 and the offer has no pages.
    for (int i = 0, n = shop ? shop->getCount(SHOPITEMTYPE_PACKAGE) : 0; i < n; ++i) {
        const ShopItem* item = shop->getItem(SHOPITEMTYPE_PACKAGE, i);
        GameObject* screen = UIKit::object(holder, "Screen" + std::to_string(i));
        UIKit::sprite(screen, "Picture", {-240, 0}, {84, 84}, "icon_gem", c(UIKit::kGem), 4);
        UIKit::label(screen, "lblName", {-180, -6}, TavLocal::get(item->mstr_Name), 28, c(UIKit::kText), 4, TextAlign::Left)
            ->setBold(true);
        screen->setActive(false);
        offer->mp_Screen.push_back(screen);
    }
    UIButton* buy = UIKit::button(holder, "btnBuy", {190, 0}, {180, 84}, "", UIKit::kGold, 4);
    // The command goes to the holder, which carries the PackageAD component.
    buy->addOnClick(holder, "cmd_Buy");
    UIKit::label(buy->gameObject(), "lblPrice", {0, 2}, "", 28, c(UIKit::kNavyDeep), 5)->setBold(true);
    offer->mp_BtnBuy = buy->gameObject();
}

void advertPanel(GameObject* layer, UIManager* ui, UI_VideoAd* view) {
    GameObject* p = UIKit::object(layer, UI_VideoAd::kPanel);
    UISprite* dim = UIKit::sprite(p, "Dim", {}, {2000, 2400}, "", c(0x000000, 0.92f), 0);
    // The dimmed backdrop takes the touches itself, so they do not reach the screens behind the
    // advert.
    dim->setHitTarget(true);
    GameObject* w = UIKit::window(p, {620, 520}, 1, "");
    UIKit::label(w, "lblAd", {0, 200}, TavLocal::get("광고"), 30, c(UIKit::kGold), 5)->setBold(true);
    UIKit::label(w, "lblTitle", {0, 110}, TavLocal::get("테스트 광고"), 56, c(UIKit::kText), 5)->setBold(true);
    UIKit::label(w, "lblInfo", {0, 30}, TavLocal::get("실제 광고가 아닌 시험용 광고 화면입니다.\n끝까지 보면 보상을 받습니다."),
                 24, c(UIKit::kTextDim), 5);
    UISprite* back = UIKit::sprite(w, "Progress", {0, -70}, {480, 24}, UIKit::kBar, c(UIKit::kNavyDeep), 5);
    // The bar is 3 pixels smaller than its track on each side; as a filled sprite it grows with
    // its fill amount, starting empty.
    UISprite* bar = UIKit::sprite(back->gameObject(), "Foreground", {}, {474, 18}, UIKit::kBar, c(UIKit::kGold), 6);
    bar->setType(SpriteType::Filled);
    bar->setFillAmount(0);
    view->mp_Bar = bar->gameObject();
    view->mlbl_Remain = UIKit::label(w, "lblRemain", {0, -120}, "", 26, c(UIKit::kText), 5);
    UIButton* close = UIKit::button(w, "btnClose", {0, -200}, {360, 72}, TavLocal::get("닫기 (보상 없음)"), UIKit::kRed, 6);
    // Only tells the service to skip; the panel is not hidden here.
    close->addOnClick([] { AdService::instance().skip(); });
    close->gameObject()->addComponent<UI_Backkey>();
    p->setActive(false);
    ui->mPrefab_UIs.push_back(p);
}

// Both buttons report to the store and leave the panel's visibility alone.
void storePanel(GameObject* layer, UIManager* ui, UI_StoreConfirm* view) {
    GameObject* p = UIKit::object(layer, UI_StoreConfirm::kPanel);
    GameObject* w = UIKit::window(p, {600, 480}, 0, TavLocal::get("테스트 구매"));
    view->mlbl_Product = UIKit::label(w, "lblProduct", {0, 80}, "", 32, c(UIKit::kText), 4);
    view->mlbl_Product->setBold(true);
    UIKit::label(w, "lblInfo", {0, -30}, TavLocal::get("시험용 구매입니다.\n실제 결제는 이루어지지 않습니다."), 24,
                 c(UIKit::kGold), 4);
    UIButton* buy = UIKit::button(w, "btnConfirm", {-130, -160}, {230, 80}, TavLocal::get("구매 (테스트)"), UIKit::kTeal, 5);
    buy->addOnClick([] { Store::instance().confirm(); });
    UIButton* cancel = UIKit::button(w, "btnCancel", {130, -160}, {230, 80}, TavLocal::get("취소"), UIKit::kRed, 5);
    cancel->addOnClick([] { Store::instance().cancel(); });
    // The back key component sits on the cancel button, so it is not tied to confirming a
    // purchase.
    cancel->gameObject()->addComponent<UI_Backkey>();
    p->setActive(false);
    ui->mPrefab_UIs.push_back(p);
}

// The smallest phone banner, anchored at the lower left of the screen.
constexpr float kBottomRowTop = -380;

// Around (-195, -614) the strip of 330 by 52 covers x from -360 to -30 and y from -640 to -588.
// The row above it is chosen by each child's own local y: the recall button at -370 lies over the
// limit of -380 and stays put.
void bannerStrip(GameObject* hud) {
    GameObject* holder = UIKit::object(hud, "AdBanner", {-195, -614});
    auto* banner = holder->addComponent<UI_AdBanner>();
    UISprite* strip = UIKit::sprite(holder, "Strip", {}, {330, 52}, "", c(0xF4F1E8), 40);
    UIKit::label(strip->gameObject(), "Label", {0, 9}, TavLocal::get("광고 · 테스트 배너"), 20, c(0x303848), 41);
    UIKit::label(strip->gameObject(), "lblInfo", {0, -13}, TavLocal::get("실제 광고가 아닌 시험용 배너입니다."), 14,
                 c(0x606878), 41);
    // Only the strip is hidden; the holder with the banner component stays active.
    strip->gameObject()->setActive(false);
    // The loop below sees just the children the HUD has at this moment, so anything added to the
    // bottom row later is not lifted. The holder is left out, since it lies below the limit
    // itself.
    banner->mp_Strip = strip->gameObject();
    // Everything of the HUD's bottom row (bar, overhit gauge, item buttons, upgrade button) makes room for it.
    for (GameObject* child : hud->children())
        if (child != holder && child->localPosition().y < kBottomRowTop) banner->mlst_Lifted.push_back(child);
}

}  // namespace

// Needs a UI manager and popups that are already built; the battle scene may be null.
void GameOverUIBuilder::build(const Layers& layers, UIManager* ui, PopupManager* popups, GameObject* battleScene) {
    gameOverPanel(layers.screens, ui);
    hudButtons(layers.hud, ui, battleScene);
    packageOffer(popups->mp_PopupOK);
    packageOffer(popups->mp_PopupYESNO);
    bannerStrip(layers.hud);

    GameObject* platform = UIKit::object(layers.root, "PlatformStandIns");
    platform->addComponent<UIPanel>()->setDepth(kPlatformDepth);
    // The view components live on their own object beside the panels, so hiding a panel does not
    // deactivate the component that controls it.
    GameObject* views = UIKit::object(platform, "Views");
    // Both components are created first, because the panel builders write their widget pointers
    // into them.
    auto* advert = views->addComponent<UI_VideoAd>();
    auto* store = views->addComponent<UI_StoreConfirm>();
    advertPanel(platform, ui, advert);
    storePanel(platform, ui, store);
}
