// The ranking page over many accounts (KARBEL_BENCH_ACCOUNTS, default 100,000): the top 50 and the
// asker's own rank, for the best and for the last-ranked player, for a stored measure (level,
// kills) and for the day's battle scores. On SQLite, and on PostgreSQL when KARBEL_BENCH_PG_URL
// names an empty database: there first with the planner's statistics stale (taken while the
// tables were empty, as after a bulk change or a day rollover), then fresh after ANALYZE.
// The accounts are written once, straight into the tables, before the timing starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "server/Database.h"
#include "server/RankCounts.h"
#include "server/RankingPage.h"
#include "server/Schema.h"

namespace {

int64_t accounts() {
    const char* n = std::getenv("KARBEL_BENCH_ACCOUNTS");
    const int64_t v = n ? std::atoll(n) : 100000;
    return v > 0 ? v : 100000;
}

void analyze(server::DbTx& tx) { tx.exec("ANALYZE"); }

struct Filled {
    std::unique_ptr<server::Database> db;
    std::string dir;
    int64_t best = 0, worst = 0;
    bool fresh = false;

    explicit Filled(const std::string& backend) {
        char pattern[] = "/tmp/karbel-rank-XXXXXX";
        dir = mkdtemp(pattern);
        const char* pg = std::getenv("KARBEL_BENCH_PG_URL");
        const std::string url = backend == "postgresql" ? std::string(pg ? pg : "") : "sqlite:" + dir + "/rank.db";
        server::DbOptions options;
        options.mbln_SqliteFullSync = false;  // only the fill writes
        std::string error;
        db = server::openDatabase(url, error, options);
        if (!db || !server::migrateSchema(*db, error)) {
            std::fprintf(stderr, "bench database: %s\n", error.c_str());
            std::exit(1);
        }
        const int64_t today = server::ServerClock().today();
        auto run = [&](const std::function<void(server::DbTx&)>& body) {
            if (!db->transact(server::TxMode::WRITE, body, error)) {
                std::fprintf(stderr, "bench fill: %s\n", error.c_str());
                std::exit(1);
            }
        };
        run(analyze);  // statistics of the empty tables
        // Levels, kills and battle scores spread by multiplicative hashing: fixed, and unordered by seq.
        run([&](server::DbTx& tx) {
            tx.exec("WITH RECURSIVE g(x) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT x + 1 FROM g WHERE x < ?) "
                    "INSERT INTO accounts (platform, user_id, name, created_at, user_level, user_kill) "
                    "SELECT 'PC', 'u' || x, 'n' || x, 0, (x * 7919) % 300, (x * 104729) % 5000000 FROM g",
                    {accounts()});
            tx.exec("INSERT INTO pvp_scores (day, seq, score) SELECT ?, seq, (seq * 2654435761) % 100000 FROM accounts", {today});
            server::RankCounts::rebuild(tx);
            best = tx.exec("SELECT seq FROM accounts ORDER BY user_kill DESC, seq LIMIT 1").rows[0].getInt(0);
            worst = tx.exec("SELECT seq FROM accounts ORDER BY user_kill, seq LIMIT 1").rows[0].getInt(0);
        });
        if (backend != "postgresql") makeFresh();
    }

    void makeFresh() {
        if (fresh) return;
        std::string error;
        db->transact(server::TxMode::WRITE, analyze, error);
        fresh = true;
    }

    ~Filled() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Filled& filled(const std::string& backend) {
    static std::map<std::string, std::unique_ptr<Filled>> made;
    auto& f = made[backend];
    if (!f) f = std::make_unique<Filled>(backend);
    return *f;
}

void BM_Ranking(benchmark::State& state, const std::string& backend, bool fresh, const char* type, bool best) {
    Filled& f = filled(backend);
    if (fresh) f.makeFresh();
    const nlohmann::json request = {{"SEQ", best ? f.best : f.worst}, {"RANKTYPE", type}, {"MYVALUE", 0}};
    server::ServerClock clock;
    const server::GameTables tables;
    for (auto _ : state) {
        std::string error;
        f.db->transact(server::TxMode::READ, [&](server::DbTx& tx) {
            server::PageContext ctx{request, tx, clock, "127.0.0.1", tables};
            benchmark::DoNotOptimize(server::pageRanking(ctx));
        }, error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, bool>> runs = {{"sqlite", true}};
    if (const char* pg = std::getenv("KARBEL_BENCH_PG_URL"); pg && *pg) runs.insert(runs.end(), {{"postgresql", false}, {"postgresql", true}});
    for (const auto& [backend, fresh] : runs)
        for (const char* type : {"LEVEL", "KILL", "BATTLE"})
            for (bool best : {true, false})
                benchmark::RegisterBenchmark(("BM_Ranking/" + backend + (fresh ? "/fresh-stats/" : "/stale-stats/") + type +
                                              (best ? "/first" : "/last")).c_str(),
                                             BM_Ranking, backend, fresh, type, best)
                    ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
