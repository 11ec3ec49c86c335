#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace httplib {
class Client;
}

// A headless Chromium driven through chromedriver's WebDriver protocol: the console's tests use it
// as an operator's browser. One browser session per object; both processes end with it.
class WebDriver {
public:
    WebDriver();
    ~WebDriver();

    // Empty when the browser runs; otherwise what kept it from starting.
    const std::string& whyNot() const { return mstr_WhyNot; }

    void go(const std::string& url);
    std::string url();
    // The element's id for a CSS selector; empty when there is none.
    std::string find(const std::string& css);
    void type(const std::string& element, const std::string& text);
    void click(const std::string& element);
    std::string text(const std::string& element);
    // The text the page shows, all of it.
    std::string pageText();
    nlohmann::json run(const std::string& script, const nlohmann::json& args = nlohmann::json::array());
    // The text of an open alert, confirm or prompt; empty when none is open.
    std::string openAlert();
    void acceptAlert();
    // Writes a PNG of the window to `path`.
    bool screenshot(const std::string& path);

    // Finds the field, clears it, types the text.
    void fill(const std::string& css, const std::string& text);

    // A click may return before the page it leads to is there: mark the page first, then wait
    // for a document without the mark (false when none came within a few seconds).
    void markPage();
    bool waitNewPage();
    // Clicks and waits for the page the click leads to.
    bool follow(const std::string& element);

private:
    nlohmann::json call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr);

    pid_t mn_Driver = -1;
    std::unique_ptr<httplib::Client> mp_Client;
    std::string mstr_Session, mstr_WhyNot;
};

// Skips the test where no browser is installed, and fails it in CI, which installs one.
#define REQUIRE_BROWSER(driver)                                                   \
    do {                                                                          \
        if (!(driver).whyNot().empty()) {                                         \
            if (std::getenv("CI")) FAIL() << "browser: " << (driver).whyNot();    \
            GTEST_SKIP() << "browser: " << (driver).whyNot();                     \
        }                                                                         \
    } while (0)
