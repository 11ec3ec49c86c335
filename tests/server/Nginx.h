#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// nginx from the repository's deployment file (deploy/nginx.conf), on a free loopback port, in front
// of `upstreams` (one to three server processes), with its files under `dir`.
class Nginx {
public:
    Nginx(const std::string& dir, const std::vector<int>& upstreams);
    ~Nginx();

    static std::string binary() { return "/usr/sbin/nginx"; }
    bool ready() const { return mbln_Ready; }
    int port() const { return mn_Port; }

private:
    pid_t mn_Pid = -1;
    int mn_Port = 0;
    bool mbln_Ready = false;
};
