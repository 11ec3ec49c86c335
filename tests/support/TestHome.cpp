// Gives each test process a data folder of its own before any test runs, so test processes that CTest
// runs side by side never write the same settings file or per-install secret. Programs that a test
// starts inherit the folder through KARBEL_HOME.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TestHome {
public:
    TestHome() {
        std::error_code ec;
        std::filesystem::create_directories(KARBEL_TEST_HOME_ROOT, ec);
        std::string pattern = std::string(KARBEL_TEST_HOME_ROOT) + "/home-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        mstr_Folder = pattern;
        ::setenv("KARBEL_HOME", mstr_Folder.c_str(), 1);
        // Tools and programs that a test starts find the build's assets unless a test says otherwise.
        ::setenv("KARBEL_ASSETS", KARBEL_TEST_ASSETS, 0);
    }
    ~TestHome() {
        std::error_code ec;
        if (!mstr_Folder.empty()) std::filesystem::remove_all(mstr_Folder, ec);
    }

private:
    std::string mstr_Folder;
};

const TestHome testHome;

}  // namespace
