/*
 * Parses the layout afresh on each call, keeping only whether blocks resulted.
 */
#include "server/LayoutCheck.h"

#include "shared/UnitLayout.h"

namespace server {

bool layoutBuildsBase(const std::string& layout) { return UnitLayout::parse(layout).countBlocks() > 0; }

}  // namespace server
