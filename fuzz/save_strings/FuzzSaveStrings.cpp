// The save strings inside the local save and the server save: each owner's reader, then the writer
// over what was read, whose string must read back to itself. The first byte picks the string; a
// pick past the last is the whole save document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/GameData.h"
#include "shared/TavSave.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"
#include "shared/Log.h"

namespace {

// Reads `text`, writes it out, reads that and writes again: the two writes must agree.
template <class Set, class Get>
void roundTrip(std::string_view text, Set set, Get get) {
    set(text);
    const std::string first = get();
    set(first);
    if (get() != first) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::LogCapture quiet;  // a rejected input logs why; thousands a second would drown the run
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    GameData& game = GameData::getInstance();
    CannonManager& cannons = CannonManager::getInstance();
    SkinManager& skins = SkinManager::getInstance();
    switch (data[0] % 8) {
        case 0:
            roundTrip(text, [&](std::string_view s) { cannons.setMakeString_Cannon(s); },
                      [&] { return cannons.getMakeString_Cannon(); });
            break;
        case 1:
            roundTrip(text, [&](std::string_view s) { cannons.setMakeString_Option(s); },
                      [&] { return cannons.getMakeString_Option(); });
            break;
        case 2:
            roundTrip(text, [&](std::string_view s) { cannons.setMakeString_Remodeling(s); },
                      [&] { return cannons.getMakeString_Remodeling(); });
            break;
        case 3:
            roundTrip(text, [&](std::string_view s) { cannons.setMakeString_Artefact(s); },
                      [&] { return cannons.getMakeString_Artefact(); });
            break;
        case 4:
            roundTrip(text, [&](std::string_view s) { skins.setSaveString(s); }, [&] { return skins.getSaveString(); });
            break;
        case 5:
            roundTrip(text, [&](std::string_view s) { game.setSpeedString(std::string(s)); },
                      [&] { return game.getSpeedString(); });
            break;
        case 6:
            roundTrip(text, [&](std::string_view s) { game.setTutorialString(std::string(s)); },
                      [&] { return game.makeTutorialString(); });
            break;
        default: {
            TavSave tokens;
            tokens.setData(text);
            while (tokens.getString()) tokens.getInt();
            game.load_string(text);
            game.save_string();
            break;
        }
    }
    return 0;
}
