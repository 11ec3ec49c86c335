#pragma once

#include <string_view>

// The console's style sheet and script, served from the console's own address.
namespace server::admin::ConsoleAssets {

extern const std::string_view kStyle;
extern const std::string_view kScript;

}  // namespace server::admin::ConsoleAssets
