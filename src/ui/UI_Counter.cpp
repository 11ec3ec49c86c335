/*
 * Switches a badge between a wobbling mark and still text, with the object's active flag deciding
 * whether the mark may appear.
 */
#include "ui/UI_Counter.h"

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweener.h"

void UI_Counter::setExclamation() {
    if (gameObject()->activeSelf()) return;
    if (mlbl_Text) mlbl_Text->setText("!");
    gameObject()->setActive(true);
    if (mp_Rotation) mp_Rotation->playForward();
}

void UI_Counter::setNumber(int64_t nNumber) { setString(std::to_string(nNumber)); }

void UI_Counter::setString(const std::string& text) {
    if (mlbl_Text) mlbl_Text->setText(text);
    gameObject()->setActive(true);
    stopWobble();
}

void UI_Counter::setOff() {
    stopWobble();
    gameObject()->setActive(false);
}

void UI_Counter::stopWobble() {
    if (!mp_Rotation) return;
    mp_Rotation->setEnabled(false);
    // Disabling the tween alone would leave the badge tilted at the angle it had reached.
    gameObject()->setLocalRotation(0);
}
