#pragma once
#include <cstdint>

#include "core/SVULong.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/SpriteRenderer.h"

class ItemInfo;
class Unit;

// A pickup on the field. It lies still for the player base's item wait time, then fades out and
// goes; the player's base collects it by touching it, by its magnet or by a tap.
class Item : public engine::Component {
public:
    static constexpr float kFadeTime = 1.5f;

    const ItemInfo* mp_ItemInfo = nullptr;
    SVULong mn_Amount = 0;    // the gold a pouch carries
    SVULong mn_CoinGold = 0;  // a coin's gold for the base that collected it
    float mf_WaitTime = 0;
    float mf_FadeTime = kFadeTime;
    engine::Handle<engine::SpriteRenderer> mp_Image;

    void awake() override;
    // Taken again from its pool: waiting afresh, unfaded, not collected (the maker sets what it carries).
    void onRenew() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;

    void setAmount(uint64_t nAmount) { mn_Amount.set(nAmount); }
    // Collected by `unit`: its message and effect, the collection effect and sound, and gone.
    void EatItem(Unit* unit);
    void applyItem(Unit* unit);
    void applyItemImmidiately();
    void timeup();

private:
    // The player base's item wait time, which a pickup waits before it fades.
    static float waitTime();
    // A gold coin's gold for the collecting base, twice over in double-gold mode.
    uint64_t coinGold(const Unit* unit, uint64_t amount) const;
    bool mbln_Eaten = false;
};
