#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Raw assets by path without extension ("Datas/qark_cannon"), under the asset root: $KARBEL_DATA_DIR
// (or $KARBEL_ASSETS), else the installed data (<prefix>/share/karbel beside <prefix>/bin), else the
// build's asset folder. The file on disk may carry ".bytes", ".txt" or ".json", or no
// extension. Backslashes count as separators; absolute paths and ".." steps are refused.
class Resources {
public:
    static std::filesystem::path root();
    static void useRoot(std::filesystem::path root);  // tests; an empty path goes back to the default
    static std::optional<std::filesystem::path> locate(std::string_view path);
    static std::optional<std::vector<uint8_t>> loadBytes(std::string_view path);
    static std::optional<std::string> loadText(std::string_view path);
};

}  // namespace engine
