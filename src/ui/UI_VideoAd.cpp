/*
 * Connects the advert service, the banner and the store's confirmation to their on-screen objects.
 * UI_VideoAd and UI_StoreConfirm register as their service's view in awake and withdraw in
 * onDestroy; in between, the service's callbacks show and hide their panels through UIManager.
 * UI_VideoAd also drives the advert clock, while UI_AdBanner polls the banner state.
 */
#include "ui/UI_VideoAd.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "shared/UIFormat.h"
#include "ui/UIManager.h"
#include "util/TavLocal.h"

using engine::AdService;

void UI_VideoAd::awake() { AdService::instance().setView(this); }

void UI_VideoAd::onDestroy() { AdService::instance().clearView(this); }

void UI_VideoAd::update() {
    AdService& service = AdService::instance();
    // Ticked before the playing test, so the service's time also advances between adverts.
    // Unscaled time keeps it running when the game's time scale is zero.
    service.tick(engine::Time::unscaledDeltaTime());
    if (!service.playing()) return;
    // Rounded up: 4.2 seconds left reads 5, and 0 appears only when no time is left.
    if (mlbl_Remain)
        mlbl_Remain->setText(fillFormat(TavLocal::get("광고 종료까지 {0}초"),
                                        {std::to_string(static_cast<int>(std::ceil(service.remaining())))}));
    if (mp_Bar && service.length() > 0)
        if (auto* bar = mp_Bar->getComponent<engine::UISprite>())
            bar->setFillAmount(1 - service.remaining() / service.length());
}

void UI_VideoAd::advertStarted() {
    if (UIManager* ui = UIManager::getInstance()) ui->showUI(kPanel);
}

void UI_VideoAd::advertEnded() {
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kPanel);
}

void UI_AdBanner::lateUpdate() {
    const bool on = AdService::instance().bannerVisible();
    if (mp_Strip && mp_Strip->activeSelf() != on) mp_Strip->setActive(on);
    // Moves the row on a change only; otherwise it would climb 60 pixels per frame.
    if (on == mbln_Lifted) return;
    mbln_Lifted = on;
    const float dy = on ? kLift : -kLift;
    for (engine::GameObject* o : mlst_Lifted) o->setLocalPosition(o->localPosition() + engine::Vec2{0, dy});
}

void UI_StoreConfirm::awake() { engine::Store::instance().setView(this); }

void UI_StoreConfirm::onDestroy() { engine::Store::instance().clearView(this); }

void UI_StoreConfirm::confirmationRequested(const std::string&, const std::string& title, const std::string& price) {
    if (mlbl_Product) mlbl_Product->setText(title + "\n" + price);
    if (UIManager* ui = UIManager::getInstance()) ui->showUI(kPanel);
}

void UI_StoreConfirm::confirmationClosed() {
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kPanel);
}
