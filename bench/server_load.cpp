// The game server under load on loopback, in one run: a bare "hello" endpoint of the same HTTP
// layer, logins and save pushes, each from 1, 8 and 64 keep-alive clients, while 1,000 slow or
// idle connections are held open against each server (half of them drip one header byte every
// 3 seconds and reconnect when the server drops them, half never send anything).
//
// Each case runs its clients for KARBEL_BENCH_SECONDS (default 2; 0.2 in a smoke run) and reports requests per second,
// the 50th and 99th percentile latency over every request of every client, and for the game pages
// at 64 clients the rate as a share of the hello rate at 64 ("vs_hello"), and on SQLite the CPU
// time its one committer thread spends per request ("committer_us"), which bounds the write rate
// whatever the machine's load. The game server runs on
// a fresh SQLite file with every commit synced to the disk, and on PostgreSQL when --pg=URL (or
// KARBEL_BENCH_PG_URL) names a database, side by side in one run.
//
// With PostgreSQL, the deployed layout too: --processes=N (default 3) karbel-server processes behind
// nginx (deploy/nginx.conf) over that database, against one process of that layout (with its share
// of the database's connections) behind the same nginx, the slow connections held by nginx; the
// N-process push rate as a share of the one-process rate is "vs_one_process".
//
// An operator console runs beside each game server of this process, and its "/metrics" is scraped
// while the clients run: a case whose request count there differs from the one the clients made fails.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "Nginx.h"
#include "ServerProcess.h"
#include "shared/WireFormat.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/LocalGameServer.h"
#include "server/admin/AdminServer.h"
#include "server/admin/AdminToken.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSlowConnections = 1000;

std::string& pgUrl() {
    static std::string url = [] {
        const char* pg = std::getenv("KARBEL_BENCH_PG_URL");
        return std::string(pg ? pg : "");
    }();
    return url;
}

double& benchSeconds() {
    static double seconds = [] {
        const char* s = std::getenv("KARBEL_BENCH_SECONDS");
        const double v = s ? std::atof(s) : 2.0;
        return v > 0 ? v : 2.0;
    }();
    return seconds;
}

// Connections that hold a server's sockets without finishing a request.
class SlowClients {
public:
    explicit SlowClients(int port) : mn_Port(port), mlst_Fds(kSlowConnections, -1) {
        for (int i = 0; i < kSlowConnections; ++i) reopen(i);
        m_Thread = std::thread([this] { drip(); });
    }
    ~SlowClients() {
        mbln_Stop = true;
        m_Thread.join();
        for (int fd : mlst_Fds) close(fd);
    }

private:
    void reopen(int i) {
        if (mlst_Fds[i] >= 0) close(mlst_Fds[i]);
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(mn_Port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        mlst_Fds[i] = fd;
    }

    // Every 3 seconds one more header byte on each dripping connection; a dropped one comes back.
    void drip() {
        const std::string header = "POST /qar/v4/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        std::vector<size_t> sent(kSlowConnections, 0);
        while (!mbln_Stop) {
            for (int i = 0; i < kSlowConnections; ++i) {
                char probe;
                const ssize_t n = recv(mlst_Fds[i], &probe, 1, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINPROGRESS)) {
                    reopen(i);
                    sent[i] = 0;
                    continue;
                }
                if (i % 2 == 0) {
                    const char byte = sent[i] < header.size() ? header[sent[i]] : 'x';
                    if (send(mlst_Fds[i], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++sent[i];
                }
            }
            for (int t = 0; t < 30 && !mbln_Stop; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    int mn_Port;
    std::vector<int> mlst_Fds;
    std::atomic<bool> mbln_Stop{false};
    std::thread m_Thread;
};

// The slow connections and the clients stand for many players, though all come from loopback.
constexpr size_t kAnyPerAddress = 1000000;

server::HttpLimits helloLimits() {
    server::HttpLimits limits;
    limits.mn_MaxPerAddress = kAnyPerAddress;
    return limits;
}

struct HelloServer {
    server::HttpServer http{helloLimits(), [](server::HttpRequest&&, server::HttpReply reply) {
                                server::HttpResponse res;
                                res.body = "hello";
                                reply(std::move(res));
                            }};
    int port = http.bind("127.0.0.1", 0);
    std::thread thread{[this] { http.serve(); }};
    SlowClients slow{port};

    ~HelloServer() {
        http.stop();
        thread.join();
    }
};

// The operator console of a game server, for its "/metrics".
struct Console {
    std::string token = server::admin::randomHex(32);
    server::admin::AdminServer admin;
    int port;
    std::thread thread;

    explicit Console(server::LocalGameServer& game)
        : admin(game.database(), game.game(), server::ServerClock(), token), port(admin.bind("127.0.0.1", 0)),
          thread([this] { admin.serve(); }) {}
    ~Console() {
        admin.stop();
        thread.join();
    }

    // The requests "/metrics" counts for one page, whatever their result; -1 when it cannot be read.
    double requests(const std::string& page) const {
        httplib::Client client("127.0.0.1", port);
        const auto res = client.Get("/metrics");
        if (!res || res->status != 200) return -1;
        double total = 0;
        std::istringstream lines(res->body);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("karbel_requests_total{", 0) == 0 && line.find("page=\"" + page + "\"") != std::string::npos)
                total += std::atof(line.c_str() + line.rfind(' ') + 1);
        return total;
    }
};

struct GameBackend {
    std::string dir;
    std::unique_ptr<server::LocalGameServer> server;
    std::unique_ptr<SlowClients> slow;
    std::unique_ptr<Console> console;

    explicit GameBackend(const std::string& backend) {
        char pattern[] = "/tmp/karbel-bench-XXXXXX";
        dir = mkdtemp(pattern);
        const std::string url = backend == "postgresql" ? pgUrl() : "sqlite:" + dir + "/bench.db";
        server::ServerLimits limits;
        limits.m_Log = server::RequestLog::OFF;
        limits.mn_MaxPerAddress = kAnyPerAddress;
        server::DbOptions options;
        options.mbln_SqliteFullSync = backend != "sqlite-normal";
        std::string error;
        server = server::LocalGameServer::start(url, error, limits, options);
        if (!server) {
            std::fprintf(stderr, "bench database: %s\n", error.c_str());
            std::exit(1);
        }
        slow = std::make_unique<SlowClients>(server->port());
        console = std::make_unique<Console>(*server);
    }
    ~GameBackend() {
        console.reset();
        slow.reset();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// `processes` karbel-server processes on the PostgreSQL database behind nginx, each as one of the
// deployed layout's `layout` processes, with that share of the database.
struct Deployment {
    std::string dir;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::unique_ptr<Nginx> nginx;
    std::unique_ptr<SlowClients> slow;

    Deployment(int processes, int layout) {
        char pattern[] = "/tmp/karbel-bench-XXXXXX";
        dir = mkdtemp(pattern);
        // The workers each process chooses itself (ServerProcess otherwise gives a test's few).
        const std::string share = std::to_string(layout);
        std::vector<int> ports;
        for (int i = 0; i < processes; ++i) {
            servers.push_back(std::make_unique<ServerProcess>(pgUrl(), dir + "/no-clock",
                                                              std::vector<std::string>{"--quiet", "--trusted-proxy", "127.0.0.1", "--processes", share}));
            if (!servers.back()->running()) {
                std::fprintf(stderr, "bench: karbel-server did not start on %s\n", pgUrl().c_str());
                std::exit(1);
            }
            ports.push_back(servers.back()->port());
        }
        nginx = std::make_unique<Nginx>(dir, ports);
        if (!nginx->ready()) {
            std::fprintf(stderr, "bench: nginx did not start (%s/nginx.log)\n", dir.c_str());
            std::exit(1);
        }
        slow = std::make_unique<SlowClients>(nginx->port());
    }
    ~Deployment() {
        slow.reset();
        nginx.reset();
        servers.clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

template <class T, class... Args>
T& shared(const std::string& name, Args&&... args) {
    static std::map<std::string, std::unique_ptr<T>> made;
    auto& p = made[name];
    if (!p) p = std::make_unique<T>(std::forward<Args>(args)...);
    return *p;
}

nlohmann::json postWrapped(httplib::Client& c, const std::string& page, const nlohmann::json& req) {
    const auto res = c.Post("/qar/v4/" + page, httplib::Params{{"data", WireFormat::wrap(req.dump())}});
    if (!res) return nullptr;
    const auto text = WireFormat::unwrap(res->body);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nullptr;
}

// One client's connection and, for the game pages, its player.
struct Client {
    httplib::Client http;
    nlohmann::json info, session;

    Client(int port, const std::string& user) : http("127.0.0.1", port) {
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        http.set_read_timeout(60);
        info = {{"VER", "1.0.0"}, {"PLATFORM", "PC"}, {"DEVICE", "bench"}, {"USERID", user}, {"PUSHID", ""}, {"REGION", "Korean"}};
    }

    bool signIn(const std::string& name) {
        postWrapped(http, "login.php", info);
        nlohmann::json reg = info;
        reg.update({{"SEQ", 0}, {"LOGINKEY", 0}, {"NAME", name}});
        postWrapped(http, "nicknameregist.php", reg);
        return login();
    }
    bool login() {
        const nlohmann::json a = postWrapped(http, "login.php", info);
        session = {{"SEQ", a.value("SEQ", 0)}, {"LOGINKEY", a.value("LOGINKEY", 0)}};
        return a.value("RESULT", -1) == 0;
    }
    bool push(int64_t n) {
        nlohmann::json req = session;
        req["LOGDATA"] = "주포업그레이드:골드(1) 보석(2)";
        req["PUSHDATA"] = {{"SAVECNT", n}, {"GOLD", n * 100}, {"CASH", n}, {"CANNON_DATA", std::string(800, 'c')}, {"USER_LEVEL", n % 300}};
        return postWrapped(http, "executedata.php", req).value("RESULT", -1) == 0;
    }
};

// CPU seconds spent so far by this process's threads of the given name.
double threadCpuSeconds(const std::string& name) {
    double ticks = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name) continue;
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        // Fields after the name in parentheses: state is the 3rd field, utime and stime the 14th and 15th.
        std::istringstream rest(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 13 && rest >> field; ++i) {}
        double user = 0, system = 0;
        rest >> user >> system;
        ticks += user + system;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

enum class Kind { HELLO, LOGIN, PUSH };

// Set by a case whose "/metrics" count differs from its requests: the run then fails.
bool& metricsDiffer() {
    static bool differ = false;
    return differ;
}

// A base name of eight letters and digits at most, unique to this run and player: several runs
// may share one PostgreSQL database.
std::string baseName(int player) {
    auto base36 = [](long v, size_t width) {
        std::string out(width, '0');
        for (size_t i = width; i-- > 0 && v > 0; v /= 36) out[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36];
        return out;
    };
    return base36(getpid(), 5) + base36(player, 3);
}

std::map<int, double>& helloRates() {
    static std::map<int, double> rates;
    return rates;
}

// The deployed layout's process count (--processes): each process of a deployment case takes that share.
int& layoutProcesses() {
    static int n = 3;
    return n;
}

// Push rates of the deployed layout by its process count.
std::map<int, double>& deployedRates() {
    static std::map<int, double> rates;
    return rates;
}

// Where the load goes: the hello server, an in-process game server on `backend` ("sqlite",
// "sqlite-normal", "postgresql"), or with `processes` > 0 the deployed layout of that many processes.
int targetPort(Kind kind, const std::string& backend, int processes) {
    if (kind == Kind::HELLO) return shared<HelloServer>("hello").port;
    if (processes > 0) return shared<Deployment>("deployed-" + std::to_string(processes), processes, layoutProcesses()).nginx->port();
    return shared<GameBackend>(backend, backend).server->port();
}

// `clients` threads, each with its own keep-alive connection, call as fast as answers come for
// the set time; every latency goes into one list.
void runLoad(benchmark::State& state, Kind kind, const std::string& backend, int processes) {
    const int clients = static_cast<int>(state.range(0));
    // The game server of this process, whose console "/metrics" counts the run's requests.
    GameBackend* game = kind == Kind::HELLO || processes > 0 ? nullptr : &shared<GameBackend>(backend, backend);
    const std::string page = kind == Kind::LOGIN ? "/qar/v4/login.php" : "/qar/v4/executedata.php";
    const int port = targetPort(kind, backend, processes);
    static std::atomic<int> players{0};
    std::vector<std::unique_ptr<Client>> made;
    for (int i = 0; i < clients; ++i) {
        const int id = players++;
        made.push_back(std::make_unique<Client>(port, "bench-" + std::to_string(getpid()) + "-" + std::to_string(id)));
        if (kind != Kind::HELLO && !made.back()->signIn(baseName(id))) {
            state.SkipWithError("sign-in failed");
            return;
        }
    }
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::atomic<int> failures{0};
    const double committerBefore = threadCpuSeconds("db-committer");
    const double countedBefore = game ? game->console->requests(page) : 0;
    std::atomic<int> scrapes{0};
    for (auto _ : state) {
        const auto end = Clock::now() + std::chrono::duration<double>(benchSeconds());
        std::vector<std::thread> threads;
        // A scraper, as a monitoring system would be, while the clients run.
        if (game)
            threads.emplace_back([&] {
                for (; Clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(50)))
                    scrapes += game->console->requests(page) >= 0;
            });
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                Client& c = *made[static_cast<size_t>(i)];
                auto& ms = latencies[static_cast<size_t>(i)];
                for (int64_t n = 1; Clock::now() < end; ++n) {
                    const auto start = Clock::now();
                    bool ok = false;
                    if (kind == Kind::HELLO) {
                        const auto res = c.http.Get("/hello");
                        ok = res && res->body == "hello";
                    } else {
                        ok = kind == Kind::LOGIN ? c.login() : c.push(n);
                    }
                    if (!ok) ++failures;
                    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            });
        for (std::thread& t : threads) t.join();
    }
    if (failures > 0) state.SkipWithError("requests failed");
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    if (game) {
        // Every request is counted before it is answered, so once the clients are done the count is whole.
        const double counted = game->console->requests(page) - countedBefore;
        state.counters["metrics_requests"] = counted;
        if (scrapes == 0 || counted != static_cast<double>(all.size())) {
            state.SkipWithError("/metrics counts differ from the requests made");
            metricsDiffer() = true;
        }
    }
    std::sort(all.begin(), all.end());
    const double rate = static_cast<double>(all.size()) / benchSeconds();
    state.counters["req_per_s"] = rate;
    state.counters["p50_ms"] = all.empty() ? 0 : all[all.size() / 2];
    state.counters["p99_ms"] = all.empty() ? 0 : all[all.size() * 99 / 100];
    if (kind != Kind::HELLO && backend.rfind("sqlite", 0) == 0 && !all.empty())
        state.counters["committer_us"] = (threadCpuSeconds("db-committer") - committerBefore) * 1e6 / static_cast<double>(all.size());
    if (kind == Kind::HELLO) helloRates()[clients] = rate;
    else if (helloRates().count(clients)) state.counters["vs_hello"] = rate / helloRates()[clients];
    if (processes > 0) {
        deployedRates()[processes] = rate;
        if (processes > 1 && deployedRates().count(1)) state.counters["vs_one_process"] = rate / deployedRates()[1];
    }
}

// Takes "--NAME=VALUE" out of the arguments, before the benchmark library reads them.
std::optional<std::string> takeFlag(int& argc, char** argv, const std::string& name) {
    std::optional<std::string> value;
    const std::string prefix = "--" + name + "=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind(prefix, 0) == 0) value = a.substr(prefix.size());
        else argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    // Two servers' worth of slow connections, the clients and the servers' own ends.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    // A smoke run (--benchmark_min_time below a second) only checks that every case runs.
    for (int i = 1; i < argc; ++i)
        if (const std::string a = argv[i]; a.rfind("--benchmark_min_time=", 0) == 0 && std::atof(a.c_str() + 21) < 1) benchSeconds() = 0.2;

    if (auto url = takeFlag(argc, argv, "pg")) pgUrl() = *url;
    if (auto n = takeFlag(argc, argv, "processes")) layoutProcesses() = std::max(1, std::atoi(n->c_str()));
    const int processes = layoutProcesses();

    std::vector<std::string> backends = {"sqlite"};
    if (std::getenv("KARBEL_BENCH_SQLITE_NORMAL")) backends.push_back("sqlite-normal");
    if (!pgUrl().empty()) backends.push_back("postgresql");
    auto add = [](const std::string& name, Kind kind, const std::string& backend, int processes, std::vector<int64_t> clients) {
        auto* b = benchmark::RegisterBenchmark(name.c_str(), runLoad, kind, backend, processes);
        b->ArgName("clients")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
        for (int64_t n : clients) b->Arg(n);
    };
    add("BM_Hello", Kind::HELLO, "", 0, {1, 8, 64});
    for (const std::string& b : backends) {
        add("BM_Login/" + b, Kind::LOGIN, b, 0, {1, 8, 64});
        add("BM_SavePush/" + b, Kind::PUSH, b, 0, {1, 8, 64});
    }
    if (!pgUrl().empty()) {
        // The layout's figure is the push at 64 clients; one process first, for the share.
        add("BM_SavePush/postgresql-nginx-processes:1", Kind::PUSH, "postgresql", 1, {64});
        if (processes > 1)
            add("BM_SavePush/postgresql-nginx-processes:" + std::to_string(processes), Kind::PUSH, "postgresql", processes, {64});
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (metricsDiffer()) std::fprintf(stderr, "/metrics counted other numbers of requests than the clients made\n");
    return metricsDiffer() ? 1 : 0;
}
