#pragma once

#include "server/PageContext.h"

namespace server {

// "executedata.php": stores the pushed save keys (after their checks) and answers the fetched ones.
// The checks that need no database run here, before the transaction; the body runs in it.
PageBody prepareExecuteData(const nlohmann::json& request);

}  // namespace server
