#pragma once
#include "engine/Component.h"

// The promotion panel "UI_EventPackage" that greets a returning player at the battle's start.
class UI_EventPackage : public engine::Component {
public:
    void cmd_Close();
    // Closes the offer and opens the shop on its packages.
    void cmd_Open();
    const engine::CommandMap* commands() const override;
};
