#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The desktop stand-in of the phone's "is this application installed" check: an application counts as
// installed when a desktop entry "<id>.desktop" lies in one of the XDG application folders
// ($XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS/applications). The id is data from a server:
// only a plain desktop-file id is looked up, never a path.
class InstalledApps {
public:
    static bool isInstalled(std::string_view id);
    // Letters, digits, '.', '_' and '-', not starting with '.'; at most 255 characters.
    static bool isValidId(std::string_view id);
    // The folders searched, in order: those of setFolders, else those of the environment.
    static std::vector<std::string> folders();
    // Tests: search only these folders; an empty list gives the environment's back.
    static void setFolders(std::vector<std::string> folders);
};

}  // namespace engine
