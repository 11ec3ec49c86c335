/*
 * Turns the words of the command line into a running game server or one operator action on its
 * database. The words are first sorted into a command, its arguments and its flags; help and the
 * admin token are answered at once, while the other commands go on to open the database and bring
 * its schema up to date. Serving then binds the players' address and, if asked, the operator
 * console on a thread of its own, and blocks until a stop signal ends both. Operator commands run
 * in one transaction, with separate paths for changes and for reads. The exit code is 0 for
 * success, 1 for a failure or a refused change and 2 for words or option values that are wrong.
 */
#include "server/ServerCommand.h"

#include <algorithm>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "shared/Resources.h"
#include "server/GameServer.h"
#include "server/GeneratedBases.h"
#include "server/OperatorActions.h"
#include "server/admin/AdminServer.h"
#include "server/admin/AdminToken.h"
#include "server/Schema.h"
#include "server/Settings.h"
#include "server/StopSignals.h"

namespace server {
namespace {

// Printed with fputs, not as a format string, and followed directly by the list of settings, which
// is why the text ends with a colon and a line break. The defaults are written out by hand: a
// changed default in serve(), such as the 256 * 1024 bytes given here as 262144, must be changed
// here too.
constexpr const char* kHelp = R"(karbel-server: the game server, the coupon service and the cross-promotion service.

Usage:
  karbel-server [serve] [options]                  serve "/qar/v4/", "/coupon/v2/" and "/promo/"
  karbel-server coupon-add CODE REWARD [--days N | --expires UNIXTIME] [--max-uses N] [options]
  karbel-server promo-list [options]
  karbel-server promo-add PACKAGE NAME ICON [--featured 0|1|2] [--position N] [options]
  karbel-server promo-remove PACKAGE [options]
  karbel-server bar SEQ | unbar SEQ [options]      refuse or admit an account on every page
  karbel-server min-version VERSION [options]      clients older than VERSION must update ("" = any)
  karbel-server setting [NAME [VALUE]] [options]   list the operator settings, or read or write one
  karbel-server history SEQ [options]              the account's save pushes, newest last
  karbel-server rollback SEQ HISTORY_ID [options]  put the account's save back to that history row
  karbel-server admin-token                        print the operator console's token (made at first use,
                                                   kept in <data folder>/admin-token, readable by its owner only)
  karbel-server seed-bases N [options]             add N generated bases that intrude into battles
                                                   (a new database starts with 48)

Options:
  --db URL             sqlite:PATH, sqlite::memory: or postgresql://USER@HOST:PORT/DB (libpq URI;
                       give a password through PGPASSWORD or ~/.pgpass, not in the URL);
                       default sqlite:<data folder>/karbel-server.db, the data folder being
                       $KARBEL_HOME, else $XDG_DATA_HOME/karbel, else ~/.local/share/karbel
  --listen HOST:PORT   address to serve on (default 127.0.0.1:8080; port 0 picks a free one and
                       prints "listening on HOST:PORT")
  --admin HOST:PORT    also serve the operator console and /metrics on this address (never the
                       players' one; keep it on loopback or a private network)
  --threads N          requests in the database at once (default 64 on SQLite, whose writers share
                       commits; on PostgreSQL, one connection each, this process's share of the
                       32 that the database serves best, within 3/4 of its max_connections)
  --processes N        server processes that share the PostgreSQL database (default 1): each
                       takes 1/N of it for its --threads default
  --io-threads N       threads that read and write every connection (default 2)
  --idle-timeout S     seconds a connection may wait before its next request starts (default 30)
  --header-timeout S   seconds from a request's first byte to the end of its header (default 10)
  --body-timeout S     seconds to read a request's body, and to write its answer (default 30)
  --trusted-proxy A,B  load balancers whose X-Real-IP header gives the player's address
  --max-connections N  open connections at most (default 20000, and below the descriptor limit);
                       near it the idle ones are closed first
  --max-connections-per-address N
                       open connections of one player address (default 256; behind a trusted
                       proxy, of one X-Real-IP); its idle ones are closed first
  --stop-timeout S     on SIGTERM or SIGINT the server stops accepting and answers the requests
                       under way for at most S seconds (default 10), then exits; a second signal
                       ends it at once
  --quiet              no line per request on stderr
  --log-format F       text (default) or json: one JSON object per request line
  --max-body BYTES     largest wrapped request accepted (default 262144)
  --time-zone +HH:MM   zone of the server's day number (default +09:00)
  --sqlite-sync MODE   full (default): a save is on the disk before it is answered; normal: it
                       survives a crash of the server but not of the machine, for a faster disk rate;
                       should a sync of the log fail, the server ends at once with exit code 74 and
                       recovers the database when it is started again
  --assets DIR         game asset folder whose shop tables (Datas/qark_shop, Datas/qark_shopios) say
                       which daily package is sold and whose planet table (Datas/qark_stars) holds
                       the planet's stages (default $KARBEL_ASSETS, else the build's asset folder);
                       without them every daily-package purchase and planet development is refused
  --test-clock FILE    tests only: the server's time is the integer in FILE, read at every request
  --help               this text

A coupon REWARD is a grant string such as "CASH|100|GOLD|5000"; a coupon code is 1 to 16 letters,
digits or "-" and is matched without regard to case. Settings (with defaults):
)";

// The command line after parse(). Flags are keyed by their long name with the dashes, those
// without a value hold an empty string, and a flag given twice keeps its last value.
struct Options {
    std::string command = "serve";
    std::vector<std::string> args;
    std::map<std::string, std::string> flags;
};

// Accepts the text only when strtoll consumed all of it: "12x" stops at the x and fails. errno is
// cleared first because strtoll sets it on overflow but does not reset it. `out` is written even
// on failure, so callers must look at the result before using it.
bool toInt(const std::string& s, int64_t& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno == 0;
}

// Where the default database and the operator's token live.
std::filesystem::path dataFolder() {
    namespace fs = std::filesystem;
    // The first variable that is set and not empty wins. KARBEL_HOME is taken as the folder
    // itself, while the other two get a karbel folder beneath them; with none set it is the
    // current folder.
    fs::path dir;
    if (const char* home = std::getenv("KARBEL_HOME"); home && *home) dir = home;
    else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) dir = fs::path(data) / "karbel";
    else if (const char* user = std::getenv("HOME"); user && *user) dir = fs::path(user) / ".local/share/karbel";
    else dir = ".";
    // The error_code overload keeps a failure from throwing. The result is not looked at, so a
    // folder that cannot be made shows up only when something opens a file in it.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

// Creates the data folder as a side effect, so it is called only when no --db was given.
std::string defaultDatabase() { return "sqlite:" + (dataFolder() / "karbel-server.db").string(); }

// "HOST:PORT" (an IPv6 host in brackets) with a port from 0 to 65535.
bool hostPort(const std::string& text, std::string& host, int64_t& port) {
    // The last colon splits host from port, because an IPv6 host has colons of its own:
    // "[::1]:8080" gives "[::1]" and 8080, and the brackets come off below. A missing port fails
    // in toInt, and ":8080" fails at the end for its empty host.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || !toInt(text.substr(colon + 1), port) || port < 0 || port > 65535) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return !host.empty();
}

// Sorts the words without judging them: options may stand before or after the command, and one
// that the command has no use for is accepted and ignored. False once the reason has been printed.
bool parse(int argc, char** argv, Options& o) {
    // The options that take a value. A new one must be added here as well as where it is read, or
    // it is refused as unknown.
    static const std::vector<std::string> valued = {"--db", "--listen", "--threads", "--max-body", "--time-zone", "--test-clock", "--assets",
                                                    "--days", "--expires", "--max-uses", "--featured", "--position", "--sqlite-sync",
                                                    "--io-threads", "--log-format", "--idle-timeout", "--header-timeout",
                                                    "--body-timeout", "--trusted-proxy", "--max-connections",
                                                    "--max-connections-per-address", "--stop-timeout", "--admin", "--processes"};
    bool first = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h" || a == "--quiet") {
            o.flags[a == "-h" ? "--help" : a] = "";
        } else if (a.rfind("--", 0) == 0) {
            // An option that is the last word has no value to take and is refused here, before
            // argv is read past its end.
            if (std::find(valued.begin(), valued.end(), a) == valued.end() || i + 1 >= argc) {
                std::fprintf(stderr, "unknown option or missing value: %s (see --help)\n", a.c_str());
                return false;
            }
            // The next word is the value whatever it looks like, so one starting with a dash, such
            // as the zone "-03:30", needs no special form. The increment keeps it from being read
            // again as a word of its own.
            o.flags[a] = argv[++i];
        } else if (first) {
            o.command = a;
            first = false;
        } else {
            o.args.push_back(a);
        }
        if (a.rfind("--", 0) != 0) first = false;
    }
    return true;
}

// "+HH:MM" or "+H": a sign, then digits only; a stray sign or trailing text would move the day unseen.
bool zoneOffset(const std::string& text, int64_t& seconds) {
    // Static, so the expression is compiled once. The whole text must match, with the minutes
    // either absent or exactly two digits.
    static const std::regex form(R"(([+-])(\d{1,2})(?::(\d{2}))?)");
    std::smatch parts;
    if (!std::regex_match(text, parts, form)) return false;
    const int h = std::stoi(parts[2].str()), m = parts[3].matched ? std::stoi(parts[3].str()) : 0;
    if (h > 14 || m > 59) return false;
    // The sign applies to hours and minutes together: "-03:30" is -(10800 + 1800) = -12600
    // seconds, and "+09:00" is 32400.
    seconds = (parts[1].str() == "-" ? -1 : 1) * (h * 3600 + m * 60);
    return true;
}

// Checks its option values before it binds an address. From there on a failure is about the system
// rather than the words, and gives 1 instead of 2.
int serve(Database& db, const Options& o, StopSignals& signals) {
    std::string listen = o.flags.count("--listen") ? o.flags.at("--listen") : "127.0.0.1:8080";
    std::string host, adminHost;
    // Values for absent options. Zero threads means that --threads was not given, which no
    // accepted value can be confused with, as those start at 1.
    int64_t port = 0, adminPort = 0, threads = 0, ioThreads = 2, maxBody = 256 * 1024, zone = 9 * 3600;
    if (!hostPort(listen, host, port)) {
        std::fprintf(stderr, "--listen wants HOST:PORT, got %s\n", listen.c_str());
        return 2;
    }
    const bool admin = o.flags.count("--admin") != 0;
    if (admin && !hostPort(o.flags.at("--admin"), adminHost, adminPort)) {
        std::fprintf(stderr, "--admin wants HOST:PORT such as 127.0.0.1:8081, got %s\n", o.flags.at("--admin").c_str());
        return 2;
    }
    // Each clause tests for the flag first, then its form, then its range, so an absent flag skips
    // the rest and its default stays in place.
    if ((o.flags.count("--threads") && (!toInt(o.flags.at("--threads"), threads) || threads < 1 || threads > 1024)) ||
        (o.flags.count("--io-threads") && (!toInt(o.flags.at("--io-threads"), ioThreads) || ioThreads < 1 || ioThreads > 64)) ||
        (o.flags.count("--max-body") && (!toInt(o.flags.at("--max-body"), maxBody) || maxBody < 1024)) ||
        (o.flags.count("--time-zone") && !zoneOffset(o.flags.at("--time-zone"), zone))) {
        std::fprintf(stderr, "bad --threads, --io-threads, --max-body or --time-zone value (see --help)\n");
        return 2;
    }
    const std::string logFormat = o.flags.count("--log-format") ? o.flags.at("--log-format") : "text";
    if (logFormat != "text" && logFormat != "json") {
        std::fprintf(stderr, "--log-format is text or json\n");
        return 2;
    }
    ServerLimits limits;
    limits.mn_Threads = static_cast<size_t>(threads);
    limits.mn_IoThreads = static_cast<size_t>(ioThreads);
    if (o.flags.count("--trusted-proxy")) {
        std::string list = o.flags.at("--trusted-proxy");
        // Splits at the commas and drops empty pieces. "A,,B" yields A from 0, nothing at 2, then
        // B from 3, where the missing comma is taken as the end, 4; the next start, 5, is past the
        // size and ends the loop. Spaces are not trimmed.
        for (size_t at = 0; at <= list.size();) {
            const size_t comma = std::min(list.find(',', at), list.size());
            if (comma > at) limits.mlst_TrustedProxies.push_back(list.substr(at, comma - at));
            at = comma + 1;
        }
    }
    // Each flag is paired with the field it fills, so both share one check and one message. An
    // absent flag leaves the default of ServerLimits.
    for (auto [flag, count] : {std::pair{"--max-connections", &limits.mn_MaxConnections},
                               std::pair{"--max-connections-per-address", &limits.mn_MaxPerAddress}}) {
        int64_t n = 0;
        if (!o.flags.count(flag)) continue;
        if (!toInt(o.flags.at(flag), n) || n < 1 || n > 1000000) {
            std::fprintf(stderr, "%s wants a count from 1 to 1000000\n", flag);
            return 2;
        }
        *count = static_cast<size_t>(n);
    }
    std::chrono::milliseconds stopTimeout{10000};
    // The value is read in whole seconds and stored in milliseconds: 5 becomes 5000. The stop
    // timeout sits outside the limits because it is handed to shutdown() when the signal comes.
    for (auto [flag, limit] : {std::pair{"--idle-timeout", &limits.m_IdleTimeout}, std::pair{"--header-timeout", &limits.m_HeaderTimeout},
                               std::pair{"--body-timeout", &limits.m_BodyTimeout}, std::pair{"--stop-timeout", &stopTimeout}}) {
        int64_t seconds = 0;
        if (!o.flags.count(flag)) continue;
        if (!toInt(o.flags.at(flag), seconds) || seconds < 1 || seconds > 3600) {
            std::fprintf(stderr, "%s wants whole seconds from 1 to 3600\n", flag);
            return 2;
        }
        *limit = std::chrono::seconds(seconds);
    }
    limits.mn_MaxBody = static_cast<size_t>(maxBody);
    // --quiet wins over --log-format, though a wrong format has already been refused above.
    limits.m_Log = o.flags.count("--quiet") ? RequestLog::OFF : logFormat == "json" ? RequestLog::JSON : RequestLog::TEXT;
    // Every connection, slow ones included, holds a descriptor: allow as many as the system lets us.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without special rights. If either call
    // fails the server still starts, with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // An absent --test-clock gives an empty file name, which stands for the real time. The tables
    // are loaded here, after runServerCommand has applied --assets.
    GameServer server(db, ServerClock(zone, o.flags.count("--test-clock") ? o.flags.at("--test-clock") : ""),
                      GameTables::load(), limits);
    // The port actually bound, which differs from the one asked for when that was 0. It is
    // negative on failure.
    const int bound = server.bind(host, static_cast<int>(port));
    if (bound < 0) {
        std::fprintf(stderr, "cannot listen on %s\n", listen.c_str());
        return 1;
    }
    // Declared after the server it is built from, so it is destroyed before it on every way out.
    std::unique_ptr<admin::AdminServer> console;
    if (admin) {
        std::string error;
        // Without a token there is no sign-in, so the whole start is given up rather than serving
        // players with the console left out.
        const auto token = admin::operatorToken(dataFolder(), error);
        if (!token) {
            std::fprintf(stderr, "no operator console: %s\n", error.c_str());
            return 1;
        }
        // Gets the same zone and clock file as the game server, so both agree on the time and on
        // the day number.
        console = std::make_unique<admin::AdminServer>(db, server, ServerClock(zone, o.flags.count("--test-clock") ? o.flags.at("--test-clock") : ""), *token);
        // From here on adminPort holds the bound port instead of the requested one, which matters
        // for port 0 and for the address printed below.
        adminPort = console->bind(adminHost, static_cast<int>(adminPort));
        // The console must not share the players' address, so the same host text with the same
        // bound port is refused as well as a failed bind.
        if (adminPort < 0 || (adminPort == bound && adminHost == host)) {
            std::fprintf(stderr, "cannot serve the operator console on %s\n", o.flags.at("--admin").c_str());
            return 1;
        }
    }
    std::printf("listening on %s:%d\n", host.c_str(), bound);
    if (console) std::printf("operator console on http://%s:%lld/ (sign in with 'karbel-server admin-token')\n", adminHost.c_str(), static_cast<long long>(adminPort));
    // Output to a pipe or a file is buffered in blocks, so without the flush a script waiting for
    // the port would not see these lines while the server runs.
    std::fflush(stdout);
    // The console stops with the game server: after the requests under way are answered.
    std::thread consoleThread;
    // server.serve() below blocks this thread, so the console needs its own.
    if (console) consoleThread = std::thread([&] { console->serve(); });
    // Set before serving starts, so that a stop signal has something to call. The callback refers
    // to the local server and is cleared again as soon as serve() returns, before that object goes
    // away.
    signals.onStop([&server, stopTimeout] { server.shutdown(stopTimeout); });
    const bool ok = server.serve();
    signals.onStop(nullptr);
    if (console) {
        // stop() comes first so that the thread's serve() can return and the join can end. The
        // join itself is required: destroying a joinable std::thread ends the process.
        console->stop();
        consoleThread.join();
    }
    return ok ? 0 : 1;
}

// Runs one operator change in a transaction and prints its line: what it did on stdout, or why
// not on stderr with exit code 1.
int change(Database& db, const std::function<OperatorChange(OperatorContext&)>& body, int64_t now) {
    std::string error;
    OperatorChange outcome;
    const char* user = std::getenv("USER");
    const bool committed = db.transact(TxMode::WRITE, [&](DbTx& tx) {
        // Names who makes the change, for example "command line ?" when USER is unset or empty.
        OperatorContext op{tx, std::string("command line ") + (user && *user ? user : "?"), now};
        outcome = body(op);
        // A refused change leaves nothing behind, also of what it read on the way.
        if (!outcome.done) throw DbError(outcome.message);
    }, error);
    // Tested before `committed`, because a refusal also fails the transaction through the throw
    // above, and the user should read the action's own reason instead of "database error". If the
    // database fails inside the body, no outcome was assigned and its message is empty; if the
    // commit fails, the outcome is done. Both fall through to the next check.
    if (!outcome.message.empty() && !outcome.done) {
        std::fprintf(stderr, "%s\n", outcome.message.c_str());
        return 1;
    }
    if (!committed) {
        std::fprintf(stderr, "database error: %s; nothing changed\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", outcome.message.c_str());
    return 0;
}

// Runs a read in one transaction; false (with the error printed) when the database failed.
bool query(Database& db, const std::function<void(DbTx&)>& body) {
    std::string error;
    // The body prints while it reads, so rows may already be on stdout when a later statement
    // fails.
    if (db.transact(TxMode::READ, body, error)) return true;
    std::fprintf(stderr, "database error: %s\n", error.c_str());
    return false;
}

int operatorCommand(Database& db, const Options& o) {
    const auto& a = o.args;
    // Each names what is wrong with the command's words; false after printing it.
    auto want = [&](size_t n, const char* names) {
        // The count must match exactly; an empty word given in quotes counts as one.
        if (a.size() == n) return true;
        std::fprintf(stderr, "%s takes %zu argument(s): %s; see --help\n", o.command.c_str(), n, names);
        return false;
    };
    // Refuses negative numbers as well as text that is no number. Upper limits are not checked
    // here.
    auto number = [&](const char* name, const std::string& text, const char* meaning, int64_t& out) {
        if (toInt(text, out) && out >= 0) return true;
        std::fprintf(stderr, "%s should be %s (a whole number of 0 or more), got \"%s\"\n", name, meaning, text.c_str());
        return false;
    };
    auto flagNumber = [&](const char* name, const char* meaning, int64_t& out) {
        // Set first, so an absent flag reads as 0.
        out = 0;
        return !o.flags.count(name) || number(name, o.flags.at(name), meaning, out);
    };
    // Only the time in seconds is wanted, not the day number, so the zone can be 0.
    const int64_t now = ServerClock(0, o.flags.count("--test-clock") ? o.flags.at("--test-clock") : "").now();
    using namespace OperatorActions;

    if (o.command == "coupon-add") {
        int64_t days = 0, expires = 0, maxUses = 0;
        if (!want(2, "CODE REWARD") || !flagNumber("--days", "a count of days", days) ||
            !flagNumber("--expires", "a time in seconds since 1970", expires) || !flagNumber("--max-uses", "a count of uses", maxUses))
            return 2;
        // --days wins over --expires when both are given. At time 1000000, 7 days give 1000000 +
        // 604800 = 1604800. With neither flag, 0 is passed on.
        if (days > 0) expires = now + days * 86400;
        return change(db, [&](OperatorContext& op) { return addCoupon(op, a[0], a[1], expires, maxUses); }, now);
    }
    if (o.command == "promo-add") {
        int64_t featured = 0, position = 0;
        if (!want(3, "PACKAGE NAME ICON") || !flagNumber("--featured", "0, 1 or 2", featured) ||
            !flagNumber("--position", "a place in the list", position))
            return 2;
        return change(db, [&](OperatorContext& op) { return addPromo(op, a[0], a[1], a[2], featured, position); }, now);
    }
    if (o.command == "promo-remove") {
        if (!want(1, "PACKAGE")) return 2;
        return change(db, [&](OperatorContext& op) { return removePromo(op, a[0]); }, now);
    }
    if (o.command == "promo-list") {
        size_t listed = 0;
        if (!query(db, [&](DbTx& tx) {
                // Games that share a position, such as the default 0, are listed by package, so
                // the order is the same from run to run.
                const auto rows = tx.exec("SELECT package, name, icon, featured, position FROM promo_games ORDER BY position, package").rows;
                listed = rows.size();
                for (const DbRow& r : rows)
                    std::printf("%s\t%s\t%s\tfeatured=%lld\tposition=%lld\n", r.getText(0).c_str(), r.getText(1).c_str(),
                                r.getText(2).c_str(), static_cast<long long>(r.getInt(3)), static_cast<long long>(r.getInt(4)));
            }))
            return 1;
        if (listed == 0) std::printf("no promoted games\n");
        return 0;
    }
    if (o.command == "bar" || o.command == "unbar") {
        int64_t seq = 0;
        if (!want(1, "SEQ") || !number("SEQ", a[0], "an account number", seq)) return 2;
        const bool bar = o.command == "bar";
        return change(db, [&](OperatorContext& op) { return setBarred(op, seq, bar); }, now);
    }
    // A shorter way to write the one setting. An empty VERSION is still one argument, which is how
    // the limit is lifted.
    if (o.command == "min-version") {
        if (!want(1, "VERSION")) return 2;
        return change(db, [&](OperatorContext& op) { return setSetting(op, std::string(Settings::MIN_VERSION), a[0]); }, now);
    }
    if (o.command == "setting") {
        // The name is checked before a transaction is opened, for reading and for writing alike.
        if (a.size() > 2 || (!a.empty() && !Settings::known(a[0]))) {
            // The string built for the second message is a temporary; it lives until the fprintf
            // call is over, so its c_str() may be passed.
            std::fprintf(stderr, "%s; run 'karbel-server setting' for the list\n",
                         a.size() > 2 ? "setting takes at most NAME and VALUE" : ("unknown setting \"" + a[0] + "\"").c_str());
            return 2;
        }
        // The number of words chooses the action: two write, even if the value is empty, one
        // prints the bare value, and none lists each setting as NAME=value.
        if (a.size() == 2) return change(db, [&](OperatorContext& op) { return setSetting(op, a[0], a[1]); }, now);
        return query(db, [&](DbTx& tx) {
                   if (a.size() == 1) std::printf("%s\n", Settings::get(tx, a[0]).c_str());
                   else
                       for (const std::string_view name : Settings::names())
                           std::printf("%s=%s\n", std::string(name).c_str(), Settings::get(tx, name).c_str());
               }) ? 0 : 1;
    }
    if (o.command == "history") {
        int64_t seq = 0;
        if (!want(1, "SEQ") || !number("SEQ", a[0], "an account number", seq)) return 2;
        // Asked separately because an unknown account and one without pushes both give no history
        // rows. The first is an error with exit code 1, the second is not.
        bool known = false;
        size_t rows = 0;
        if (!query(db, [&](DbTx& tx) {
                known = !tx.exec("SELECT 1 FROM accounts WHERE seq = ?", {seq}).empty();
                // The id goes out as the first column, and it is the HISTORY_ID that rollback
                // takes.
                const auto history = tx.exec("SELECT id, at, kind, save_cnt, log FROM save_history WHERE seq = ? ORDER BY id", {seq}).rows;
                rows = history.size();
                for (const DbRow& r : history)
                    std::printf("%lld\tat=%lld\t%s\tSAVECNT=%lld\t%s\n", static_cast<long long>(r.getInt(0)),
                                static_cast<long long>(r.getInt(1)), r.getText(2).c_str(), static_cast<long long>(r.getInt(3)),
                                r.getText(4).c_str());
            }))
            return 1;
        if (!known) {
            std::fprintf(stderr, "no account %lld\n", static_cast<long long>(seq));
            return 1;
        }
        if (rows == 0) std::printf("account %lld has no save pushes yet\n", static_cast<long long>(seq));
        return 0;
    }
    if (o.command == "rollback") {
        int64_t seq = 0, id = 0;
        if (!want(2, "SEQ HISTORY_ID") || !number("SEQ", a[0], "an account number", seq) ||
            !number("HISTORY_ID", a[1], "a row number from 'history SEQ'", id))
            return 2;
        return change(db, [&](OperatorContext& op) { return rollback(op, seq, id); }, now);
    }
    if (o.command == "seed-bases") {
        int64_t count = 0;
        if (!want(1, "N") || !number("N", a[0], "a count of bases from 1 to 100000", count)) return 2;
        return change(db, [&](OperatorContext& op) { return seedBases(op, count); }, now);
    }
    // parse() takes the first plain word as the command unchecked, so a mistyped one ends here.
    std::fprintf(stderr, "unknown command %s; see --help\n", o.command.c_str());
    return 2;
}

}  // namespace

// The order of the steps matters: what needs no database comes first, then the signals, the
// database options and the asset folder, and only then is the database opened.
int runServerCommand(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    // Wins over whatever command was given, provided the rest of the line could be parsed.
    if (o.flags.count("--help")) {
        std::fputs(kHelp, stdout);
        // The names and defaults come from Settings itself, so this part of the help follows the
        // code.
        for (const std::string_view name : Settings::names())
            std::printf("  %s = \"%s\"\n", std::string(name).c_str(), Settings::defaultOf(name).c_str());
        return 0;
    }
    if (o.command == "admin-token") {
        std::string error;
        const auto token = admin::operatorToken(dataFolder(), error);
        if (!token) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // The token alone goes to stdout and errors go to stderr, so a script can capture the
        // output as it is.
        std::printf("%s\n", token->c_str());
        return 0;
    }
    // Before any thread starts (the database's own included), and kept until the database is closed.
    std::optional<StopSignals> signals;
    // Operator commands leave the signals at their usual effect, so Ctrl+C simply ends them.
    if (o.command == "serve") signals.emplace();
    const std::string url = o.flags.count("--db") ? o.flags.at("--db") : defaultDatabase();
    DbOptions options;
    if (o.flags.count("--sqlite-sync")) {
        const std::string mode = o.flags.at("--sqlite-sync");
        if (mode != "full" && mode != "normal") {
            std::fprintf(stderr, "--sqlite-sync is full or normal\n");
            return 2;
        }
        options.mbln_SqliteFullSync = mode == "full";
    }
    if (o.flags.count("--processes")) {
        int64_t processes = 0;
        if (!toInt(o.flags.at("--processes"), processes) || processes < 1 || processes > 64) {
            std::fprintf(stderr, "--processes wants a count from 1 to 64\n");
            return 2;
        }
        options.mn_Processes = static_cast<size_t>(processes);
    }
    // Before the database opens: a new one is given bases built from these tables.
    if (o.flags.count("--assets")) engine::Resources::useRoot(o.flags.at("--assets"));
    std::string error;
    std::unique_ptr<Database> db = openDatabase(url, error, options);
    // A null database stops the test before migrateSchema is called; either step leaves its reason
    // in `error`. The migration runs for operator commands too, so they can count on the current
    // tables.
    if (!db || !migrateSchema(*db, error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", error.c_str());
        return 1;
    }
    if (o.command == "serve") {
        const int code = serve(*db, o, *signals);
        // serve() has returned, so the servers that used the database are gone, and `signals`
        // still exists while it closes.
        db.reset();
        return code;
    }
    return operatorCommand(*db, o);
}

}  // namespace server
