// The ranking page with a million accounts: the top 50 and the asker's own rank, for the best and
// for the last-ranked player, on SQLite (and PostgreSQL when KARBEL_BENCH_PG_URL names an empty
// database). The accounts are written once, straight into the tables, before the timing starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include <nlohmann/json.hpp>

#include "server/Database.h"
#include "server/RankCounts.h"
#include "server/RankingPage.h"
#include "server/Schema.h"

namespace {

constexpr int64_t kAccounts = 1000000;

struct Filled {
    std::unique_ptr<server::Database> db;
    std::string dir;
    int64_t best = 0, worst = 0;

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
        std::mt19937_64 random(7);
        std::uniform_int_distribution<int64_t> level(0, 299), kills(0, 5000000);
        for (int64_t from = 0; from < kAccounts; from += 50000) {
            db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
                for (int64_t i = from; i < from + 50000; ++i)
                    tx.exec("INSERT INTO accounts (platform, user_id, name, created_at, user_level, user_kill) VALUES ('PC', ?, ?, 0, ?, ?)",
                            {std::string("u").append(std::to_string(i)), std::string("n").append(std::to_string(i)), level(random), kills(random)});
            }, error);
        }
        db->transact(server::TxMode::WRITE, [&](server::DbTx& tx) {
            server::RankCounts::rebuild(tx);
            if (tx.dialect() == server::DbDialect::POSTGRESQL) tx.exec("ANALYZE accounts");
            else tx.exec("ANALYZE");
            best = tx.exec("SELECT seq FROM accounts ORDER BY user_kill DESC LIMIT 1").rows[0].getInt(0);
            worst = tx.exec("SELECT seq FROM accounts ORDER BY user_kill LIMIT 1").rows[0].getInt(0);
        }, error);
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

void BM_Ranking(benchmark::State& state, const std::string& backend, const char* type, bool best) {
    Filled& f = filled(backend);
    const nlohmann::json request = {{"SEQ", best ? f.best : f.worst}, {"RANKTYPE", type}, {"MYVALUE", 0}};
    server::ServerClock clock;
    const server::DailyPackages packages;
    for (auto _ : state) {
        std::string error;
        f.db->transact(server::TxMode::READ, [&](server::DbTx& tx) {
            server::PageContext ctx{request, tx, clock, "127.0.0.1", packages};
            benchmark::DoNotOptimize(server::pageRanking(ctx));
        }, error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> backends = {"sqlite"};
    if (const char* pg = std::getenv("KARBEL_BENCH_PG_URL"); pg && *pg) backends.push_back("postgresql");
    for (const std::string& b : backends)
        for (const char* type : {"LEVEL", "KILL"})
            for (bool best : {true, false})
                benchmark::RegisterBenchmark(("BM_Ranking/" + b + "/" + type + (best ? "/first" : "/last")).c_str(), BM_Ranking, b, type, best)
                    ->Unit(benchmark::kMillisecond)->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
