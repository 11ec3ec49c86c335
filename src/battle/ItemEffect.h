#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UISprite.h"

class UnitItemAbility;

// HUD marker of one running buff of the player's base: its gauge shows the time left, and it goes
// away with the buff (or with the base that ran it).
class ItemEffect : public engine::Component {
public:
    std::weak_ptr<UnitItemAbility> mp_Ability;
    engine::Handle<engine::UISprite> mp_Sprite;

    void awake() override;
    void update() override;
    // Renewed from the HUD's pool: no buff, a full gauge, and no picture until one is shown.
    void onRenew() override;
};
