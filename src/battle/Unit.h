#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/AbilityType.h"
#include "battle/UnitItemAbility.h"
#include "battle/Rader.h"
#include "battle/Unit_Attack.h"
#include "battle/Unit_Save.h"
#include "core/SVFloat.h"
#include "core/SVInt.h"
#include "engine/Commands.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UILabel.h"

class Cannon;
class ItemInfo;
struct UnitLayout;

enum UNITSIDE : int32_t { UNITSIDE_PLAYER = 0, UNITSIDE_ENEMY = 1, UNITSIDE_OTHERPLAYER = 2 };

// One base on the battle field: the player's own or an intruder. It has no hit points of its own;
// its blocks (children with a UnitSubBlock) carry them, and it is destroyed with its last block.
// Its side is its object's layer: "PLAYER", "OTHERPLAYER" or "ENEMY".
class Unit : public engine::Component, public RaderReceiver {
public:
    static constexpr int kArtefactCount = 15;
    static constexpr int kRemodelingCount = 11;
    static constexpr int kSkinCount = 6;
    static constexpr float kEngineAfterglow = 0.3f;
    static constexpr float kGameOverDelay = 1.5f;

    std::vector<engine::Handle<engine::GameObject>> mlst_SubBlocks;
    // Shared so that a HUD marker can watch a buff without outliving it unnoticed.
    std::vector<std::shared_ptr<UnitItemAbility>> mlst_ItemAbilities;
    std::map<int, Unit_Save> mdic_UnitSave;  // key track * 1000 + number
    std::array<SVInt, ABILITYTYPE_MAX> mpt_AbilitiesSum{};
    std::array<SVInt, kArtefactCount> mpt_ArtefactValues{};
    std::array<SVInt, kRemodelingCount> mpt_RemodelingValues{};
    std::array<SVInt, kSkinCount> mpt_SkinValues{};
    SVInt msv_OverHit = 0;
    SVInt msv_OverHitMax = 10;
    SVFloat msv_OverHitTimeMax = 10.0f;
    SVFloat msv_OverHitTime = 0.0f;
    SVFloat msv_OverHit5xTimeMax = 10.0f;
    SVFloat msv_OverHit5xTime = 0.0f;
    // Off-screen marker of an intruder (with its label and arrow) and the name label that follows it.
    engine::Handle<engine::GameObject> mp_Indicate, mp_IndicateArrow, mp_Name;
    engine::Handle<engine::UILabel> mp_IndicateLabel;
    std::string mstr_UserName;
    std::vector<Unit_Attack> mlst_Attack;
    float mf_OtherPlayerOverhitForce = 0;
    bool mbln_IsDead = false;
    bool mbln_Engine = false;
    float mf_EngineTime = 0;

    void awake() override;
    void update() override;
    // Buffs that ran out this frame are removed after every object has had its update.
    void lateUpdate() override;
    void onDestroy() override;
    const engine::CommandMap* commands() const override;

    // Side and name.
    void setSide(UNITSIDE side);
    bool isPlayer() const;
    bool isOtherPlayer() const;
    void setName(std::string name);
    const std::string& getName() const { return mstr_UserName; }

    // Engines: the rear block of every column shows its flame while on, and for a short afterglow.
    void setEngineOn();
    void setEngineOff();
    void setEngineOffDo();

    // Overhit: charges from kills fill 2x mode; the overhit item gives 5x mode; both may run.
    void addOverhitGauge();
    void setOverhit2X();
    void doUseItem_Bomb();
    void doUseItem_Electro();
    void doUseItem_Overhit();
    bool getAbilityOverhit() const { return msv_OverHitTime.get() > 0 || msv_OverHit5xTime.get() > 0; }

    // Blocks and the layout string (Unit_Layout.cpp).
    void makeString(std::string_view value);
    void makeString(const UnitLayout& layout);
    // Gives every block the base's layer and look and sets up the radar for the base's side.
    void apply();
    void addBlock(engine::GameObject* block);
    void clearBlock();
    static engine::Vec2 getSubBlockPosition(int nLine, int nNumber);
    static engine::Vec2 getSubBlockRotation(int nIndex);
    // Moves the live blocks so that their middle is the base's origin.
    void resetPosition();
    // Block hit points kept across a rebuild: saved under track * 1000 + number, given back capped
    // at the new maximum.
    void setUnitSave();
    void setUnitLoad();
    void checkDestroy();
    // What the radar sees (enemies and the other side's bases) goes to the automatic control.
    void Rader_Find(engine::GameObject* obj) override;
    void Rader_Exit(engine::GameObject* obj) override;
    // Automatic control: switched on for every intruder and for the player's base with automatic
    // play; a touch holds it for a while. Switching it off switches the engines off.
    void AI_Active(bool value);
    void AI_Hold(float fTime);
    void GameOver();
    void GameOverPVP();

    // Abilities (Unit_Ability.cpp): the sums of this base (filled by calcAbility) read as the battle
    // uses them.
    void calcAbility();
    float getAbility(ABILITYTYPE type) const;
    int getSkinAbility(int type) const { return mpt_SkinValues[size_t(type)].get(); }
    int getArtefactValue(int type) const { return mpt_ArtefactValues[size_t(type)].get(); }
    int getRemodelingValue(int type) const { return mpt_RemodelingValues[size_t(type)].get(); }
    bool getAbilityCritical(const Cannon* cannon) const;
    float getAbilityAttack(const Cannon* cannon, float attack, bool blnCritical) const;
    bool getAbilityDeath() const;
    bool getAbilityPenetrate() const { return getAbility(ABILITYTYPE_PENETRATE) > 0; }
    float getAbilityCannonSpeed(const Cannon* cannon) const;
    float getAbilityOverhitZoom() const;
    float getAbilityOverhitAttackSpeed() const;
    uint64_t getAbilityGold(uint64_t nGold) const;
    uint64_t getAbilityGoldCoin(uint64_t nGold) const;
    uint64_t getAbilityExp(uint64_t nExp) const;
    float getAbilityMoveSpeed() const;
    int getArtefactAbility_ItemWaitTime() const;
    int getArtefactAbility_ItemTime() const;
    int getArtefactAbility_ItemPercent() const;
    int getArtefactAbility_CannonHPRegen() const;
    int getArtefactAbility_ItemMagnetic() const;
    int getArtefactAbility_CannonSlotAdd() const;
    int getArtefactAbility_OptionCannonSellPriceUp() const;
    int getArtefactAbility_Overhit2XTime() const;
    int getArtefactAbility_Overhit5XTime() const;
    float getArtefactAbility_MoveSpeed() const;
    float getAtrefactAbility_CannonSpeedUp() const;
    int getAtrefactAbility_MonsterMoveDown() const;
    int getAtrefactAbility_OverhitGoldUp() const;
    int getAtrefactAbility_OverhitAttackUp() const;
    int getArtefactAbility_CannonOptionCombineUp() const;

    // Item buffs: a second pick-up of a running kind only restarts its time.
    UnitItemAbility* applyItem(const ItemInfo* item);

private:
    // setEngineOn's list of the rearmost block per column (key: local x in thousandths), kept between
    // calls so switching the engines on allocates nothing once it has grown.
    std::vector<std::pair<int, engine::GameObject*>> mlst_RearBlocks;

    void Update_ItemAbilities(float dt);
    // The charge that starts 2x mode grows with the player's level.
    static int overhitChargeNeeded();
    void showOverhitEffects(bool show);
    void updateIndicate();
    // The look of a mode starting on the player's base: an effect at the base and its sound.
    void playOverhitStart(const std::string& effect, const char* sound);
    void scheduleRings(const CannonInfo* row, int nAddDamage, float fTurnPerRing, float fDelayPerRing);
};
