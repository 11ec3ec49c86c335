#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A karbel-server process on a free loopback port, started with a clock file that the test steps
// and any further options. Its stderr goes to `stderrPath` when one is given (else it is dropped).
class ServerProcess {
public:
    ServerProcess(std::string dbUrl, std::string clockFile, std::vector<std::string> options = {}, std::string stderrPath = {});
    ~ServerProcess();

    bool running() const { return mn_Port > 0; }
    int port() const { return mn_Port; }
    // The operator console's port, when it was started with "--admin"; else 0.
    int adminPort() const { return mn_AdminPort; }
    // Sends `signal` and waits for the process to end: its exit code, or 128 + the signal that ended it.
    int kill(int signal);
    void signal(int signal);  // without waiting
    int wait();               // its end, as kill() gives it
    void start();

    // POSTs a wrapped JSON request to a page path ("/qar/v4/login.php") and unwraps the answer.
    // A transport failure or a body that does not unwrap gives a JSON null.
    nlohmann::json post(const std::string& path, const nlohmann::json& request) const;
    // POSTs a raw form field value (for malformed bodies); returns the HTTP status and the unwrapped answer.
    std::pair<int, nlohmann::json> postRaw(const std::string& path, const std::string& field) const;
    // GETs a path with a query and parses the plain JSON answer.
    nlohmann::json get(const std::string& pathAndQuery) const;

private:
    std::string mstr_DbUrl, mstr_ClockFile;
    std::vector<std::string> mlst_Options;
    std::string mstr_StderrPath;
    pid_t mn_Pid = -1;
    int mn_AdminPort = 0;
    std::atomic<int> mn_Port{0};  // read by load threads while a test kills the process
};

// POSTs a wrapped JSON request to a page path on a loopback port and unwraps the answer; a JSON
// null for a transport failure, an HTTP error or a body that does not unwrap.
nlohmann::json postWrapped(int port, const std::string& path, const nlohmann::json& request);

// Runs "karbel-server ARGS --db URL" to its end; returns the exit code and fills `out` with its
// stdout and `err` with its stderr.
int runServerTool(const std::vector<std::string>& args, const std::string& dbUrl, std::string* out = nullptr,
                  const std::string& clockFile = "", std::string* err = nullptr);

// A port on 127.0.0.1 that nothing listened on a moment ago.
int freeLoopbackPort();
