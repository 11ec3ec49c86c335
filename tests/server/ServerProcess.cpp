/*
 * Starts the server binary as a child process, learns its port from what it prints first, and
 * talks to it over HTTP in wrapped JSON. spawn() does the fork and exec both for the long-lived
 * ServerProcess and for the one-shot runServerTool(). A ServerProcess holds one child at a time:
 * start() sets the pid and port, requests go to that port, and wait() reaps the child and clears
 * both. After that start() may be called again with the same database and options, as a restart
 * test does.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "shared/WireFormat.h"

namespace {

// Gives the child's pid, or -1, and in `stdoutRead` the read end of its stdout, which the caller
// closes. A failed exec does not show here: the child ends with 127 and the reader just meets end
// of file.
pid_t spawn(const std::vector<std::string>& args, int& stdoutRead, const std::string& stderrPath = {}) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        const int quiet = stderrPath.empty() ? open("/dev/null", O_WRONLY) : open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // A given path wins; without one, stderr is dropped unless KARBEL_SERVER_TEST_LOG is set,
        // and then the child keeps the test's own stderr.
        if (!stderrPath.empty() || !getenv("KARBEL_SERVER_TEST_LOG")) dup2(quiet, 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // _exit, not exit: the child is a copy of the test process and must not run its exit
        // handlers or flush its buffers a second time.
        _exit(127);
    }
    // The parent has to drop its write end, or readAll() would wait forever for an end of file
    // after the child is gone.
    close(fds[1]);
    stdoutRead = fds[0];
    return pid;
}

std::string readAll(int fd) {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
}

}  // namespace

ServerProcess::ServerProcess(std::string dbUrl, std::string clockFile, std::vector<std::string> options, std::string stderrPath)
    : mstr_DbUrl(std::move(dbUrl)), mstr_ClockFile(std::move(clockFile)), mlst_Options(std::move(options)), mstr_StderrPath(std::move(stderrPath)) {
    start();
}

ServerProcess::~ServerProcess() { kill(SIGTERM); }

// Call it when no child is held, at first or after wait(). The server picks a new port each time
// (port 0), so callers must ask port() again after a restart.
void ServerProcess::start() {
    int out = -1;
    std::vector<std::string> args = {KARBEL_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", mstr_DbUrl, "--test-clock", mstr_ClockFile};
    // A few workers are enough for a test, unless the caller sizes them or the share they come from.
    const auto given = [&](const char* flag) { return std::find(mlst_Options.begin(), mlst_Options.end(), flag) != mlst_Options.end(); };
    if (!given("--threads") && !given("--processes")) args.insert(args.end(), {"--threads", "4"});
    args.insert(args.end(), mlst_Options.begin(), mlst_Options.end());
    mn_Pid = spawn(args, out, mstr_StderrPath);
    if (mn_Pid < 0) return;
    // The first line says where it listens; it comes once the schema is in place.
    auto readLine = [out] {
        // Byte by byte, so the read stops right at the newline and a second call begins with the
        // next line. A child that died early gives an empty string.
        std::string line;
        char ch;
        while (read(out, &ch, 1) == 1 && ch != '\n') line += ch;
        return line;
    };
    const std::string line = readLine();
    // With a console, the next line names its address: "operator console on http://127.0.0.1:PORT/ …".
    const std::string console = std::find(mlst_Options.begin(), mlst_Options.end(), "--admin") != mlst_Options.end() ? readLine() : "";
    // Any further line wanted from the server has to be read before this point.
    close(out);
    const size_t colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) mn_Port = std::stoi(line.substr(colon + 1));
    const size_t at = console.find("127.0.0.1:");
    if (at != std::string::npos) mn_AdminPort = std::stoi(console.substr(at + 10));
}

int ServerProcess::kill(int signal) {
    this->signal(signal);
    return wait();
}

void ServerProcess::signal(int signal) {
    // The check matters because a pid of -1 would address every process the user may signal.
    if (mn_Pid > 0) ::kill(mn_Pid, signal);
}

int ServerProcess::wait() {
    if (mn_Pid <= 0) return -1;
    int status = 0;
    waitpid(mn_Pid, &status, 0);
    // Forgetting the pid makes a later kill(), such as the destructor's, do nothing instead of
    // reaching a process that reuses the number.
    mn_Pid = -1;
    mn_Port = 0;
    // An end by SIGINT (2) gives 130, as a shell reports it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

nlohmann::json ServerProcess::post(const std::string& path, const nlohmann::json& request) const {
    return postRaw(path, WireFormat::wrap(request.dump())).second;
}

nlohmann::json postWrapped(int port, const std::string& path, const nlohmann::json& request) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30);
    const auto res = client.Post(path, httplib::Params{{std::string(WireFormat::FORM_FIELD), WireFormat::wrap(request.dump())}});
    if (!res || res->status != 200) return nullptr;
    const auto text = WireFormat::unwrap(res->body);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nullptr;
}

std::pair<int, nlohmann::json> ServerProcess::postRaw(const std::string& path, const std::string& field) const {
    httplib::Client client("127.0.0.1", mn_Port);
    client.set_read_timeout(30);
    const auto res = client.Post(path, httplib::Params{{std::string(WireFormat::FORM_FIELD), field}});
    if (!res) return {0, nullptr};
    const auto text = WireFormat::unwrap(res->body);
    if (!text) return {res->status, nullptr};
    // Parsing without exceptions: a body that unwraps but is not JSON gives a discarded value,
    // which is neither null nor an object.
    return {res->status, nlohmann::json::parse(*text, nullptr, false)};
}

nlohmann::json ServerProcess::get(const std::string& pathAndQuery) const {
    httplib::Client client("127.0.0.1", mn_Port);
    const auto res = client.Get(pathAndQuery);
    if (!res) return nullptr;
    return nlohmann::json::parse(res->body, nullptr, false);
}

// Binds to port 0 so the kernel picks a free one, then lets it go. The port is not reserved, so
// use it soon; 0 means the bind failed.
int freeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(s);
    return port;
}

int runServerTool(const std::vector<std::string>& args, const std::string& dbUrl, std::string* out, const std::string& clockFile,
                  std::string* err) {
    std::vector<std::string> argv = {KARBEL_SERVER_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), {"--db", dbUrl});
    if (!clockFile.empty()) argv.insert(argv.end(), {"--test-clock", clockFile});
    std::string errPath;
    if (err) {
        char pattern[] = "/tmp/karbel-tool-stderr-XXXXXX";
        // mkstemp writes the final name into `pattern`. The file is closed here because spawn()
        // opens it again by name.
        const int made = mkstemp(pattern);
        if (made >= 0) close(made);
        errPath = pattern;
    }
    int fd = -1;
    const pid_t pid = spawn(argv, fd, errPath);
    if (pid < 0) return -1;
    // Read to the end before waitpid: a child that fills the pipe would block and not exit. Stderr
    // goes to a file, so one pipe is enough to drain.
    const std::string text = readAll(fd);
    close(fd);
    if (out) *out = text;
    int status = 0;
    waitpid(pid, &status, 0);
    if (err) {
        const int in = open(errPath.c_str(), O_RDONLY);
        *err = in >= 0 ? readAll(in) : "";
        if (in >= 0) close(in);
        unlink(errPath.c_str());
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
