#pragma once

#include <string>

namespace server {

// Whether a base layout string ("SETINFO") reads cleanly in one of its four versions and builds at
// least one block. Structure only: the slot indices and cannon groups are not matched to the tables.
bool layoutBuildsBase(const std::string& layout);

}  // namespace server
