#include "server/GameServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

#include "net/WireFormat.h"
#include "server/BattlePages.h"
#include "server/CouponPage.h"
#include "server/LoginPages.h"
#include "server/OtherUserPage.h"
#include "server/PromoPage.h"
#include "server/RankingPage.h"
#include "server/ResultCode.h"
#include "server/SavePage.h"

namespace server {
namespace {

constexpr const char* kGameRoot = "/qar/v4/";
constexpr const char* kCouponRoot = "/coupon/v2/";
constexpr const char* kPromoRoot = "/promo/";

std::string dumpAnswer(const Answer& a) {
    // Invalid UTF-8 cannot reach an answer unreplaced, so dumping never throws.
    return a.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void sendWrapped(httplib::Response& res, const Answer& answer) {
    res.status = 200;
    res.set_content(WireFormat::wrap(dumpAnswer(answer)), "text/plain; charset=utf-8");
}

bool isWrappedPath(const std::string& path) {
    return path.rfind(kGameRoot, 0) == 0 || path.rfind(kCouponRoot, 0) == 0;
}

void logLine(const httplib::Request& req, int result, std::chrono::steady_clock::time_point start) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%s %s %d %.1fms\n", req.method.c_str(), req.path.c_str(), result, ms);
}

}  // namespace

GameServer::GameServer(Database& db, ServerClock clock, DailyPackages dailyPackages, ServerLimits limits)
    : mr_Db(db),
      m_Clock(std::move(clock)),
      m_DailyPackages(std::move(dailyPackages)),
      m_Limits(limits),
      mp_Http(std::make_unique<httplib::Server>()) {
    const size_t threads = m_Limits.mn_Threads;
    mp_Http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Answers go out in more than one write; without this each waits for the client's delayed ACK.
    mp_Http->set_tcp_nodelay(true);
    // Bodies a little above our own limit still reach the page, which answers them with an error code.
    mp_Http->set_payload_max_length(m_Limits.mn_MaxBody * 4);

    addWrappedPage(std::string(kGameRoot) + "login.php", pageLogin, TxMode::WRITE);
    addWrappedPage(std::string(kGameRoot) + "nicknameregist.php", pageNicknameRegist, TxMode::WRITE);
    addWrappedPage(std::string(kGameRoot) + "executedata.php", pageExecuteData, TxMode::WRITE);
    addWrappedPage(std::string(kGameRoot) + "ranking.php", pageRanking, TxMode::READ);
    addWrappedPage(std::string(kGameRoot) + "pvp_ready.php", pagePvpReady, TxMode::WRITE);
    addWrappedPage(std::string(kGameRoot) + "pvp_start.php", pagePvpStart, TxMode::WRITE);
    addWrappedPage(std::string(kGameRoot) + "pvp_finish.php", pagePvpFinish, TxMode::WRITE);
    addWrappedPage(std::string(kGameRoot) + "pvp_reward.php", pagePvpReward, TxMode::WRITE);
    addWrappedPage(std::string(kGameRoot) + "getotheruser.php", pageOtherUser, TxMode::READ);
    addWrappedPage(std::string(kCouponRoot) + "coupon.php", pageCoupon, TxMode::WRITE);

    mp_Http->Get(std::string(kPromoRoot) + "GetList.php", [this](const httplib::Request& req, httplib::Response& res) {
        const auto start = std::chrono::steady_clock::now();
        PromoQuery q;
        for (const auto& [name, value] : req.params) q.emplace(name, value);
        nlohmann::ordered_json answer;
        std::string error;
        const bool ok = mr_Db.transact(TxMode::WRITE, [&](DbTx& tx) { answer = promoAnswer(tx, m_Clock, q); }, error);
        if (!ok) {
            std::fprintf(stderr, "promo: %s\n", error.c_str());
            answer = nlohmann::ordered_json{{"Result", -9}, {"list", nlohmann::ordered_json::array()}};
        }
        res.set_content(dumpAnswer(answer), "application/json; charset=utf-8");
        if (m_Limits.mbln_LogRequests) logLine(req, answer.value("Result", 0), start);
    });

    // Unknown pages, oversized bodies and other transport-level refusals under the wrapped roots
    // still get an HTTP 200 with a wrapped error, which the client reads as a refused request.
    mp_Http->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        if (!isWrappedPath(req.path)) return httplib::Server::HandlerResponse::Unhandled;
        sendWrapped(res, makeAnswer(ResultCode::ERROR, "잘못된 요청입니다."));
        return httplib::Server::HandlerResponse::Handled;
    }));
}

GameServer::~GameServer() = default;

namespace {

// The form field "data" of a POST, read whole up to the size limit. The body is read here rather
// than by the HTTP library, whose own form parsing stops at a few kilobytes.
std::optional<std::string> readFormField(const httplib::Request& req, const httplib::ContentReader& read, size_t limit) {
    const std::string name(WireFormat::FORM_FIELD);
    std::string field, body;
    bool tooLarge = false;
    auto keep = [&](std::string& into, const char* data, size_t length) {
        if (into.size() + length > limit) tooLarge = true;
        else into.append(data, length);
        return true;  // read to the end either way, so the answer still goes out
    };
    if (req.is_multipart_form_data()) {
        bool inField = false;
        read([&](const httplib::MultipartFormData& part) {
                 inField = part.name == name;
                 return true;
             },
             [&](const char* data, size_t length) { return inField ? keep(field, data, length) : true; });
    } else {
        read([&](const char* data, size_t length) { return keep(body, data, length); });
        httplib::Params params;
        httplib::detail::parse_query_text(body, params);
        if (const auto it = params.find(name); it != params.end()) field = it->second;
    }
    if (tooLarge) return std::nullopt;
    return field;
}

}  // namespace

void GameServer::addWrappedPage(const std::string& path, PageFn page, TxMode mode) {
    mp_Http->Post(path, [this, page, mode](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
        const auto start = std::chrono::steady_clock::now();
        const auto field = readFormField(req, read, m_Limits.mn_MaxBody);
        const auto text = field ? WireFormat::unwrap(*field) : std::nullopt;
        const nlohmann::json request = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();

        Answer answer;
        if (!request.is_object()) {
            answer = makeAnswer(ResultCode::ERROR, "잘못된 요청입니다.");
        } else {
            std::string error;
            const bool ok = mr_Db.transact(mode, [&](DbTx& tx) {
                PageContext ctx{request, tx, m_Clock, req.remote_addr, m_DailyPackages};
                answer = page(ctx);
            }, error);
            if (!ok) {
                std::fprintf(stderr, "%s: %s\n", req.path.c_str(), error.c_str());
                answer = makeAnswer(ResultCode::ERROR, "서버에 문제가 있습니다. 잠시 후 다시 시도해 주세요.");
            }
        }
        sendWrapped(res, answer);
        if (m_Limits.mbln_LogRequests) logLine(req, answer.value("RESULT", 0), start);
    });
}

int GameServer::bind(const std::string& host, int port) {
    if (port == 0) return mp_Http->bind_to_any_port(host);
    return mp_Http->bind_to_port(host, port) ? port : -1;
}

bool GameServer::serve() { return mp_Http->listen_after_bind(); }

void GameServer::stop() { mp_Http->stop(); }

}  // namespace server
