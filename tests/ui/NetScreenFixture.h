#pragma once
// The network tests' fixtures with the scene's popup manager in place of their stand-in, for the tests
// that drive screens: the screens find the popup manager themselves and the test reads its labels.
#include <string>

#include "engine/World.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "net/PlayerServerFixture.h"
#include "ui/PopupManager.h"
#include "ui/UI_Coupon.h"

// A popup manager with the OK popup and its labels, as a scene's builder leaves it; it takes over from
// the one before it.
inline PopupManager* addPopupManager(engine::World& world) {
    engine::GameObject* object = world.create("PopupManager");
    auto* popup = object->addComponent<PopupManager>();
    popup->mp_PopupOK = world.create("PopupOK", object);
    for (const char* child : {"lblTitle", "lblContents"}) world.create(child, popup->mp_PopupOK)->addComponent<engine::UILabel>();
    popup->mp_PopupOK->setActive(false);
    return popup;
}

// The player types `code` into the coupon screen, already shown, and presses its use button.
inline void enterCoupon(UI_Coupon* coupon, const std::string& code) {
    coupon->init();
    coupon->mp_Input->onSelect();
    coupon->mp_Input->insert(code);
    coupon->mp_Input->onDeselect();
    coupon->cmd_Use();
}

template <class Fixture>
class WithPopupManager : public Fixture {
protected:
    WithPopupManager() : popup(addPopupManager(this->world)) {}
    std::string popupText(const char* child) const {
        return popup->mp_PopupOK->find(child)->getComponent<engine::UILabel>()->text();
    }
    bool retryShown() const { return popup->isPinnedFor(this->net->gameObject()); }

    PopupManager* popup;
};

using NetScreenTest = WithPopupManager<NetTest>;
using ServerScreenTest = WithPopupManager<BattleServerTest>;
