#include "server/GameServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "shared/WireFormat.h"
#include "server/BattlePages.h"
#include "server/CouponPage.h"
#include "server/FormField.h"
#include "server/LoginPages.h"
#include "server/OtherUserPage.h"
#include "server/PromoPage.h"
#include "server/RankingPage.h"
#include "server/RequestIds.h"
#include "server/RequestText.h"
#include "server/ResultCode.h"
#include "server/SavePage.h"
#include "server/WorkQueue.h"

namespace server {
namespace {

constexpr std::string_view kGameRoot = "/qar/v4/";
constexpr std::string_view kCouponRoot = "/coupon/v2/";
constexpr std::string_view kPromoPath = "/promo/GetList.php";

std::string dumpAnswer(const nlohmann::ordered_json& a) {
    // Invalid UTF-8 cannot reach an answer unreplaced, so dumping never throws.
    return a.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpResponse wrapped(const Answer& answer) {
    HttpResponse res;
    res.body = WireFormat::wrap(dumpAnswer(answer));
    return res;
}

// Clients of these roots expect a wrapped body even for a path that does not exist.
bool isWrappedPath(std::string_view path) { return path.rfind(kGameRoot, 0) == 0 || path.rfind(kCouponRoot, 0) == 0; }

// The page name of the figures for a path that is none of the server's pages.
constexpr std::string_view kOtherPage = "other";

// RFC 3339 in UTC with milliseconds: "2027-01-03T12:00:00.123Z".
std::string utcStamp(std::chrono::system_clock::time_point at) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                  utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

GameServer::GameServer(Database& db, ServerClock clock, GameTables tables, ServerLimits limits)
    : mr_Db(db), m_Clock(std::move(clock)), m_Tables(std::move(tables)), m_Limits(limits) {
    const std::string game(kGameRoot), coupon(kCouponRoot);
    mdic_Pages = {
        {game + "login.php", {pageLogin, TxMode::WRITE}},
        {game + "nicknameregist.php", {pageNicknameRegist, TxMode::WRITE}},
        {game + "executedata.php", {nullptr, TxMode::WRITE, prepareExecuteData}},
        {game + "ranking.php", {pageRanking, TxMode::READ}},
        {game + "pvp_ready.php", {pagePvpReady, TxMode::WRITE}},
        {game + "pvp_start.php", {pagePvpStart, TxMode::WRITE}},
        {game + "pvp_finish.php", {pagePvpFinish, TxMode::WRITE}},
        {game + "pvp_reward.php", {pagePvpReward, TxMode::WRITE}},
        {game + "getotheruser.php", {pageOtherUser, TxMode::READ}},
        {coupon + "coupon.php", {pageCoupon, TxMode::WRITE}},
    };
    HttpLimits http;
    // Bodies a little above our own limit still reach the page, which answers them with an error code.
    http.mn_MaxBody = m_Limits.mn_MaxBody * 4;
    http.mn_IoThreads = m_Limits.mn_IoThreads;
    http.m_IdleTimeout = m_Limits.m_IdleTimeout;
    http.m_HeaderTimeout = m_Limits.m_HeaderTimeout;
    http.m_BodyTimeout = m_Limits.m_BodyTimeout;
    http.mn_MaxConnections = m_Limits.mn_MaxConnections;
    http.mn_MaxPerAddress = m_Limits.mn_MaxPerAddress;
    http.mlst_TrustedProxies = m_Limits.mlst_TrustedProxies;
    mp_Http = std::make_unique<HttpServer>(http, [this](HttpRequest&& req, HttpReply reply) { handle(std::move(req), std::move(reply)); });
    if (m_Limits.mn_Threads == 0) m_Limits.mn_Threads = db.concurrency();
    mp_Workers = std::make_unique<WorkQueue>(m_Limits.mn_Threads);
    mr_Db.observeCommits([this](size_t writes) { m_Metrics.commitGroup(writes); });
}

GameServer::~GameServer() {
    stop();
    mp_Workers.reset();
    // Requests whose writes are still under way are answered through the HTTP server.
    std::unique_lock lock(mx_Pending);
    m_NoPending.wait(lock, [this] { return mn_Pending == 0; });
    mr_Db.observeCommits(nullptr);
}

int GameServer::bind(const std::string& host, int port) { return mp_Http->bind(host, port); }

bool GameServer::serve() { return mp_Http->serve(); }

void GameServer::stop() { mp_Http->stop(); }

void GameServer::shutdown(std::chrono::milliseconds bound) { mp_Http->shutdown(bound); }

void GameServer::handle(HttpRequest&& req, HttpReply reply) {
    const auto start = std::chrono::steady_clock::now();
    const auto page = mdic_Pages.find(req.path);
    const bool known = req.method == "POST" && page != mdic_Pages.end();
    const bool promo = req.method == "GET" && req.path == kPromoPath;
    if (!known && !promo) {
        // Unknown pages under the wrapped roots still get an HTTP 200 with a wrapped error, which
        // the client reads as a refused request.
        if (isWrappedPath(req.path)) {
            finished(req, kOtherPage, ResultCode::ERROR, start);
            reply(wrapped(makeAnswer(ResultCode::ERROR, "잘못된 요청입니다.")));
            return;
        }
        HttpResponse res;
        res.status = 404;
        res.body = "not found";
        finished(req, kOtherPage, res.status, start);
        reply(std::move(res));
        return;
    }
    mp_Workers->post([this, req = std::move(req), reply = std::move(reply), known, p = known ? page->second : Page{}, start]() mutable {
        if (known) return wrappedPage(std::make_shared<Pending>(Pending{std::move(req), std::move(reply), start}), p);
        int result = 0;
        HttpResponse res = promoPage(req, result);
        finished(req, kPromoPath, result, start);
        reply(std::move(res));
    });
}

void GameServer::wrappedPage(std::shared_ptr<Pending> pending, const Page& page) {
    const HttpRequest& req = pending->req;
    const auto field = FormField::find(req.contentType, req.body, WireFormat::FORM_FIELD);
    auto read = field && field->size() <= m_Limits.mn_MaxBody ? RequestText::read(*field) : RequestText::Read{{}, RequestText::Fault::MALFORMED};
    pending->request = std::move(read.request);
    if (read.fault != RequestText::Fault::NONE || !pending->request.is_object()) {
        pending->answer = makeAnswer(ResultCode::ERROR, RequestText::faultMessage(read.fault));
        return answerPage(*pending);
    }
    if (RequestIds::formOf(pending->request) == RequestIds::Form::MALFORMED) {
        pending->answer = makeAnswer(ResultCode::ERROR, RequestIds::kMalformedMessage);
        return answerPage(*pending);
    }
    PageBody body;
    try {
        // Prepared here, on this request's worker: SQLite runs the writers' bodies one after another.
        body = page.prepare ? page.prepare(pending->request) : PageBody(page.fn);
    } catch (const std::exception& e) {
        return failPage(*pending, e.what());
    }
    {
        std::lock_guard lock(mx_Pending);
        ++mn_Pending;
    }
    // SQLite answers a write from the thread that finds it durable; this worker is free meanwhile.
    mr_Db.transactThen(page.mode, [this, pending, body = std::move(body), asked = std::chrono::steady_clock::now()](DbTx& tx) {
        m_Metrics.databaseWait(secondsSince(asked));
        PageContext ctx{pending->request, tx, m_Clock, clientAddress(pending->req), m_Tables};
        pending->answer = body(ctx);
        RequestIds::keep(ctx, pending->answer);
    }, [this, pending](bool ok, const std::string& error) {
        if (ok) answerPage(*pending);
        else failPage(*pending, error);
        // Notified under the lock: once the count is 0 the server may be gone.
        std::lock_guard lock(mx_Pending);
        if (--mn_Pending == 0) m_NoPending.notify_all();
    });
}

void GameServer::failPage(Pending& pending, const std::string& error) {
    // The cause goes to stderr only; the client gets a general message.
    std::fprintf(stderr, "%s: %s\n", pending.req.path.c_str(), error.c_str());
    pending.answer = makeAnswer(ResultCode::ERROR, "서버에 문제가 있습니다. 잠시 후 다시 시도해 주세요.");
    answerPage(pending);
}

void GameServer::answerPage(Pending& pending) {
    HttpResponse res = wrapped(pending.answer);
    // Logged before the answer leaves: a client that stops the server on its answer still finds the line.
    const auto page = mdic_Pages.find(pending.req.path);
    finished(pending.req, page != mdic_Pages.end() ? std::string_view(page->first) : kOtherPage, pending.answer.value("RESULT", 0), pending.start);
    pending.reply(std::move(res));
}

HttpResponse GameServer::promoPage(const HttpRequest& req, int& result) {
    PromoQuery q;
    bool clean = RequestText::isValidUtf8(req.query);
    for (auto& [name, value] : FormField::parseQuery(req.query)) {
        clean = clean && RequestText::isValidUtf8(value) && !RequestText::hasControl(value, false);
        q.emplace(name, std::move(value));
    }
    nlohmann::ordered_json answer;
    std::string error;
    const auto asked = std::chrono::steady_clock::now();
    if (!clean || !mr_Db.transact(TxMode::WRITE, [&](DbTx& tx) {
            m_Metrics.databaseWait(secondsSince(asked));
            answer = promoAnswer(tx, m_Clock, q);
        }, error)) {
        if (clean) std::fprintf(stderr, "promo: %s\n", error.c_str());
        answer = nlohmann::ordered_json{{"Result", -9}, {"list", nlohmann::ordered_json::array()}};
    }
    result = answer.value("Result", 0);
    HttpResponse res;
    res.contentType = "application/json; charset=utf-8";
    res.body = dumpAnswer(answer);
    return res;
}

std::string GameServer::clientAddress(const HttpRequest& req) const {
    const auto& trusted = m_Limits.mlst_TrustedProxies;
    // The forwarded address counts only when the direct peer is a configured proxy. Otherwise
    // clients could choose the address that the coupon page counts their attempts by.
    const bool proxied = !req.realIp.empty() && std::find(trusted.begin(), trusted.end(), req.remote) != trusted.end();
    return proxied ? req.realIp : req.remote;
}

void GameServer::finished(const HttpRequest& req, std::string_view page, int result, std::chrono::steady_clock::time_point start) {
    const double seconds = secondsSince(start);
    // Malformed requests and server faults are answered ERROR; the promotion service's fault is -9.
    m_Metrics.request(page, result, seconds, result == ResultCode::ERROR || result == -9);
    if (m_Limits.m_Log == RequestLog::OFF) return;
    // Only the method, path, result and time of a request are logged: its body carries the login key.
    const std::string time = utcStamp(std::chrono::system_clock::now()), client = clientAddress(req);
    const double ms = seconds * 1000;
    if (m_Limits.m_Log == RequestLog::TEXT) {
        std::fprintf(stderr, "%s %s %s %s %d %.1fms\n", time.c_str(), client.c_str(), req.method.c_str(), req.path.c_str(), result, ms);
        return;
    }
    // The path is the client's text: the JSON writer escapes it (and replaces what is not UTF-8).
    const nlohmann::ordered_json line = {{"time", time}, {"client", client}, {"method", req.method}, {"path", req.path},
                                         {"result", result}, {"ms", std::round(ms * 10) / 10}};
    std::fprintf(stderr, "%s\n", dumpAnswer(line).c_str());
}

}  // namespace server
