#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PgCluster.h"
#include "server/Database.h"
#include "server/RankCounts.h"
#include "server/RankingPage.h"
#include "server/Schema.h"

namespace {

// Runs every statement of a page on the real transaction, and first has PostgreSQL explain each
// query with the same values, so the plans are the ones the page's statements get.
class ExplainingTx final : public server::DbTx {
public:
    explicit ExplainingTx(server::DbTx& inner) : mr_Inner(inner) { m_Mode = inner.mode(); }

    using DbTx::exec;
    server::DbResult exec(std::string_view sql, std::span<const server::DbValue> params) override {
        if (sql.rfind("SELECT", 0) == 0) {
            std::string plan;
            for (const server::DbRow& line : mr_Inner.exec("EXPLAIN " + std::string(sql), params).rows) plan += line.getText(0) + "\n";
            mlst_Plans.push_back({std::string(sql), plan});
        }
        return mr_Inner.exec(sql, params);
    }
    server::DbDialect dialect() const override { return mr_Inner.dialect(); }

    struct Plan {
        std::string sql, text;
    };
    const std::vector<Plan>& plans() const { return mlst_Plans; }

private:
    server::DbTx& mr_Inner;
    std::vector<Plan> mlst_Plans;
};

struct Statistics {
    const char* name;
    bool analyzedWhileEmpty;  // as after a bulk change or a day rollover; otherwise never analyzed
};

void PrintTo(const Statistics& s, std::ostream* os) { *os << s.name; }

class RankingPlan : public testing::TestWithParam<Statistics> {};

}  // namespace

// The rankings must walk their indexes however wrong the planner's picture of the tables is: with
// statistics taken while the tables were empty, or none at all, the planner would otherwise scan
// and sort every account or every score of the day, a hundred times slower on a full table.
TEST_P(RankingPlan, RankingsWalkTheirIndexesWhateverTheStatistics) {
    REQUIRE_PG_CLUSTER();
    std::string error;
    const std::unique_ptr<server::Database> db = server::openDatabase(PgCluster::shared().createDatabase(), error);
    ASSERT_TRUE(db) << error;
    ASSERT_TRUE(server::migrateSchema(*db, error)) << error;
    const server::ServerClock clock;
    const int64_t today = clock.today();
    auto run = [&](const std::function<void(server::DbTx&)>& body) {
        ASSERT_TRUE(db->transact(server::TxMode::WRITE, body, error)) << error;
    };
    run([&](server::DbTx& tx) {
        // No background analysis may mend the statistics while the test looks.
        for (const char* table : {"accounts", "pvp_scores", "rank_counts"})
            tx.exec(std::string("ALTER TABLE ") + table + " SET (autovacuum_enabled = off)");
    });
    if (GetParam().analyzedWhileEmpty) run([](server::DbTx& tx) { tx.exec("ANALYZE"); });
    // Measures spread by multiplicative hashing, unordered by account; kills and scores large
    // enough that the asker's own rank is counted from the index within its bucket.
    run([&](server::DbTx& tx) {
        tx.exec("INSERT INTO accounts (platform, user_id, name, created_at, user_level, user_compose, user_artefact, user_kill) "
                "SELECT 'PC', 'u' || x, 'n' || x, 0, (x * 7919) % 300, (x * 31) % 500, (x * 17) % 200, (x * 104729) % 5000000 "
                "FROM generate_series(CAST(1 AS BIGINT), 100000) AS x");
        tx.exec("INSERT INTO pvp_scores (day, seq, score) SELECT ?, seq, (seq * 2654435761) % 100000 FROM accounts", {today});
        server::RankCounts::rebuild(tx);
    });

    const server::GameTables tables;
    for (const char* type : {"LEVEL", "COMPOSE", "ARTEFACT", "KILL", "BATTLE"}) {
        SCOPED_TRACE(type);
        const nlohmann::json request = {{"SEQ", 4242}, {"RANKTYPE", type}};
        std::vector<ExplainingTx::Plan> plans;
        server::Answer answer;
        ASSERT_TRUE(db->transact(server::TxMode::READ, [&](server::DbTx& tx) {
            ExplainingTx explaining(tx);
            server::PageContext ctx{request, explaining, clock, "127.0.0.1", tables};
            answer = server::pageRanking(ctx);
            plans = explaining.plans();
        }, error)) << error;
        ASSERT_EQ(answer.value("RESULT", -1), 0) << answer.dump();
        ASSERT_EQ(answer["RANKDATA"].size(), 50u);
        ASSERT_GE(plans.size(), 3u);
        for (const auto& [sql, plan] : plans) {
            EXPECT_EQ(plan.find("Seq Scan on accounts"), std::string::npos) << sql << "\n" << plan;
            EXPECT_EQ(plan.find("Seq Scan on pvp_scores"), std::string::npos) << sql << "\n" << plan;
            EXPECT_EQ(plan.find("Sort"), std::string::npos) << sql << "\n" << plan;
            EXPECT_EQ(plan.find("Join"), std::string::npos) << sql << "\n" << plan;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Statistics, RankingPlan,
                         testing::Values(Statistics{"StaleFromEmptyTables", true}, Statistics{"NeverAnalyzed", false}),
                         [](const testing::TestParamInfo<Statistics>& info) { return std::string(info.param.name); });
