#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {
class TweenRotation;
class UILabel;
}  // namespace engine

// The small red badge on a button: a number, a text, or a wobbling "!".
class UI_Counter : public engine::Component {
public:
    engine::UILabel* mlbl_Text = nullptr;
    engine::TweenRotation* mp_Rotation = nullptr;

    // "!" with the wobble; a badge that is already shown keeps what it shows.
    void setExclamation();
    void setNumber(int64_t nNumber);
    void setString(const std::string& text);
    void setOff();

private:
    void stopWobble();
};
