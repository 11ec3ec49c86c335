#pragma once
#include <cstdint>

#include "battle/Gauge.h"
#include "battle/Unit.h"
#include "core/SVInt.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Layer.h"
#include "engine/Math.h"

class CannonInfo;
struct UnitLayoutOption;

// One hexagon block of a base: its own hit points, HP bar and regeneration. A block whose hit
// points reach 0 is switched off for good; the base goes when its last block goes.

class UnitSubBlock : public engine::Component {
public:
    float mf_Scale = 1;
    bool mbln_UnitBackground = true;
    int32_t mn_Track = 0;
    int32_t mn_Number = 0;
    engine::Handle<engine::GameObject> mpt_Cannon;
    int32_t mn_AttackUp = 0;  // extra attack of a mounted option cannon
    SVInt mn_HPMax = 0;
    SVInt mn_HP = 0;
    engine::Handle<Gauge> mp_Gauge;
    engine::LayerMask mn_LayerMask = 0;  // layers whose shapes hurt it
    float mf_HPRegenTime = 1;
    engine::Handle<Unit> mpt_Unit;

    void start() override;
    void update() override;
    // A bullet of a hostile side entering the block hurts it.
    void onTriggerEnter(engine::Collider& other) override;

    int getHP() const { return mn_HP.get(); }
    int getHPMax() const { return mn_HPMax.get(); }
    void setHP(int nValue) { mn_HP.set(nValue); }
    void setHPMax(int nValue) { mn_HPMax.set(nValue); }
    void refreshGauge();

    // Mounting (UnitSubBlock_Layout.cpp). The main cannon of slot nSlotIndex at nLevel (held to the
    // rows its kind has); false, with nothing mounted, when the slot or its kind does not exist.
    bool setLevel(int nSlotIndex, int nLevel, bool blnUseSkin);
    // An option cannon read from a layout string of nVersion: version 1 has no extra hit points,
    // versions before 3 no extra attack and no skin bonus. False when its kind does not exist.
    bool setOption(const UnitLayoutOption& option, int nVersion, bool blnUseSkin);
    // Takes the base's layer, the block scale and the background's visibility.
    void apply(engine::Layer layer);

    // Damage is negative; the owning base's defence takes off up to all of it, never more.
    // Returns the hit points actually lost.
    int addDamage(int nDamage, engine::Vec2 position, bool blnCritical, bool blnDeath, engine::GameObject* sender);

private:
    // A floating number of the kind of hit at a point on screen, from the scene's pools.
    static void showNumber(engine::Vec2 position, int nValue, bool blnCritical, bool blnDeath);
};
