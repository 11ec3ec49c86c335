#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// A stand-in for the desktop's opener "xdg-open", first on PATH while it lives: it writes the number of its
// arguments and each of them, one a line, to a file that given() reads.
class StandInOpener {
public:
    StandInOpener() {
        std::string pattern = (std::filesystem::temp_directory_path() / "karbel-opener-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) m_Folder = made;
        const std::filesystem::path script = m_Folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$LINK_OPENED.part\"\n"
                                 "mv \"$LINK_OPENED.part\" \"$LINK_OPENED\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_OldPath = path ? path : "";
        ::setenv("PATH", (m_Folder.string() + ":" + m_OldPath).c_str(), 1);
        ::setenv("LINK_OPENED", opened().c_str(), 1);
    }
    ~StandInOpener() {
        ::setenv("PATH", m_OldPath.c_str(), 1);
        ::unsetenv("LINK_OPENED");
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    const std::filesystem::path& folder() const { return m_Folder; }
    // What the opener was given, once it has run (it runs beside the game, so this waits up to 5 s for it);
    // "" when it never ran.
    std::string given() const {
        for (int i = 0; i < 500 && !std::filesystem::exists(opened()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(opened());
        std::stringstream text;
        text << in.rdbuf();
        std::error_code ec;
        std::filesystem::remove(opened(), ec);
        return text.str();
    }

private:
    std::filesystem::path opened() const { return m_Folder / "opened"; }
    std::filesystem::path m_Folder;
    std::string m_OldPath;
};
