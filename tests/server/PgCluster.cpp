/*
 * Builds and removes the PostgreSQL cluster that tests in one program share. The constructor finds
 * the binaries, makes a folder, runs initdb and starts the server. A failed step leaves its reason
 * in mstr_Error and the cluster unavailable, so callers check available() before createDatabase().
 */
#include "PgCluster.h"

#include "ServerProcess.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// With the error code passed in, a missing folder gives an empty loop instead of an exception, and
// the result is an empty string.
std::string findBinaries() {
    std::vector<fs::path> dirs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) dirs.push_back(entry.path() / "bin");
    std::sort(dirs.rbegin(), dirs.rend());  // the newest version first
    for (const fs::path& d : dirs)
        if (fs::exists(d / "initdb") && fs::exists(d / "pg_ctl")) return d.string();
    return {};
}

// The last lines of a log, for a failure message (the folder is gone by the time anyone looks).
std::string tail(const std::string& path) {
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

}  // namespace

// Constructed once, on the first call, and destroyed at normal program exit, which stops the
// server and removes its folder.
PgCluster& PgCluster::shared() {
    static PgCluster cluster;
    return cluster;
}

bool PgCluster::run(const std::string& command) {
    return std::system((mstr_AsUser + command + " >>" + mstr_Dir + "/setup.log 2>&1").c_str()) == 0;
}

PgCluster::PgCluster() {
    mstr_Bin = findBinaries();
    if (mstr_Bin.empty()) {
        mstr_Error = "no initdb/pg_ctl under /usr/lib/postgresql (install the postgresql package)";
        return;
    }
    char pattern[] = "/tmp/karbel-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        mstr_Error = "cannot make a temporary folder";
        return;
    }
    mstr_Dir = pattern;
    // mkdtemp makes the folder accessible to its owner alone, so it must be handed to postgres
    // before that user can run initdb in it.
    if (geteuid() == 0) {
        const passwd* pg = getpwnam("postgres");
        if (!pg || chown(mstr_Dir.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
            mstr_Error = "running as root without a usable 'postgres' system user";
            return;
        }
        mstr_AsUser = "runuser -u postgres -- ";
    }
    const std::string data = mstr_Dir + "/data";
    if (!run(mstr_Bin + "/initdb -D " + data + " -U karbel -A trust -E UTF8 --locale=C --no-sync")) {
        mstr_Error = "initdb failed: " + tail(mstr_Dir + "/setup.log");
        return;
    }
    // Test programs start clusters side by side: a port taken between the pick and the start is
    // simply picked again.
    for (int attempt = 0; attempt < 5 && !mbln_Ready; ++attempt) {
        mn_Port = freeLoopbackPort();
        const std::string options = "-p " + std::to_string(mn_Port) + " -k " + mstr_Dir +
                                    " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=100 -c shared_buffers=16MB";
        // -w makes pg_ctl wait until the server accepts connections, for up to 60 seconds, so
        // success here means it can be used.
        mbln_Ready = run(mstr_Bin + "/pg_ctl -D " + data + " -l " + mstr_Dir + "/server.log -w -t 60 -o '" + options + "' start");
    }
    if (!mbln_Ready) {
        mstr_Error = "pg_ctl start failed: " + tail(mstr_Dir + "/server.log");
        return;
    }
}

PgCluster::~PgCluster() {
    if (mstr_Dir.empty()) return;
    // The server must stop before its folder is removed. An immediate stop skips the final
    // checkpoint, which is no loss for data about to be deleted.
    if (mbln_Ready) run(mstr_Bin + "/pg_ctl -D " + mstr_Dir + "/data -m immediate -w stop");
    std::error_code ec;
    fs::remove_all(mstr_Dir, ec);
}

std::string PgCluster::createDatabase() {
    const std::string base = "postgresql://karbel@127.0.0.1:" + std::to_string(mn_Port) + "/";
    // The process id and a growing counter keep names apart within the cluster, for example
    // t4242_1 and then t4242_2.
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++mn_Databases);
    PGconn* admin = PQconnectdb((base + "postgres").c_str());
    PQclear(PQexec(admin, ("CREATE DATABASE " + name).c_str()));
    PQfinish(admin);
    return base + name;
}
