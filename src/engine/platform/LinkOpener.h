#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens a web page outside the game: with the desktop's opener in the window build, only logged in headless
// runs (which keep the pages asked for, so tests can read them). Only http and https pages are opened.
class LinkOpener {
public:
    // False when the link was refused or the opener could not be started.
    static bool open(std::string_view url);

    static void setHeadless(bool headless);
    static const std::vector<std::string>& opened();
    static void clearOpened();
};

}  // namespace engine
