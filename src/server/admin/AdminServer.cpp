#include "server/admin/AdminServer.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "server/FormField.h"
#include "server/GameServer.h"
#include "server/OperatorActions.h"
#include "server/admin/AdminPages.h"
#include "server/admin/AdminToken.h"
#include "server/admin/ConsoleAssets.h"
#include "server/admin/Html.h"

namespace server::admin {
namespace {

constexpr std::string_view kCookie = "karbel_console";
constexpr auto kSessionIdle = std::chrono::hours(12);
constexpr size_t kMaxSessions = 64;

using Html::escape;
using Html::label;

// Every answer of the console: nothing it serves may run script of another origin or be framed.
void secure(HttpResponse& res) {
    res.headers.emplace_back("Content-Security-Policy",
                             "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; form-action 'self'; "
                             "frame-ancestors 'none'; base-uri 'none'");
    res.headers.emplace_back("X-Content-Type-Options", "nosniff");
    res.headers.emplace_back("Cache-Control", "no-store");
    res.headers.emplace_back("Referrer-Policy", "no-referrer");
}

HttpResponse html(int status, std::string body) {
    HttpResponse res;
    res.status = status;
    res.contentType = "text/html; charset=utf-8";
    res.body = std::move(body);
    return res;
}

HttpResponse redirect(const std::string& to) {
    HttpResponse res;
    res.status = 303;
    res.headers.emplace_back("Location", to);
    return res;
}

std::string loginPage(const std::string& notice) {
    std::string out = "<!DOCTYPE html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>karbel-server</title>"
                      "<link rel=\"stylesheet\" href=\"/console.css\"></head><body><main><h1>" +
                      escape(label("운영 콘솔", "Operator console")) + "</h1>";
    if (!notice.empty()) out += "<p class=\"notice\" id=\"notice\">" + escape(notice) + "</p>";
    return out + "<form method=\"post\" action=\"/login\" class=\"signin\"><label>" +
           escape(label("운영자 토큰", "Operator token")) + " (karbel-server admin-token)<input type=\"password\" name=\"token\" "
           "autocomplete=\"off\" size=\"70\"></label><button type=\"submit\">" + escape(label("로그인", "Sign in")) +
           "</button></form></main></body></html>";
}

// The pages that list one kind of thing and take no argument but the query.
struct ListPage {
    std::string_view path, korean, english;
    std::string (*render)(PageInput&);
};

const ListPage* listPage(std::string_view path) {
    static const ListPage pages[] = {
        {"/accounts", "계정", "Accounts", accountsPage},      {"/coupons", "쿠폰", "Coupons", couponsPage},
        {"/promos", "추천 게임", "Promoted games", promosPage}, {"/settings", "설정", "Settings", settingsPage},
        {"/bases", "생성 기지", "Generated bases", basesPage}, {"/audit", "감사 기록", "Audit log", auditPage},
    };
    for (const ListPage& p : pages)
        if (p.path == path) return &p;
    return nullptr;
}

bool toInt(const std::string& s, int64_t& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno == 0;
}

std::string fieldOf(const std::map<std::string, std::string>& fields, const char* name) {
    const auto it = fields.find(name);
    return it == fields.end() ? "" : it->second;
}

}  // namespace

AdminServer::AdminServer(Database& db, const GameServer& game, ServerClock clock, std::string token)
    : mr_Db(db), mr_Game(game), m_Clock(std::move(clock)), mstr_Token(std::move(token)) {
    HttpLimits limits;
    limits.mn_IoThreads = 1;  // the sessions are this thread's alone
    limits.mn_MaxBody = 64 * 1024;
    limits.mn_MaxConnections = 256;
    mp_Http = std::make_unique<HttpServer>(limits, [this](HttpRequest&& req, HttpReply reply) { handle(std::move(req), std::move(reply)); });
}

AdminServer::~AdminServer() { stop(); }

int AdminServer::bind(const std::string& host, int port) { return mp_Http->bind(host, port); }

bool AdminServer::serve() { return mp_Http->serve(); }

void AdminServer::stop() { mp_Http->stop(); }

void AdminServer::handle(HttpRequest&& req, HttpReply reply) {
    HttpResponse res;
    try {
        res = route(req);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "console %s: %s\n", req.path.c_str(), e.what());
        res = html(500, "<!DOCTYPE html><p>" + escape(label("서버 오류", "Server error")) + "</p>");
    }
    secure(res);
    reply(std::move(res));
}

AdminServer::Session* AdminServer::session(const HttpRequest& req, std::string& key) {
    // "a=1; karbel_console=KEY; b=2"
    for (size_t at = 0; at < req.cookie.size();) {
        const size_t end = std::min(req.cookie.find(';', at), req.cookie.size());
        std::string_view pair = std::string_view(req.cookie).substr(at, end - at);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        if (pair.size() > kCookie.size() && pair.substr(0, kCookie.size()) == kCookie && pair[kCookie.size()] == '=') {
            key = std::string(pair.substr(kCookie.size() + 1));
            const auto it = mdic_Sessions.find(key);
            if (it == mdic_Sessions.end()) return nullptr;
            const auto now = std::chrono::steady_clock::now();
            if (now - it->second.seen > kSessionIdle) {
                mdic_Sessions.erase(it);
                return nullptr;
            }
            it->second.seen = now;
            return &it->second;
        }
        at = end + 1;
    }
    return nullptr;
}

HttpResponse AdminServer::route(const HttpRequest& req) {
    if (req.method == "GET" && req.path == "/console.css") {
        HttpResponse res;
        res.contentType = "text/css; charset=utf-8";
        res.body = ConsoleAssets::kStyle;
        return res;
    }
    if (req.method == "GET" && req.path == "/console.js") {
        HttpResponse res;
        res.contentType = "text/javascript; charset=utf-8";
        res.body = ConsoleAssets::kScript;
        return res;
    }
    if (req.path == "/login") return req.method == "POST" ? signIn(req) : html(200, loginPage(""));
    // The figures carry no player's data: a scraper on the operator's network reads them as they are.
    if (req.method == "GET" && req.path == "/metrics") {
        HttpResponse res;
        res.contentType = "text/plain; version=0.0.4; charset=utf-8";
        res.body = mr_Game.metrics().text(mr_Game.httpStats());
        return res;
    }
    std::string key;
    Session* s = session(req, key);
    if (!s) {
        if (req.method == "GET") return redirect("/login");
        return html(403, loginPage(label("로그인이 필요합니다", "Sign in first")));
    }
    if (req.method == "POST") return change(req, *s);
    if (req.method == "GET") return showPage(req, key, *s);
    return html(405, "");
}

HttpResponse AdminServer::signIn(const HttpRequest& req) {
    const auto fields = FormField::parseQuery(req.body);
    if (!sameSecret(fieldOf(fields, "token"), mstr_Token)) {
        std::fprintf(stderr, "console: a sign-in from %s was refused\n", req.remote.c_str());
        return html(403, loginPage(label("토큰이 틀립니다", "Wrong token")));
    }
    const std::string key = randomHex(32), csrf = randomHex(32);
    if (key.empty() || csrf.empty()) return html(500, loginPage(label("서버 오류", "Server error")));
    // The oldest session makes room for a new one.
    if (mdic_Sessions.size() >= kMaxSessions) {
        auto oldest = mdic_Sessions.begin();
        for (auto it = mdic_Sessions.begin(); it != mdic_Sessions.end(); ++it)
            if (it->second.seen < oldest->second.seen) oldest = it;
        mdic_Sessions.erase(oldest);
    }
    mdic_Sessions[key] = Session{csrf, {}, ++mn_Sessions, std::chrono::steady_clock::now()};
    HttpResponse res = redirect("/accounts");
    res.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=" + key + "; Path=/; HttpOnly; SameSite=Strict");
    return res;
}

HttpResponse AdminServer::showPage(const HttpRequest& req, const std::string&, Session& s) {
    const auto query = FormField::parseQuery(req.query);
    std::string title, body;
    bool found = true;
    std::string error;
    const bool ok = mr_Db.transact(TxMode::READ, [&](DbTx& tx) {
        PageInput in{tx, query, s.csrf, m_Clock};
        if (req.path == "/" || req.path == "/live") {
            title = label("현황", "Live figures");
            body = livePage(in, {mr_Game.metrics(), mr_Game.httpStats()});
        } else if (req.path == "/account") {
            int64_t seq = 0;
            found = toInt(fieldOf(query, "seq"), seq);
            if (found) body = accountPage(in, seq, found);
            title = label("계정", "Account") + " " + fieldOf(query, "seq");
        } else if (const auto* page = listPage(req.path)) {
            title = label(page->korean, page->english);
            body = page->render(in);
        } else {
            found = false;
        }
    }, error);
    if (!ok) throw std::runtime_error(error);
    const std::string notice = std::move(s.flash);
    s.flash.clear();
    if (!found) return html(404, Html::page(label("없는 페이지", "Not found"), s.csrf, notice, ""));
    return html(200, Html::page(title, s.csrf, notice, body));
}

HttpResponse AdminServer::change(const HttpRequest& req, Session& s) {
    const auto fields = FormField::parseQuery(req.body);
    if (!sameSecret(fieldOf(fields, "csrf"), s.csrf))
        return html(403, Html::page(label("거부됨", "Refused"), s.csrf,
                                    escape(label("양식의 CSRF 토큰이 없거나 틀립니다. 바뀐 것은 없습니다.",
                                                 "The form's CSRF token is missing or wrong; nothing changed.")), ""));
    if (req.path == "/logout") {
        std::string key;
        session(req, key);
        mdic_Sessions.erase(key);
        HttpResponse res = redirect("/login");
        res.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict");
        return res;
    }
    auto number = [&](const char* name, int64_t& out) { return toInt(fieldOf(fields, name), out); };
    std::function<OperatorChange(OperatorContext&)> action;
    std::string back;
    int64_t seq = 0, a = 0, b = 0;
    using namespace OperatorActions;
    if (req.path == "/account/bar" && number("seq", seq) && number("barred", a)) {
        action = [&](OperatorContext& op) { return setBarred(op, seq, a != 0); };
        back = "/account?seq=" + std::to_string(seq);
    } else if (req.path == "/account/rollback" && number("seq", seq) && number("history", a)) {
        action = [&](OperatorContext& op) { return rollback(op, seq, a); };
        back = "/account?seq=" + std::to_string(seq);
    } else if (req.path == "/coupons") {
        action = [&](OperatorContext& op) {
            int64_t days = 0, uses = 0;
            if (!toInt(fieldOf(fields, "days").empty() ? "0" : fieldOf(fields, "days"), days) || days < 0 ||
                !toInt(fieldOf(fields, "max_uses").empty() ? "0" : fieldOf(fields, "max_uses"), uses))
                return OperatorChange{false, "days and max uses should be whole numbers of 0 or more", {}, {}, {}};
            return addCoupon(op, fieldOf(fields, "code"), fieldOf(fields, "reward"), days > 0 ? op.now + days * 86400 : 0, uses);
        };
        back = "/coupons";
    } else if (req.path == "/promos" && number("featured", a) && number("position", b)) {
        action = [&](OperatorContext& op) { return addPromo(op, fieldOf(fields, "package"), fieldOf(fields, "name"), fieldOf(fields, "icon"), a, b); };
        back = "/promos";
    } else if (req.path == "/promos/remove") {
        action = [&](OperatorContext& op) { return removePromo(op, fieldOf(fields, "package")); };
        back = "/promos";
    } else if (req.path == "/settings") {
        action = [&](OperatorContext& op) { return setSetting(op, fieldOf(fields, "name"), fieldOf(fields, "value")); };
        back = "/settings";
    } else if (req.path == "/bases" && number("count", a)) {
        action = [&](OperatorContext& op) { return seedBases(op, a); };
        back = "/bases";
    } else {
        return html(400, Html::page(label("거부됨", "Refused"), s.csrf,
                                    escape(label("잘못된 요청입니다. 바뀐 것은 없습니다.", "A field is missing or not a number; nothing changed.")), ""));
    }
    OperatorChange outcome;
    std::string error;
    const std::string who = "console " + req.remote + " session " + std::to_string(s.number);
    const bool committed = mr_Db.transact(TxMode::WRITE, [&](DbTx& tx) {
        OperatorContext op{tx, who, m_Clock.now()};
        outcome = action(op);
        if (!outcome.done) throw DbError(outcome.message);  // nothing of a refused change stays
    }, error);
    if (!committed && (outcome.done || outcome.message.empty()))
        outcome = {false, "database error: " + error + "; nothing changed", {}, {}, {}};
    s.flash = escape((outcome.done ? "" : label("거부됨", "Refused") + ": ") + outcome.message);
    return redirect(back);
}

}  // namespace server::admin
