/*
 * Drives a headless browser through chromedriver, which takes WebDriver commands as JSON over
 * HTTP. The constructor starts the driver, waits until it answers and opens a session; nearly
 * every other method is a thin wrapper over call(), which adds the session to the path. find()
 * gives an element id that type(), click() and text() take. Failures do not throw: call() gives
 * null, the wrappers turn that into an empty string or false, and a failed set-up leaves its
 * reason in mstr_WhyNot.
 */
#include "WebDriver.h"

#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

constexpr const char* kDriver = "/usr/bin/chromedriver";
constexpr const char* kBrowser = "/usr/bin/chromium";
// The key under which WebDriver names an element.
constexpr const char* kElement = "element-6066-11e4-a52e-4f735466cecf";

// `bits` is the number of unread bits less 8, so a byte is ready once it reaches 0. For "TWFu", T
// (19) leaves -2; W (22) makes the value 1238 and `bits` 4, and 1238 >> 4 is 77, "M". Padding and
// line breaks are skipped, and bits left over at the end are dropped.
std::string decodeBase64(const std::string& in) {
    std::string out;
    int value = 0, bits = -8;
    for (unsigned char c : in) {
        int d;
        if (c >= 'A' && c <= 'Z') d = c - 'A';
        else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
        else if (c >= '0' && c <= '9') d = c - '0' + 52;
        else if (c == '+') d = 62;
        else if (c == '/') d = 63;
        else continue;
        value = (value << 6) | d;
        bits += 6;
        if (bits >= 0) {
            out += static_cast<char>((value >> bits) & 0xFF);
            bits -= 8;
        }
    }
    return out;
}

}  // namespace

WebDriver::WebDriver() {
    // Without the programs the object is still usable: there is no client, so every call() gives
    // null.
    if (access(kDriver, X_OK) != 0 || access(kBrowser, X_OK) != 0) {
        mstr_WhyNot = std::string(kDriver) + " or " + kBrowser + " is not installed (scripts/setup.sh test)";
        return;
    }
    // Chosen before the fork, so that the child's flag and the parent's client agree on it.
    const int port = freeLoopbackPort();
    mn_Driver = fork();
    if (mn_Driver == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string flag = "--port=" + std::to_string(port);
        // The list ends with a typed null pointer because execl is variadic and does not convert
        // its arguments.
        execl(kDriver, kDriver, flag.c_str(), "--allowed-ips=127.0.0.1", static_cast<char*>(nullptr));
        _exit(127);
    }
    mp_Client = std::make_unique<httplib::Client>("127.0.0.1", port);
    mp_Client->set_read_timeout(60);
    // Up to 200 tries with 50 ms between them, about ten seconds for a driver that refuses
    // connections. Running out is not handled here: the session request then fails and gives the
    // reason.
    for (int i = 0; i < 200; ++i) {
        if (const auto res = mp_Client->Get("/status"); res && res->status == 200) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Root in a container has no sandbox to give the browser; the window is large enough for the tables.
    const nlohmann::json options = {{"binary", kBrowser},
                                    {"args", {"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                                              "--window-size=1280,900", "--lang=ko-KR", "--no-first-run"}}};
    const nlohmann::json session = call("POST", "/session", {{"capabilities", {{"alwaysMatch", {{"goog:chromeOptions", options}}}}}});
    if (!session.is_object() || !session.contains("sessionId")) {
        mstr_WhyNot = "no browser session: " + session.dump();
        return;
    }
    mstr_Session = session["sessionId"].get<std::string>();
}

WebDriver::~WebDriver() {
    // The session goes first, while the driver is still there to close the browser; then the
    // driver is stopped and reaped.
    if (!mstr_Session.empty()) call("DELETE", "/session/" + mstr_Session);
    if (mn_Driver > 0) {
        kill(mn_Driver, SIGTERM);
        int status = 0;
        waitpid(mn_Driver, &status, 0);
    }
}

// "/url" becomes "/session/ID/url", while "/session" and paths below it are sent as they are. A
// WebDriver error also comes as a "value", an object with the error's details, so callers must
// check the type they get and not just for null.
nlohmann::json WebDriver::call(const std::string& method, const std::string& path, const nlohmann::json& body) {
    if (!mp_Client) return nullptr;
    const std::string full = path.rfind("/session/", 0) == 0 || path == "/session" ? path : "/session/" + mstr_Session + path;
    // A POST without a body sends {}, since WebDriver expects a JSON object even for commands
    // without parameters.
    httplib::Result res = method == "GET"      ? mp_Client->Get(full)
                          : method == "DELETE" ? mp_Client->Delete(full)
                                               : mp_Client->Post(full, (body.is_null() ? nlohmann::json::object() : body).dump(), "application/json");
    if (!res) return nullptr;
    const nlohmann::json answer = nlohmann::json::parse(res->body, nullptr, false);
    if (!answer.is_object() || !answer.contains("value")) return nullptr;
    // A new session answers its id beside the capabilities; everything else answers a value.
    return answer["value"];
}

void WebDriver::go(const std::string& url) { call("POST", "/url", {{"url", url}}); }

std::string WebDriver::url() {
    const auto v = call("GET", "/url");
    return v.is_string() ? v.get<std::string>() : "";
}

std::string WebDriver::find(const std::string& css) {
    const auto v = call("POST", "/element", {{"using", "css selector"}, {"value", css}});
    // No match gives an error object without the element key, hence an empty id.
    return v.is_object() && v.contains(kElement) ? v[kElement].get<std::string>() : "";
}

void WebDriver::type(const std::string& element, const std::string& text) {
    call("POST", "/element/" + element + "/value", {{"text", text}});
}

void WebDriver::click(const std::string& element) { call("POST", "/element/" + element + "/click"); }

std::string WebDriver::text(const std::string& element) {
    const auto v = call("GET", "/element/" + element + "/text");
    return v.is_string() ? v.get<std::string>() : "";
}

std::string WebDriver::pageText() {
    const auto v = run("return document.body ? document.body.innerText : '';");
    return v.is_string() ? v.get<std::string>() : "";
}

// The script's `return` value comes back as JSON, and `args` reach it as `arguments`.
nlohmann::json WebDriver::run(const std::string& script, const nlohmann::json& args) {
    return call("POST", "/execute/sync", {{"script", script}, {"args", args}});
}

std::string WebDriver::openAlert() {
    // With no alert open the driver answers an error object, which gives an empty string here.
    const auto v = call("GET", "/alert/text");
    return v.is_string() ? v.get<std::string>() : "";
}

void WebDriver::acceptAlert() { call("POST", "/alert/accept"); }

bool WebDriver::screenshot(const std::string& path) {
    const auto v = call("GET", "/screenshot");
    if (!v.is_string()) return false;
    std::ofstream(path, std::ios::binary) << decodeBase64(v.get<std::string>());
    return true;
}

void WebDriver::fill(const std::string& css, const std::string& text) {
    const std::string element = find(css);
    // Typing adds to what a field already holds, so it is emptied first.
    call("POST", "/element/" + element + "/clear");
    type(element, text);
}

// The mark sits on the document's root element and so disappears with the document when another
// page is loaded.
void WebDriver::markPage() { run("document.documentElement.dataset.left = '1';"); }

bool WebDriver::waitNewPage() {
    for (int i = 0; i < 200; ++i) {
        // The old page fails this by its mark and a half-loaded one by its readyState. An error
        // during the change of page is not equal to true either, so it just leads to another try,
        // 200 in all with 25 ms between them.
        if (run("return document.readyState === 'complete' && document.documentElement.dataset.left !== '1';") == true) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

bool WebDriver::follow(const std::string& element) {
    // Marking must come before the click: afterwards it could hit the new page, and waitNewPage()
    // would then wait in vain.
    markPage();
    click(element);
    return waitNewPage();
}
