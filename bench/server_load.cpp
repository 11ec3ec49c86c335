// A bounded load on loopback: concurrent clients logging in and pushing saves to an in-process game
// server, beside a bare "hello" endpoint of the same HTTP library in the same run. Reports requests
// per second and the 99th-percentile latency (the mean over the client threads of each one's p99).
// The game server runs on a fresh SQLite file with each commit synced to the disk ("full") and with
// commits left to the operating system ("normal"), and on PostgreSQL when KARBEL_BENCH_PG_URL names
// an empty database.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "net/WireFormat.h"
#include "server/GameServer.h"
#include "server/Schema.h"

namespace {

constexpr int kThreads = 8;
constexpr int kIterations = 400;  // per client thread

struct Servers {
    std::unique_ptr<server::Database> db;
    std::unique_ptr<server::GameServer> game;
    httplib::Server hello;
    std::thread gameThread, helloThread;
    int gamePort = 0, helloPort = 0;
    std::string dir;

    explicit Servers(const std::string& backend) {
        char pattern[] = "/tmp/karbel-bench-XXXXXX";
        dir = mkdtemp(pattern);
        const char* pg = std::getenv("KARBEL_BENCH_PG_URL");
        const std::string url = backend == "postgresql" ? std::string(pg ? pg : "") : "sqlite:" + dir + "/bench.db";
        server::DbOptions options;
        options.mbln_SqliteFullSync = backend == "sqlite-full";
        std::string error;
        db = server::openDatabase(url, error, options);
        if (!db || !server::migrateSchema(*db, error)) {
            std::fprintf(stderr, "bench database: %s\n", error.c_str());
            std::exit(1);
        }
        server::ServerLimits limits;
        limits.mn_Threads = kThreads;
        limits.mbln_LogRequests = false;
        game = std::make_unique<server::GameServer>(*db, server::ServerClock(), server::DailyPackages(), limits);
        gamePort = game->bind("127.0.0.1", 0);
        gameThread = std::thread([this] { game->serve(); });

        hello.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
        hello.set_tcp_nodelay(true);  // as the game server sets it
        hello.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        helloPort = hello.bind_to_any_port("127.0.0.1");
        helloThread = std::thread([this] { hello.listen_after_bind(); });
        while (!hello.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~Servers() {
        game->stop();
        hello.stop();
        gameThread.join();
        helloThread.join();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Servers& servers(const std::string& backend) {
    static std::map<std::string, std::unique_ptr<Servers>> running;
    static std::mutex guard;
    std::lock_guard lock(guard);
    auto& s = running[backend];
    if (!s) s = std::make_unique<Servers>(backend);
    return *s;
}

// Times each call and reports the rate and this thread's 99th percentile.
template <class Call>
void measure(benchmark::State& state, Call call) {
    std::vector<double> ms;
    ms.reserve(kIterations);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!call()) state.SkipWithError("request failed");
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.SetItemsProcessed(state.iterations());
    state.counters["p99_ms"] = benchmark::Counter(ms.empty() ? 0 : ms[ms.size() * 99 / 100], benchmark::Counter::kAvgThreads);
}

nlohmann::json postWrapped(httplib::Client& c, const std::string& page, const nlohmann::json& req) {
    const auto res = c.Post("/qar/v4/" + page, httplib::Params{{"data", WireFormat::wrap(req.dump())}});
    if (!res) return nullptr;
    const auto text = WireFormat::unwrap(res->body);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nullptr;
}

void BM_Hello(benchmark::State& state) {
    httplib::Client c("127.0.0.1", servers("sqlite-full").helloPort);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    measure(state, [&] {
        const auto res = c.Get("/hello");
        return res && res->body == "hello";
    });
}

// Each client thread is one player: a login every 10th request, save pushes in between.
void BM_LoginAndSavePush(benchmark::State& state, const std::string& backend) {
    httplib::Client c("127.0.0.1", servers(backend).gamePort);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    const std::string user = "bench-" + std::to_string(state.thread_index()) + "-" + std::to_string(getpid());
    const nlohmann::json info = {{"VER", "1.0.0"}, {"PLATFORM", "PC"}, {"DEVICE", "bench"}, {"USERID", user}, {"PUSHID", ""}, {"REGION", "Korean"}};
    postWrapped(c, "login.php", info);
    nlohmann::json reg = info;
    reg.update({{"SEQ", 0}, {"LOGINKEY", 0}, {"NAME", "b" + std::to_string(state.thread_index()) + std::to_string(getpid() % 100000)}});
    postWrapped(c, "nicknameregist.php", reg);
    nlohmann::json session;
    int64_t n = 0;
    measure(state, [&] {
        if (n++ % 10 == 0) {
            const nlohmann::json a = postWrapped(c, "login.php", info);
            session = {{"SEQ", a.value("SEQ", 0)}, {"LOGINKEY", a.value("LOGINKEY", 0)}};
            return a.value("RESULT", -1) == 0;
        }
        nlohmann::json req = session;
        req["LOGDATA"] = "bench";
        req["PUSHDATA"] = {{"SAVECNT", n}, {"GOLD", n * 100}, {"CASH", n}, {"CANNON_DATA", std::string(800, 'c')}, {"USER_LEVEL", n % 300}};
        return postWrapped(c, "executedata.php", req).value("RESULT", -1) == 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_Hello", BM_Hello)->Threads(kThreads)->Iterations(kIterations)->UseRealTime();
    std::vector<std::string> backends = {"sqlite-full", "sqlite-normal"};
    if (const char* pg = std::getenv("KARBEL_BENCH_PG_URL"); pg && *pg) backends.push_back("postgresql");
    for (const std::string& b : backends)
        benchmark::RegisterBenchmark(("BM_LoginAndSavePush/" + b).c_str(), BM_LoginAndSavePush, b)
            ->Threads(kThreads)->Iterations(kIterations)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
