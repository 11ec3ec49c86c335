// A bounded load on loopback: concurrent clients logging in and pushing saves to an in-process game
// server, beside a bare "hello" endpoint of the same HTTP library in the same run. Reports requests
// per second and the 99th-percentile latency (the mean over the client threads of each one's p99).
// The database is a fresh SQLite file, or PostgreSQL when KARBEL_BENCH_PG_URL names an empty database.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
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

    Servers() {
        char pattern[] = "/tmp/karbel-bench-XXXXXX";
        dir = mkdtemp(pattern);
        const char* pg = std::getenv("KARBEL_BENCH_PG_URL");
        const std::string url = pg && *pg ? std::string(pg) : "sqlite:" + dir + "/bench.db";
        std::string error;
        db = server::openDatabase(url, error);
        if (!db || !server::migrateSchema(*db, error)) {
            std::fprintf(stderr, "bench database: %s\n", error.c_str());
            std::exit(1);
        }
        server::ServerLimits limits;
        limits.mn_Threads = kThreads;
        limits.mbln_LogRequests = false;
        game = std::make_unique<server::GameServer>(*db, server::ServerClock(), limits);
        gamePort = game->bind("127.0.0.1", 0);
        gameThread = std::thread([this] { game->serve(); });

        hello.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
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

Servers& servers() {
    static Servers s;
    return s;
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
    httplib::Client c("127.0.0.1", servers().helloPort);
    c.set_keep_alive(true);
    measure(state, [&] {
        const auto res = c.Get("/hello");
        return res && res->body == "hello";
    });
}

// Each client thread is one player: a login every 10th request, save pushes in between.
void BM_LoginAndSavePush(benchmark::State& state) {
    httplib::Client c("127.0.0.1", servers().gamePort);
    c.set_keep_alive(true);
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

BENCHMARK(BM_Hello)->Threads(kThreads)->Iterations(kIterations)->UseRealTime();
BENCHMARK(BM_LoginAndSavePush)->Threads(kThreads)->Iterations(kIterations)->UseRealTime();

BENCHMARK_MAIN();
