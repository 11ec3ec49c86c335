/*
 * Looks for an application's desktop entry in a list of folders. isInstalled first checks the id,
 * then asks folders for the list, which comes from setFolders or, when that is empty, from the
 * environment on every call.
 */
#include "engine/platform/InstalledApps.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

std::vector<std::string> gFolders;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

bool InstalledApps::isValidId(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '.') return false;
    for (char ch : id) {
        // With no '/' allowed, the file name built from the id stays inside the searched folder.
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
                           ch == '_' || ch == '-';
        if (!plain) return false;
    }
    return true;
}

std::vector<std::string> InstalledApps::folders() {
    if (!gFolders.empty()) return gFolders;
    std::vector<std::string> list;
    std::string home = env("XDG_DATA_HOME");
    if (home.empty() && !env("HOME").empty()) home = env("HOME") + "/.local/share";
    if (!home.empty()) list.push_back(home + "/applications");
    std::string dirs = env("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= dirs.size();) {
        // The last part has no ':' and ends at the size. "/a::/b" gives "/a" and "/b": the empty
        // part at 3 is skipped, and start = 7 ends the loop.
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (end > start) list.push_back(dirs.substr(start, end - start) + "/applications");
        start = end + 1;
    }
    return list;
}

void InstalledApps::setFolders(std::vector<std::string> folders) { gFolders = std::move(folders); }

bool InstalledApps::isInstalled(std::string_view id) {
    if (!isValidId(id)) return false;
    const std::string file = std::string(id) + ".desktop";
    for (const std::string& folder : folders()) {
        // With an error code, a folder that cannot be read counts as no match instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / file, ec)) return true;
    }
    return false;
}

}  // namespace engine
