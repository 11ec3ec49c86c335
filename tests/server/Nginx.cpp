/*
 * Starts a private nginx from the repository's deployment configuration. The constructor swaps the
 * ports and temporary paths in the text, writes the result to the given folder, forks nginx and
 * polls it until it answers. If an expected piece of the configuration is not found, no process is
 * started and ready() stays false. The destructor ends the child.
 */
#include "Nginx.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Binding to port 0 lets the kernel choose an unused port, which getsockname then reads back.
int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

}  // namespace

Nginx::Nginx(const std::string& dir, const std::vector<int>& upstreams) {
    std::ifstream in(std::string(KARBEL_SOURCE_DIR) + "/deploy/nginx.conf");
    std::stringstream text;
    text << in.rdbuf();
    std::string conf = text.str();
    mn_Port = freePort();
    auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = conf.find(from);
        if (at != std::string::npos) conf.replace(at, from.size(), to);
        return at != std::string::npos;
    };
    bool ok = replace("listen 127.0.0.1:8080;", "listen 127.0.0.1:" + std::to_string(mn_Port) + ";");
    // Deployed ports 8081 to 8083 stand for upstreams 0 to 2. With two upstreams given, the line
    // for 8083 is erased. Putting "&& ok" last still runs each replacement and keeps an earlier
    // miss.
    for (size_t i = 0; i < 3; ++i) {
        const std::string deployed = "127.0.0.1:" + std::to_string(8081 + i);
        if (i < upstreams.size()) {
            ok = replace(deployed, "127.0.0.1:" + std::to_string(upstreams[i])) && ok;
            continue;
        }
        // A smaller layout: the deployed process's line goes.
        const size_t at = conf.find("server " + deployed);
        ok = at != std::string::npos && ok;
        if (at != std::string::npos) conf.erase(at, conf.find('\n', at) - at);
    }
    // Its files under the folder given rather than the system's.
    ok = replace("http {", "http {\n    client_body_temp_path " + dir + "/body;\n    proxy_temp_path " + dir + "/proxy;\n    fastcgi_temp_path " +
                               dir + "/fastcgi;\n    uwsgi_temp_path " + dir + "/uwsgi;\n    scgi_temp_path " + dir + "/scgi;") && ok;
    if (!ok) return;
    std::ofstream(dir + "/nginx.conf") << conf;
    mn_Pid = fork();
    if (mn_Pid == 0) {
        // "daemon off" keeps nginx in the forked process, so mn_Pid is the process the destructor
        // must signal and wait for.
        const std::string globals = "daemon off; pid " + dir + "/nginx.pid; error_log " + dir + "/nginx.log;";
        execl(binary().c_str(), "nginx", "-p", dir.c_str(), "-c", (dir + "/nginx.conf").c_str(), "-e", (dir + "/nginx.log").c_str(),
              "-g", globals.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers copied from
        // the test program.
        _exit(127);
    }
    // Ready once it accepts a connection.
    for (int i = 0; i < 100 && !mbln_Ready; ++i) {
        httplib::Client probe("127.0.0.1", mn_Port);
        // Any HTTP response counts, even an error status. The pauses between attempts add up to at
        // most five seconds.
        mbln_Ready = static_cast<bool>(probe.Get("/nothing"));
        if (!mbln_Ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

Nginx::~Nginx() {
    // Without a child mn_Pid is -1, and kill would then signal every process it may reach.
    if (mn_Pid <= 0) return;
    ::kill(mn_Pid, SIGTERM);
    waitpid(mn_Pid, nullptr, 0);
}
