/*
 * Carries a pickup through its life: a wait, a fade of 1.5 s and destruction, unless it is
 * collected first. Collecting goes through EatItem, which has applyItem work out the amounts for
 * the HUD message and then either change GameData through applyItemImmidiately or hand the item to
 * the unit as a buff. A coin's gold passes between those two steps in mn_CoinGold, so
 * applyItemImmidiately relies on applyItem having run just before it.
 */
#include "battle/Item.h"

#include "battle/ItemInfo.h"
#include "battle/ItemManager.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "battle/UnitSubBlock.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "progression/CannonManager.h"
#include "core/Popups.h"
#include "battle/BattleHud.h"
#include "util/SoundManager.h"
#include "util/TavLocal.h"

// Without a scene or a player the wait is 0, so the fade begins with the first update.
float Item::waitTime() {
    const SceneGame* scene = SceneGame::getInstance();
    const Unit* player = scene ? scene->getPlayer() : nullptr;
    return player ? float(player->getArtefactAbility_ItemWaitTime()) : 0;
}

void Item::awake() {
    if (engine::GameObject* image = gameObject()->find("Image")) mp_Image = image->getComponent<engine::SpriteRenderer>();
    mf_WaitTime = waitTime();
}

// The image handle from awake is kept. Only its alpha is put back, because a pickup that faded out
// earlier would otherwise return invisible.
void Item::onRenew() {
    mf_WaitTime = waitTime();
    mf_FadeTime = kFadeTime;
    mbln_Eaten = false;
    if (engine::SpriteRenderer* image = mp_Image.get()) {
        engine::Color c = image->color();
        c.a = 1;
        image->setColor(c);
    }
}

void Item::update() {
    const float dt = engine::Time::deltaTime();
    // The frame that uses up the wait does not fade yet, and its overshoot is dropped: a wait of
    // 0.01 s with a 0.016 s frame still leaves the full 1.5 s of fade.
    if (mf_WaitTime > 0) {
        mf_WaitTime -= dt;
        return;
    }
    mf_FadeTime -= dt;
    if (engine::SpriteRenderer* image = mp_Image.get()) {
        engine::Color c = image->color();
        // The alpha is the share of fade time left: 0.75 s of 1.5 s gives 0.5. The last frame can
        // take the time below zero, hence the floor.
        c.a = std::max(mf_FadeTime, 0.0f) / kFadeTime;
        image->setColor(c);
    }
    if (mf_FadeTime <= 0) timeup();
}

// This can run on many physics steps and for several blocks of one base, so it relies on EatItem
// to refuse repeats and a null unit.
void Item::onTriggerStay(engine::Collider& other) {
    if (other.gameObject()->layer() != engine::Layer::PLAYER) return;
    if (const auto* block = other.gameObject()->getComponent<UnitSubBlock>()) EatItem(block->mpt_Unit.get());
}

void Item::EatItem(Unit* unit) {
    if (!unit || mbln_Eaten || isDestroying()) return;
    // Set before anything is paid, so a second touch or tap on the same pickup finds it already
    // collected and gives nothing more.
    mbln_Eaten = true;
    applyItem(unit);
    if (UnitManager* units = UnitManager::getInstance()) units->makeEffect(units->mPrefab_ItemGetEffect, gameObject()->position());
    engine::destroy(gameObject());
    if (SoundManager* sound = SoundManager::getInstance()) sound->PlayEffect("ITEMGET");
}

// The unit's ability is applied first and the doubling after it: if the ability turns 100 into
// 120, double-gold mode pays 240. Without a unit the plain amount is used.
uint64_t Item::coinGold(const Unit* unit, uint64_t amount) const {
    const uint64_t gold = unit ? unit->getAbilityGoldCoin(amount) : amount;
    return GameData::getInstance().getForceGold2XMode() > 0 ? gold * 2 : gold;
}

void Item::applyItem(Unit* unit) {
    if (!mp_ItemInfo) return;
    const ItemInfo& info = *mp_ItemInfo;
    // A value left at -1 makes the message show the table row's own number.
    int64_t value1 = -1, value2 = -1;
    // A pouch is paid here, through the scene and at the pickup's position. applyItemImmidiately
    // has no case for it, so it is not paid a second time there. The cap at INT64_MAX touches the
    // message's signed value only, not the gold paid.
    if (info.mn_Index == ItemManager::kGoldPouch) {
        const uint64_t gold = coinGold(unit, mn_Amount.get());
        value1 = int64_t(std::min<uint64_t>(gold, INT64_MAX));
        if (SceneGame* scene = SceneGame::getInstance()) scene->addGold(gold, gameObject()->position());
    } else if (info.mn_Index == ItemManager::kGoldCoin) {
        // A negative table value counts as 0, since the unsigned cast would turn it into a huge
        // amount. The result is stored because applyItemImmidiately has no unit to work it out
        // with.
        mn_CoinGold.set(coinGold(unit, uint64_t(std::max<int64_t>(info.getItemValue1(), 0))));
        value1 = int64_t(std::min<uint64_t>(mn_CoinGold.get(), INT64_MAX));
        value2 = info.getItemValue2();
    } else if (info.m_ApplyType == ITEMAPPLY_TYPE_BUFF) {
        const SceneGame* scene = SceneGame::getInstance();
        // The buff time shown is the player's, whichever unit collected the item; the collector
        // stands in only when there is no scene.
        const Unit* player = scene ? scene->getPlayer() : unit;
        value1 = player ? player->getArtefactAbility_ItemTime() : 0;
    }
    if (BattleHud* ui = BattleHud::get())
        ui->cmd_UIMessage_Add(info.getItemExplain(value1, value2), info.getItemImageName());

    if (info.m_ApplyType == ITEMAPPLY_TYPE_IMMIDIATELY)
        applyItemImmidiately();
    else if (unit)
        unit->applyItem(mp_ItemInfo);
}

void Item::applyItemImmidiately() {
    if (!mp_ItemInfo) return;
    GameData& data = GameData::getInstance();
    BattleHud* ui = BattleHud::get();
    const int n = int(mp_ItemInfo->getItemValue1());
    switch (mp_ItemInfo->mn_Index) {
        case ItemManager::kGoldCoin: data.addGold(mn_CoinGold.get()); break;
        case ItemManager::kBomb:
            data.addItem_Bomb(n);
            if (ui) ui->cmd_RefreshCounter_IngameBomb();
            break;
        case ItemManager::kElectro:
            data.addItem_Electric(n);
            if (ui) ui->cmd_RefreshCounter_IngameElectro();
            break;
        case ItemManager::kOverhit:
            data.addItem_Overhit(n);
            if (ui) ui->cmd_RefreshCounter_IngameOverhit();
            break;
        case ItemManager::kOptionCannon: {
            CannonManager& cannons = CannonManager::getInstance();
            // A full set of slots still uses up the pickup without adding a cannon. The player
            // then gets a short message if the warning was waived, or else a popup whose yes
            // answer sends cmd_NomoreOptionWaning to the scene's object.
            if (cannons.countCannonOptions() < data.getOptionCannonMax()) {
                cannons.makeCannonOption(data.getLevel());
                if (ui) {
                    ui->cmd_RefreshCounter_CannonOption();
                    ui->cmd_RefreshCounter_IngameUpgrade();
                }
            } else if (data.getNomoreOptionWaning()) {
                if (ui) ui->cmd_UIMessage_Add(TavLocal::get("옵션포 슬롯이 부족합니다."), "");
            } else if (Popups* popups = Popups::get()) {
                const SceneGame* scene = SceneGame::getInstance();
                popups->show(POPUPTYPE_YESNO, TavLocal::get("옵션포 슬롯"),
                             TavLocal::get("슬롯이 부족합니다.\n아티팩트를 획득해서 옵션포 슬롯을 늘려 주세요.\n\n"
                                           "확인을 누르면 이 경고창을 재실행 전에는 띄우지 않습니다.\n띄우지 않겠습니까?"),
                             scene ? scene->gameObject() : nullptr, "cmd_NomoreOptionWaning", "");
                popups->cmd_AutoClose(10);
            }
            break;
        }
        case ItemManager::kGem:
            // A gem pickup is worth exactly one, whatever the row's value, and is saved at once.
            data.addCash(1);
            data.save();
            break;
        default: break;
    }
}

void Item::timeup() { engine::destroy(gameObject()); }
