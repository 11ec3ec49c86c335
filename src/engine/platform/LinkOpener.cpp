/*
 * Passes web pages to the desktop's opener, or only records and logs them when headless. Store
 * pages are built from an id and take the same path through open(), so its prefix check and its
 * record cover them too.
 */
#include "engine/platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "shared/Log.h"
#include "engine/platform/InstalledApps.h"

extern char** environ;

namespace engine {
namespace {

bool gHeadless = true;
std::vector<std::string> gOpened;

bool isWebLink(std::string_view url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

void LinkOpener::setHeadless(bool headless) { gHeadless = headless; }
const std::vector<std::string>& LinkOpener::opened() { return gOpened; }
void LinkOpener::clearOpened() { gOpened.clear(); }

bool LinkOpener::open(std::string_view url) {
    if (!isWebLink(url)) {
        logWarn(format("link refused (not a web page): {}", url));
        return false;
    }
    // Recorded before the start is tried, so opened() also lists pages whose opener failed to
    // start.
    gOpened.emplace_back(url);
    if (gHeadless) {
        logInfo(format("open link: {}", url));
        return true;
    }
    // The page goes to the opener as one argument: no shell ever reads it.
    std::string page(url);
    char program[] = "xdg-open";
    char* argv[] = {program, page.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        logWarn(format("could not start xdg-open for {}", url));
        return false;
    }
    // A finished child stays a zombie until it is waited for; the detached thread does that while
    // open() returns at once.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool LinkOpener::openStorePage(std::string_view packageId) {
    if (!InstalledApps::isValidId(packageId)) {
        logWarn(format("store page refused (not a package id): {}", packageId));
        return false;
    }
    // The id is appended without escaping, which is why its characters are checked first.
    return open(std::string(kStorePage) + std::string(packageId));
}

}  // namespace engine
