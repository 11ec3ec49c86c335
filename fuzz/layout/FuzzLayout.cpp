// The base layout string ("SETINFO"), as another player's base brings it: the game's reader, the
// writer over what it read, and the server's check of a string it is sent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/UnitLayout.h"
#include "server/LayoutCheck.h"
#include "shared/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::LogCapture quiet;  // a rejected input logs why; thousands a second would drown the run
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const UnitLayout layout = UnitLayout::parse(text);
    layout.countBlocks();
    // What the game writes back from any string it read must read again.
    const UnitLayout again = UnitLayout::parse(layout.getMakeString());
    if (layout.mn_Version != 0 && again.mlst_Slots != layout.mlst_Slots) __builtin_trap();
    server::layoutBuildsBase(std::string(text));
    return 0;
}
