/*
 * Copies the remaining share of one buff onto a gauge each frame. The buff is held weakly, so the
 * marker does not keep it alive; a finished buff and a vanished one both remove the marker.
 */
#include "battle/ItemEffect.h"

#include "battle/UnitItemAbility.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "battle/BattleHud.h"

void ItemEffect::awake() {
    if (engine::GameObject* gauge = gameObject()->find("Gauge")) mp_Sprite = gauge->getComponent<engine::UISprite>();
}

void ItemEffect::onRenew() {
    // A new ability must be set before the next update, or the marker removes itself.
    mp_Ability.reset();
    if (engine::UISprite* sprite = mp_Sprite.get()) sprite->setFillAmount(1);
    for (engine::GameObject* child : gameObject()->children())
        if (child->name() != "Gauge") child->setActive(false);
}

void ItemEffect::update() {
    const std::shared_ptr<UnitItemAbility> ability = mp_Ability.lock();
    if (ability && !ability->isComplete()) {
        if (engine::UISprite* sprite = mp_Sprite.get()) sprite->setFillAmount(ability->getPercent());
        return;
    }
    engine::destroy(gameObject());
    if (BattleHud* ui = BattleHud::get()) ui->cmd_ItemEffect_Reposition();
}
