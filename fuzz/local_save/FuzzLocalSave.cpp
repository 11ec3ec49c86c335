// The local save file as the game finds it in its data folder: the settings store's reader, the
// protected layer's check, and the save document inside it. A mutated file rarely keeps a matching
// check, so the stored save is also read as though its check had matched.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/GameData.h"
#include "engine/Settings.h"
#include "util/TavText.h"
#include "shared/Log.h"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("karbel-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(d);
        // A fixed secret: the seeds' checks were made with it.
        std::ofstream(d / "secret.key") << std::string(64, 'a') << "\n";
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::LogCapture quiet;  // a rejected input logs why; thousands a second would drown the run
    const fs::path& dir = folder();
    // Whatever the last input left (a file set aside, a rotation) goes; the secret stays.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != "secret.key") fs::remove_all(entry.path());
    std::ofstream(dir / "settings.json", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    engine::Settings::useFolder(dir);
    GameData& game = GameData::getInstance();
    game.load();
    if (const auto document = TavText::Base64Decode(engine::Settings::instance().getString(GameData::kSaveKey)))
        game.load_string(*document);
    return 0;
}
