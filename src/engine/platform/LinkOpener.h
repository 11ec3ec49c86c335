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
    // The store's page of an application, by its package id ("com.example.game"): the web page of the store
    // the phone's "market://details?id=" page stands for. An id that is no plain package id is refused.
    static bool openStorePage(std::string_view packageId);
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

    // Each run of the main loop sets it: false while it has a window, true otherwise (and between runs).
    static void setHeadless(bool headless);
    static const std::vector<std::string>& opened();
    static void clearOpened();
};

}  // namespace engine
