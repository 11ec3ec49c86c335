#pragma once

#include "server/PageContext.h"

namespace server {

// "getotheruser.php": up to 8 other players' bases whose layout level is nearest the asked level.
Answer pageOtherUser(PageContext& ctx);

}  // namespace server
