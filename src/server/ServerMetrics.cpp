#include "server/ServerMetrics.h"

#include <prometheus/counter.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <chrono>
#include <map>
#include <mutex>

#include "server/HttpServer.h"

namespace server {

namespace pm = prometheus;

struct ServerMetrics::Families {
    pm::Family<pm::Counter>& requests;
    pm::Family<pm::Histogram>& latency;
    pm::Histogram& dbWait;
    pm::Histogram& commitGroup;
    pm::Gauge& connections;
    pm::Family<pm::Counter>& limits;
    // The connection figures are the HTTP server's own totals, moved into the counters at each scrape.
    std::mutex mx_Scrape{};
    HttpStats m_Scraped{};
    // Each page's series, found without building their labels again at every request.
    struct PageSeries {
        pm::Histogram* latency;
        std::map<int, pm::Counter*> byResult;
    };
    std::mutex mx_Series{};
    std::map<std::string, PageSeries, std::less<>> mdic_Series{};
};

namespace {

const pm::Histogram::BucketBoundaries kSeconds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};
const pm::Histogram::BucketBoundaries kWrites = {1, 2, 4, 8, 16, 32, 64, 128, 256};

int64_t steadySecond() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ServerMetrics::ServerMetrics() : mp_Registry(std::make_shared<pm::Registry>()) {
    pm::Registry& r = *mp_Registry;
    mp_Families.reset(new Families{
        pm::BuildCounter().Name("karbel_requests_total").Help("Requests answered, by page and result code").Register(r),
        pm::BuildHistogram().Name("karbel_request_seconds").Help("Time from a request's arrival to its answer, by page").Register(r),
        pm::BuildHistogram().Name("karbel_database_wait_seconds").Help("Time a request's transaction waited before its body ran")
            .Register(r).Add({}, kSeconds),
        pm::BuildHistogram().Name("karbel_commit_group_writes").Help("Writes carried by one database commit")
            .Register(r).Add({}, kWrites),
        pm::BuildGauge().Name("karbel_open_connections").Help("Player connections open now").Register(r).Add({}),
        pm::BuildCounter().Name("karbel_connection_limits_total").Help("Connections closed or refused by a limit on slow or large clients")
            .Register(r),
    });
}

ServerMetrics::~ServerMetrics() = default;

void ServerMetrics::request(std::string_view page, int result, double seconds, bool fault) {
    Families& f = *mp_Families;
    pm::Counter* count = nullptr;
    pm::Histogram* latency = nullptr;
    {
        std::lock_guard lock(f.mx_Series);
        auto series = f.mdic_Series.find(page);
        if (series == f.mdic_Series.end()) {
            const std::string name(page);
            series = f.mdic_Series.emplace(name, Families::PageSeries{&f.latency.Add({{"page", name}}, kSeconds), {}}).first;
        }
        auto& byResult = series->second.byResult;
        auto counter = byResult.find(result);
        if (counter == byResult.end())
            counter = byResult.emplace(result, &f.requests.Add({{"page", series->first}, {"code", std::to_string(result)}})).first;
        count = counter->second;
        latency = series->second.latency;
    }
    count->Increment();
    latency->Observe(seconds);
    if (fault) ++mn_Faults;
    m_Live.record(page, steadySecond(), seconds * 1000, fault);
}

void ServerMetrics::databaseWait(double seconds) { mp_Families->dbWait.Observe(seconds); }

void ServerMetrics::commitGroup(size_t writes) { mp_Families->commitGroup.Observe(double(writes)); }

std::string ServerMetrics::text(const HttpStats& http) const {
    Families& f = *mp_Families;
    {
        std::lock_guard lock(f.mx_Scrape);
        f.connections.Set(double(http.open));
        const std::pair<const char*, uint64_t HttpStats::*> limits[] = {
            {"idle_timeout", &HttpStats::idleTimeouts},   {"header_timeout", &HttpStats::headerTimeouts},
            {"body_timeout", &HttpStats::bodyTimeouts},   {"too_large", &HttpStats::tooLarge},
            {"max_connections", &HttpStats::refused},
        };
        for (const auto& [name, field] : limits) {
            f.limits.Add({{"limit", name}}).Increment(double(http.*field - f.m_Scraped.*field));
        }
        f.m_Scraped = http;
    }
    return pm::TextSerializer().Serialize(mp_Registry->Collect());
}

}  // namespace server
