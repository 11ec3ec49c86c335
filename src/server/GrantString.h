#pragma once

#include <string_view>

namespace server {

// Whether `grant` is a grant string the game pays in full: "KEY|N|KEY|N…", each key one the game
// knows and each N a decimal from 0 to 2147483647. A coupon's reward must be one, or the player
// redeems it for nothing.
bool isGrantString(std::string_view grant);

}  // namespace server
