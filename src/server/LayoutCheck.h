#pragma once

#include <string>

namespace server {

// Whether a base layout string ("SETINFO") builds at least one block when the game reads it, so
// that an intruding base made from it is a base at all. Read with the game's own layout reader;
// the slot indices and cannon groups are not matched to the tables. The length is bounded by the
// save key's limit before this runs.
bool layoutBuildsBase(const std::string& layout);

}  // namespace server
