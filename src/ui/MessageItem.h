#pragma once
#include <string>

#include "engine/Component.h"

// One short notice on the battle HUD. Its template's display tween ends by calling "finish".
class MessageItem : public engine::Component {
public:
    // Sets the child "Label" and shows the picture child named `image` (none when empty).
    void setMessage(const std::string& text, const std::string& image);
    // Removes the message and lays the list out again without it.
    void finish();
    // Renewed from the list's pool: no picture shown until setMessage names one.
    void onRenew() override;

    const engine::CommandMap* commands() const override;
};
