/*
 * Shows a number on a reusable object. awake caches the text and the tweens, inactive ones
 * included; a user then calls set and StartImmidiately, which rewinds the tweens so that a reused
 * object plays from the start.
 */
#include "battle/Damage.h"

#include "battle/ObjectPooler.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UITweener.h"

void Damage::awake() {
    mp_Text = gameObject()->getComponentInChildren<engine::TextMesh>(true);
    mlst_Tweens.clear();
    gameObject()->getComponentsInChildren(mlst_Tweens, true);
}

void Damage::set(uint64_t value) { set(std::to_string(value)); }

void Damage::set(int32_t value) { set(std::to_string(value)); }

void Damage::set(const std::string& value) {
    if (mp_Text) mp_Text->setText(value);
}

void Damage::StartImmidiately() {
    for (engine::UITweener* tween : mlst_Tweens) {
        tween->resetToBeginning();
        tween->playForward();
    }
}

// Without a pool there is nowhere to return to, so the object is destroyed.
void Damage::finish() {
    if (Pooler)
        Pooler->complete(gameObject());
    else
        world().destroy(gameObject());
}
