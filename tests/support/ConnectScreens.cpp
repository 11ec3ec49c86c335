// Linked into the test programs that show the battle's screens: the battle is wired to the UI as the game
// wires it at start, before any test runs.
#include "ui/IngameUIBuilder.h"

namespace {
[[maybe_unused]] const bool kConnected = (IngameUIBuilder::connect(), true);
}  // namespace
