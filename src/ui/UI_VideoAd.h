#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Store.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

// The desktop advert on screen: a panel "UI_VideoAd" that plays the service's labelled advert with its time
// left and a button that closes it early (skipped). The component sits on an object that stays active, so
// the service is ticked also while no advert shows.
class UI_VideoAd : public engine::Component, public engine::AdService::View {
public:
    static constexpr const char* kPanel = "UI_VideoAd";
    engine::UILabel* mlbl_Remain = nullptr;
    engine::GameObject* mp_Bar = nullptr;  // a sprite that fills as the advert plays

    void awake() override;
    void update() override;
    void onDestroy() override;
    void advertStarted() override;
    void advertEnded() override;
};

// The banner strip at the bottom of the battle screen, shown as the banner service says.
class UI_AdBanner : public engine::Component {
public:
    // The banner sits under the HUD's bottom row: while it shows, that row moves up by the strip's height so
    // no button is covered.
    static constexpr float kLift = 60;
    engine::GameObject* mp_Strip = nullptr;
    std::vector<engine::GameObject*> mlst_Lifted;
    void lateUpdate() override;

private:
    bool mbln_Lifted = false;
};

// The store's confirmation: a panel "UI_StoreConfirm" that says plainly the purchase is a test and takes no
// money, with buttons that confirm or cancel.
class UI_StoreConfirm : public engine::Component, public engine::Store::View {
public:
    static constexpr const char* kPanel = "UI_StoreConfirm";
    engine::UILabel* mlbl_Product = nullptr;

    void awake() override;
    void onDestroy() override;
    void confirmationRequested(const std::string& productId, const std::string& title, const std::string& price) override;
    void confirmationClosed() override;
};
