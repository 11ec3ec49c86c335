#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder for one test, removed afterwards; tests run in parallel processes.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "karbel-test-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) m_Path = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};
