/*
 * Turns a resource path without extension into a file under one asset root and reads that file
 * whole. loadText goes through loadBytes and loadBytes through locate, so the path check and the
 * search over extensions happen in one place. The root is worked out anew on each call from the
 * override and the environment; just the installed folder is remembered. A refused path, a missing
 * file and a file that does not open all come back as nullopt, and only the refusal is logged.
 */
#include "shared/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "shared/Log.h"

#ifndef KARBEL_DEFAULT_ASSETS
#define KARBEL_DEFAULT_ASSETS "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path& overrideRoot() {
    static fs::path p;
    return p;
}

// The relative path with '/' separators, or nothing when it would leave the root.
std::optional<fs::path> relativePath(std::string_view path) {
    std::string p(path);
    // Done before the path is split: on Linux "Datas\..\x" would otherwise be one odd file name,
    // and its ".." step would go unseen.
    for (char& c : p)
        if (c == '\\') c = '/';
    fs::path rel(p);
    if (p.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would stay
    // inside the root.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return rel;
}
// The data installed with the program: <prefix>/share/karbel beside the <prefix>/bin it runs from.
fs::path installedData() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Two steps up from the executable: /opt/x/bin/game gives /opt/x/share/karbel.
    fs::path dir = exe.parent_path().parent_path() / "share" / "karbel";
    return fs::is_directory(dir / "Datas", ec) ? dir : fs::path();
}
}  // namespace

fs::path Resources::root() {
    if (!overrideRoot().empty()) return overrideRoot();
    for (const char* name : {"KARBEL_DATA_DIR", "KARBEL_ASSETS"})
        if (const char* env = std::getenv(name); env && *env) return env;
    // Looked up once, on the first call that gets this far; a folder installed later is not
    // noticed until the next start.
    static const fs::path installed = installedData();
    return installed.empty() ? fs::path(KARBEL_DEFAULT_ASSETS) : installed;
}

void Resources::useRoot(fs::path root) { overrideRoot() = std::move(root); }

std::optional<fs::path> Resources::locate(std::string_view path) {
    std::optional<fs::path> rel = relativePath(path);
    if (!rel) {
        logError(format("resource path refused: '{}'", path));
        return std::nullopt;
    }
    fs::path base = root() / *rel;
    // The bare name is tried first, so a file without extension wins over "name.bytes", and that
    // one over "name.txt".
    for (const char* ext : {"", ".bytes", ".txt", ".json"}) {
        fs::path candidate = base;
        candidate += ext;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::loadBytes(std::string_view path) {
    std::optional<fs::path> file = locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    std::optional<std::vector<uint8_t>> bytes = loadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
