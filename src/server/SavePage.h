#pragma once

#include "server/PageContext.h"

namespace server {

// "executedata.php": stores the pushed save keys (after their checks) and answers the fetched ones.
Answer pageExecuteData(PageContext& ctx);

}  // namespace server
