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
#include <vector>

#include "shared/Resources.h"
#include "server/CouponPage.h"
#include "server/GameServer.h"
#include "server/GeneratedBases.h"
#include "server/RankCounts.h"
#include "server/SaveHistory.h"
#include "server/Schema.h"
#include "server/Settings.h"
#include "server/StopSignals.h"

namespace server {
namespace {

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
  karbel-server seed-bases N [options]             add N generated bases that intrude into battles
                                                   (a new database starts with 48)

Options:
  --db URL             sqlite:PATH, sqlite::memory: or postgresql://USER@HOST:PORT/DB (libpq URI;
                       give a password through PGPASSWORD or ~/.pgpass, not in the URL);
                       default sqlite:<data folder>/karbel/karbel-server.db
  --listen HOST:PORT   address to serve on (default 127.0.0.1:8080; port 0 picks a free one and
                       prints "listening on HOST:PORT")
  --threads N          requests in the database at once (default 64 on SQLite, whose writers share
                       commits; on PostgreSQL, one connection each, a quarter of max_connections)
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

struct Options {
    std::string command = "serve";
    std::vector<std::string> args;
    std::map<std::string, std::string> flags;
};

std::string defaultDatabase() {
    namespace fs = std::filesystem;
    fs::path dir;
    if (const char* home = std::getenv("KARBEL_HOME"); home && *home) dir = home;
    else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) dir = fs::path(data) / "karbel";
    else if (const char* user = std::getenv("HOME"); user && *user) dir = fs::path(user) / ".local/share/karbel";
    else dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return "sqlite:" + (dir / "karbel-server.db").string();
}

bool parse(int argc, char** argv, Options& o) {
    static const std::vector<std::string> valued = {"--db", "--listen", "--threads", "--max-body", "--time-zone", "--test-clock", "--assets",
                                                    "--days", "--expires", "--max-uses", "--featured", "--position", "--sqlite-sync",
                                                    "--io-threads", "--log-format", "--idle-timeout", "--header-timeout",
                                                    "--body-timeout", "--trusted-proxy", "--max-connections",
                                                    "--max-connections-per-address", "--stop-timeout"};
    bool first = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h" || a == "--quiet") {
            o.flags[a == "-h" ? "--help" : a] = "";
        } else if (a.rfind("--", 0) == 0) {
            if (std::find(valued.begin(), valued.end(), a) == valued.end() || i + 1 >= argc) {
                std::fprintf(stderr, "unknown option or missing value: %s (see --help)\n", a.c_str());
                return false;
            }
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

bool toInt(const std::string& s, int64_t& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno == 0;
}

// "+HH:MM" or "+H": a sign, then digits only; a stray sign or trailing text would move the day unseen.
bool zoneOffset(const std::string& text, int64_t& seconds) {
    static const std::regex form(R"(([+-])(\d{1,2})(?::(\d{2}))?)");
    std::smatch parts;
    if (!std::regex_match(text, parts, form)) return false;
    const int h = std::stoi(parts[2].str()), m = parts[3].matched ? std::stoi(parts[3].str()) : 0;
    if (h > 14 || m > 59) return false;
    seconds = (parts[1].str() == "-" ? -1 : 1) * (h * 3600 + m * 60);
    return true;
}

int serve(Database& db, const Options& o, StopSignals& signals) {
    std::string listen = o.flags.count("--listen") ? o.flags.at("--listen") : "127.0.0.1:8080";
    const size_t colon = listen.rfind(':');
    int64_t port = 0, threads = 0, ioThreads = 2, maxBody = 256 * 1024, zone = 9 * 3600;
    if (colon == std::string::npos || !toInt(listen.substr(colon + 1), port) || port < 0 || port > 65535) {
        std::fprintf(stderr, "--listen wants HOST:PORT, got %s\n", listen.c_str());
        return 2;
    }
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
    std::string host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    ServerLimits limits;
    limits.mn_Threads = static_cast<size_t>(threads);
    limits.mn_IoThreads = static_cast<size_t>(ioThreads);
    if (o.flags.count("--trusted-proxy")) {
        std::string list = o.flags.at("--trusted-proxy");
        for (size_t at = 0; at <= list.size();) {
            const size_t comma = std::min(list.find(',', at), list.size());
            if (comma > at) limits.mlst_TrustedProxies.push_back(list.substr(at, comma - at));
            at = comma + 1;
        }
    }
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
    limits.m_Log = o.flags.count("--quiet") ? RequestLog::OFF : logFormat == "json" ? RequestLog::JSON : RequestLog::TEXT;
    // Every connection, slow ones included, holds a descriptor: allow as many as the system lets us.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    GameServer server(db, ServerClock(zone, o.flags.count("--test-clock") ? o.flags.at("--test-clock") : ""),
                      GameTables::load(), limits);
    const int bound = server.bind(host, static_cast<int>(port));
    if (bound < 0) {
        std::fprintf(stderr, "cannot listen on %s\n", listen.c_str());
        return 1;
    }
    std::printf("listening on %s:%d\n", host.c_str(), bound);
    std::fflush(stdout);
    signals.onStop([&server, stopTimeout] { server.shutdown(stopTimeout); });
    const bool ok = server.serve();
    signals.onStop(nullptr);
    return ok ? 0 : 1;
}

// Runs one operator change in a transaction and reports it.
int change(Database& db, const std::function<bool(DbTx&, std::string&)>& body) {
    std::string error, refusal;
    bool done = false;
    if (!db.transact(TxMode::WRITE, [&](DbTx& tx) { done = body(tx, refusal); }, error)) {
        std::fprintf(stderr, "database error: %s\n", error.c_str());
        return 1;
    }
    if (!done) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        return 1;
    }
    return 0;
}

int operatorCommand(Database& db, const Options& o) {
    const auto& a = o.args;
    auto want = [&](size_t n) {
        if (a.size() == n) return true;
        std::fprintf(stderr, "%s takes %zu argument(s); see --help\n", o.command.c_str(), n);
        return false;
    };
    auto flagInt = [&](const char* name, int64_t fallback, int64_t& out) {
        out = fallback;
        return !o.flags.count(name) || toInt(o.flags.at(name), out);
    };
    const int64_t now = ServerClock(0, o.flags.count("--test-clock") ? o.flags.at("--test-clock") : "").now();

    if (o.command == "coupon-add") {
        if (!want(2)) return 2;
        int64_t days = 0, expires = 0, maxUses = 0;
        if (!flagInt("--days", 0, days) || !flagInt("--expires", 0, expires) || !flagInt("--max-uses", 0, maxUses) || days < 0 ||
            maxUses < 0 || !isCouponCode(a[0])) {
            std::fprintf(stderr, "bad coupon code or option value\n");
            return 2;
        }
        if (days > 0) expires = now + days * 86400;
        std::string code = a[0];
        for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return change(db, [&](DbTx& tx, std::string& refusal) {
            const DbResult r = tx.exec("INSERT INTO coupons (code, reward, expires_at, max_uses, created_at) VALUES (?, ?, ?, ?, ?) "
                                       "ON CONFLICT (code) DO NOTHING", {code, a[1], expires, maxUses, now});
            refusal = "coupon " + code + " exists already";
            return r.changes == 1;
        });
    }
    if (o.command == "promo-add") {
        if (!want(3)) return 2;
        int64_t featured = 0, position = 0;
        if (!flagInt("--featured", 0, featured) || !flagInt("--position", 0, position) || featured < 0 || featured > 2) return 2;
        return change(db, [&](DbTx& tx, std::string&) {
            tx.exec("INSERT INTO promo_games (package, name, icon, featured, position) VALUES (?, ?, ?, ?, ?) "
                    "ON CONFLICT (package) DO UPDATE SET name = excluded.name, icon = excluded.icon, "
                    "featured = excluded.featured, position = excluded.position",
                    {a[0], a[1], a[2], featured, position});
            return true;
        });
    }
    if (o.command == "promo-remove") {
        if (!want(1)) return 2;
        return change(db, [&](DbTx& tx, std::string& refusal) {
            refusal = "no promoted game " + a[0];
            return tx.exec("DELETE FROM promo_games WHERE package = ?", {a[0]}).changes == 1;
        });
    }
    if (o.command == "promo-list") {
        return change(db, [&](DbTx& tx, std::string&) {
            for (const DbRow& r : tx.exec("SELECT package, name, icon, featured, position FROM promo_games ORDER BY position, package").rows)
                std::printf("%s\t%s\t%s\tfeatured=%lld\tposition=%lld\n", r.getText(0).c_str(), r.getText(1).c_str(),
                            r.getText(2).c_str(), static_cast<long long>(r.getInt(3)), static_cast<long long>(r.getInt(4)));
            return true;
        });
    }
    if (o.command == "bar" || o.command == "unbar") {
        int64_t seq = 0;
        if (!want(1) || !toInt(a[0], seq)) return 2;
        const bool bar = o.command == "bar";
        return change(db, [&](DbTx& tx, std::string& refusal) {
            refusal = "no account " + a[0];
            const DbResult now = tx.exec(std::string("SELECT barred FROM accounts WHERE seq = ?") + tx.lockRows(), {seq});
            if (now.empty()) return false;
            // A barred account leaves the rankings and loses its session at once.
            if ((now.rows[0].getInt(0) != 0) != bar) RankCounts::moveAccount(tx, seq, !bar);
            tx.exec("UPDATE accounts SET barred = ?, login_key = 0 WHERE seq = ?", {int64_t(bar), seq});
            return true;
        });
    }
    if (o.command == "min-version") {
        if (!want(1)) return 2;
        return change(db, [&](DbTx& tx, std::string&) {
            Settings::set(tx, Settings::MIN_VERSION, a[0]);
            return true;
        });
    }
    if (o.command == "setting") {
        if (a.size() > 2 || (!a.empty() && !Settings::known(a[0]))) {
            std::fprintf(stderr, "unknown setting; run 'karbel-server setting' for the list\n");
            return 2;
        }
        return change(db, [&](DbTx& tx, std::string&) {
            if (a.size() == 2) Settings::set(tx, a[0], a[1]);
            else if (a.size() == 1) std::printf("%s\n", Settings::get(tx, a[0]).c_str());
            else
                for (const std::string_view name : Settings::names())
                    std::printf("%s=%s\n", std::string(name).c_str(), Settings::get(tx, name).c_str());
            return true;
        });
    }
    if (o.command == "history") {
        int64_t seq = 0;
        if (!want(1) || !toInt(a[0], seq)) return 2;
        return change(db, [&](DbTx& tx, std::string&) {
            for (const DbRow& r : tx.exec("SELECT id, at, kind, save_cnt, log FROM save_history WHERE seq = ? ORDER BY id", {seq}).rows)
                std::printf("%lld\tat=%lld\t%s\tSAVECNT=%lld\t%s\n", static_cast<long long>(r.getInt(0)), static_cast<long long>(r.getInt(1)),
                            r.getText(2).c_str(), static_cast<long long>(r.getInt(3)), r.getText(4).c_str());
            return true;
        });
    }
    if (o.command == "rollback") {
        int64_t seq = 0, id = 0;
        if (!want(2) || !toInt(a[0], seq) || !toInt(a[1], id)) return 2;
        return change(db, [&](DbTx& tx, std::string& refusal) { return rollbackSave(tx, seq, id, now, refusal); });
    }
    if (o.command == "seed-bases") {
        int64_t count = 0;
        if (!want(1) || !toInt(a[0], count) || count < 1 || count > 100000) {
            std::fprintf(stderr, "seed-bases takes a count from 1 to 100000\n");
            return 2;
        }
        return change(db, [&](DbTx& tx, std::string& refusal) {
            // A fresh draw each time: the bases already there give the seed.
            const int64_t before = tx.exec("SELECT COUNT(*) FROM generated_bases").rows[0].getInt(0);
            const int made = GeneratedBases::seed(tx, static_cast<int>(count), static_cast<uint32_t>(before + 1));
            refusal = "no bases made: the game's cannon tables were not found (see --assets)";
            if (made > 0) std::printf("made %d generated bases\n", made);
            return made > 0;
        });
    }
    std::fprintf(stderr, "unknown command %s; see --help\n", o.command.c_str());
    return 2;
}

}  // namespace

int runServerCommand(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    if (o.flags.count("--help")) {
        std::fputs(kHelp, stdout);
        for (const std::string_view name : Settings::names())
            std::printf("  %s = \"%s\"\n", std::string(name).c_str(), Settings::defaultOf(name).c_str());
        return 0;
    }
    // Before any thread starts (the database's own included), and kept until the database is closed.
    std::optional<StopSignals> signals;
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
    // Before the database opens: a new one is given bases built from these tables.
    if (o.flags.count("--assets")) engine::Resources::useRoot(o.flags.at("--assets"));
    std::string error;
    std::unique_ptr<Database> db = openDatabase(url, error, options);
    if (!db || !migrateSchema(*db, error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", error.c_str());
        return 1;
    }
    if (o.command == "serve") {
        const int code = serve(*db, o, *signals);
        db.reset();
        return code;
    }
    return operatorCommand(*db, o);
}

}  // namespace server
