/*
 * Builds the admin pages as HTML strings: a page function reads its rows through the transaction
 * in its PageInput and appends them to one growing string, table by table. The SQL here only
 * selects; changes are left to the forms, which post to paths such as /account/bar and are opened
 * by Html::form with the page's csrf value. Text from the database or the query goes through cell
 * or escape before it joins the markup. Row columns are read by number, so the order of a SELECT
 * list and the getText and getInt calls below it must change together.
 */
#include "server/admin/AdminPages.h"

#include <chrono>
#include <cstdio>

#include "server/OperatorActions.h"
#include "server/Settings.h"
#include "server/admin/Html.h"

namespace server::admin {
namespace {

using Html::escape;
using Html::label;

// The argument's type picks the overload: text is escaped, while an int64_t needs no escaping and
// gets the class "n". A number already turned into a string, as in accountPage's facts, becomes a
// plain text cell.
std::string cell(const std::string& text) { return "<td>" + escape(text) + "</td>"; }
std::string cell(int64_t n) { return "<td class=\"n\">" + std::to_string(n) + "</td>"; }

// An empty label still makes a header cell, which keeps the columns aligned above the buttons. The
// number of labels must match the cells of a row and the colspan of the table's "nothing found"
// row.
std::string head(std::initializer_list<std::string> labels) {
    std::string out = "<tr>";
    for (const std::string& l : labels) out += "<th>" + escape(l) + "</th>";
    return out + "</tr>";
}

// `name` and `type` go into the markup as they are, so they must be literals from this code; the
// label and the value are escaped.
std::string field(const char* name, const std::string& text, const char* type = "text", const std::string& value = "") {
    return "<label>" + escape(text) + " <input type=\"" + type + "\" name=\"" + name + "\" value=\"" + escape(value) + "\"></label> ";
}

std::string button(const std::string& text) { return "<button type=\"submit\">" + escape(text) + "</button>"; }

// `format` must take exactly one double: 0.5 with "%.2f" gives "0.50". Text past 31 characters is
// cut by snprintf, not written beyond the buffer.
std::string fixed(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A parameter that is absent and one that is empty both come back as "".
std::string queryOr(const PageInput& in, const char* name) {
    const auto it = in.query.find(name);
    return it == in.query.end() ? "" : it->second;
}

// The stored save value `key` of the account, "0" when it was never pushed.
std::string saveValue(DbTx& tx, int64_t seq, const char* key) {
    // One query per value: accountsPage calls this twice a row, so a full list of 100 accounts
    // costs 200 of these lookups.
    const DbResult r = tx.exec("SELECT value FROM save_values WHERE seq = ? AND key = ?", {seq, std::string(key)});
    return r.empty() ? "0" : r.rows[0].getText(0);
}

// The form posts the state that is wanted, not a flip of the current one: a barred account gets
// barred=0, any other barred=1. Sending it twice therefore asks for the same state twice.
std::string barForm(const PageInput& in, int64_t seq, bool barred) {
    return Html::form("/account/bar", in.csrf, "inline") + "<input type=\"hidden\" name=\"seq\" value=\"" + std::to_string(seq) +
           "\"><input type=\"hidden\" name=\"barred\" value=\"" + (barred ? "0" : "1") + "\">" +
           button(barred ? label("제한 해제", "Unbar") : label("접속 제한", "Bar")) + "</form>";
}

}  // namespace

// With an empty search the pattern is "%%", which matches every account, so the page opens on the
// 100 highest SEQs.
std::string accountsPage(PageInput& in) {
    const std::string q = queryOr(in, "q");
    std::string out = "<form method=\"get\" action=\"/accounts\" class=\"search\">" + field("q", label("이름 또는 SEQ", "Name or SEQ"), "search", q) +
                      button(label("검색", "Search")) + "</form>";
    // Wildcards typed by the operator are escaped to match themselves: "a_b" becomes "%a\_b%" and
    // finds only names holding "a_b", not "axb". The backslash is the one named in the query's
    // ESCAPE clause and so has to be escaped too.
    std::string pattern = "%";
    for (char c : q) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    int64_t seq = -1;
    // Digits only and at most 18 of them: the largest such number, 999999999999999999, fits an
    // int64_t, so stoll cannot throw. Otherwise seq stays -1 and the name alone decides.
    if (!q.empty() && q.size() < 19 && q.find_first_not_of("0123456789") == std::string::npos) seq = std::stoll(q);
    // The two conditions are joined by OR, so "12" finds account 12 and also names containing
    // "12". COALESCE turns a missing name into '', since NULL LIKE '%%' would not be true and
    // would drop unnamed accounts from the full list.
    const DbResult rows = in.tx.exec("SELECT seq, name, user_level, last_login, barred FROM accounts "
                                     "WHERE seq = ? OR COALESCE(name, '') LIKE ? ESCAPE '\\' ORDER BY seq DESC LIMIT 100",
                                     {seq, pattern});
    out += "<table id=\"accounts\">" + head({"SEQ", label("기지 이름", "Base name"), label("레벨", "Level"), label("골드", "Gold"),
                                             label("보석", "Gems"), label("마지막 접속", "Last login"), label("접속 제한", "Barred")});
    for (const DbRow& r : rows.rows) {
        const int64_t s = r.getInt(0);
        out += "<tr><td class=\"n\"><a href=\"/account?seq=" + std::to_string(s) + "\">" + std::to_string(s) + "</a></td>" +
               cell(r.isNull(1) ? "" : r.getText(1)) + cell(r.getInt(2)) + cell(saveValue(in.tx, s, "GOLD")) +
               cell(saveValue(in.tx, s, "CASH")) + cell(Html::time(r.getInt(3))) +
               cell(r.getInt(4) ? label("제한됨", "barred") : "-") + "</tr>";
    }
    if (rows.empty()) out += "<tr><td colspan=\"7\">" + escape(label("찾는 계정이 없습니다", "No account found")) + "</td></tr>";
    return out + "</table>";
}

// For an unknown `seq` this sets `found` to false and returns an empty string, so the caller must
// look at `found` before using the result.
std::string accountPage(PageInput& in, int64_t seq, bool& found) {
    const DbResult a = in.tx.exec("SELECT seq, name, user_level, last_login, barred, created_at, version, save_cnt, platform "
                                  "FROM accounts WHERE seq = ?", {seq});
    found = !a.empty();
    if (!found) return {};
    const DbRow& r = a.rows[0];
    const bool barred = r.getInt(4) != 0;
    std::string out = "<table class=\"facts\" id=\"account\">";
    // Numbers are made strings here so that one array and one loop can hold every fact; the loop
    // escapes both name and value.
    const std::pair<std::string, std::string> facts[] = {
        {"SEQ", std::to_string(seq)},
        {label("기지 이름", "Base name"), r.isNull(1) ? "" : r.getText(1)},
        {label("레벨", "Level"), std::to_string(r.getInt(2))},
        {label("골드", "Gold"), saveValue(in.tx, seq, "GOLD")},
        {label("보석", "Gems"), saveValue(in.tx, seq, "CASH")},
        {label("마지막 접속", "Last login"), Html::time(r.getInt(3))},
        {label("가입", "Created"), Html::time(r.getInt(5))},
        {label("버전", "Version"), r.getText(6)},
        {"SAVECNT", std::to_string(r.getInt(7))},
        {label("접속 제한", "Barred"), barred ? label("제한됨", "barred") : "-"},
    };
    for (const auto& [name, value] : facts) out += "<tr><th>" + escape(name) + "</th>" + cell(value) + "</tr>";
    out += "</table>" + barForm(in, seq, barred);
    out += "<h2>" + escape(label("저장 기록", "Save history")) + "</h2><table id=\"history\">" +
           head({"ID", label("시각", "Time"), label("종류", "Kind"), "SAVECNT", label("로그", "Log"), ""});
    // Newest first and at most 200, so older saves have no rollback button on this page.
    const DbResult history = in.tx.exec("SELECT id, at, kind, save_cnt, log FROM save_history WHERE seq = ? ORDER BY id DESC LIMIT 200", {seq});
    for (const DbRow& h : history.rows) {
        const int64_t id = h.getInt(0);
        // The form sends the account's seq beside the history id, so the receiver knows both which
        // save is meant and whose it is.
        out += "<tr>" + cell(id) + cell(Html::time(h.getInt(1))) + cell(h.getText(2)) + cell(h.getInt(3)) + cell(h.getText(4)) + "<td>" +
               Html::form("/account/rollback", in.csrf, "inline confirm") + "<input type=\"hidden\" name=\"seq\" value=\"" +
               std::to_string(seq) + "\"><input type=\"hidden\" name=\"history\" value=\"" + std::to_string(id) + "\">" +
               button(label("이 시점으로 되돌리기", "Roll back to here")) + "</form></td></tr>";
    }
    if (history.empty()) out += "<tr><td colspan=\"6\">" + escape(label("저장 기록이 없습니다", "No save pushes yet")) + "</td></tr>";
    return out + "</table>";
}

std::string couponsPage(PageInput& in) {
    std::string out = Html::form("/coupons", in.csrf, "create") + field("code", label("코드", "Code")) +
                      field("reward", label("보상", "Reward") + " (CASH|100|GOLD|5000)") + field("days", label("유효 일수", "Days valid") + " (0 = ∞)", "number", "0") +
                      field("max_uses", label("최대 사용", "Max uses") + " (0 = ∞)", "number", "0") + button(label("쿠폰 만들기", "Create coupon")) + "</form>";
    out += "<table id=\"coupons\">" + head({label("코드", "Code"), label("보상", "Reward"), label("만료", "Expires"), label("최대 사용", "Max uses"),
                                           label("사용 횟수", "Uses"), label("만든 때", "Created")});
    // The loop's range is a member of the result exec returns, which keeps that whole temporary
    // alive until the loop ends. A max_uses of 0 is shown as ∞, matching the hint in the form
    // above. Coupons created at the same time are ordered by code, so the list keeps its order
    // between visits.
    for (const DbRow& r : in.tx.exec("SELECT code, reward, expires_at, max_uses, uses, created_at FROM coupons ORDER BY created_at DESC, code").rows)
        out += "<tr>" + cell(r.getText(0)) + cell(r.getText(1)) + cell(Html::time(r.getInt(2))) +
               (r.getInt(3) ? cell(r.getInt(3)) : cell(std::string("∞"))) + cell(r.getInt(4)) + cell(Html::time(r.getInt(5))) + "</tr>";
    return out + "</table>";
}

std::string promosPage(PageInput& in) {
    std::string out = Html::form("/promos", in.csrf, "create") + field("package", label("패키지", "Package")) + field("name", label("이름", "Name")) +
                      field("icon", label("아이콘", "Icon")) + field("featured", label("추천", "Featured") + " (0-2)", "number", "0") +
                      field("position", label("순서", "Position"), "number", "0") + button(label("추가 또는 변경", "Add or change")) + "</form>";
    out += "<table id=\"promos\">" + head({label("패키지", "Package"), label("이름", "Name"), label("아이콘", "Icon"), label("추천", "Featured"),
                                          label("순서", "Position"), ""});
    // Each row carries a form of its own, with the package as the key of the entry to remove. It
    // is escaped because it stands inside an attribute, where a quote would end the value early.
    for (const DbRow& r : in.tx.exec("SELECT package, name, icon, featured, position FROM promo_games ORDER BY position, package").rows)
        out += "<tr>" + cell(r.getText(0)) + cell(r.getText(1)) + cell(r.getText(2)) + cell(r.getInt(3)) + cell(r.getInt(4)) + "<td>" +
               Html::form("/promos/remove", in.csrf, "inline confirm") + "<input type=\"hidden\" name=\"package\" value=\"" +
               escape(r.getText(0)) + "\">" + button(label("삭제", "Remove")) + "</form></td></tr>";
    return out + "</table>";
}

std::string settingsPage(PageInput& in) {
    std::string out = "<table id=\"settings\">" + head({label("이름", "Name"), label("값", "Value"), label("기본값", "Default")});
    // The rows come from the list of known names, not from a table. Each setting has its own form
    // with its name in a hidden field, so a Save posts one setting and leaves edits in other rows
    // unsent.
    for (const std::string_view name : Settings::names()) {
        // A string_view does not convert to std::string by itself, and cell takes a std::string.
        const std::string n(name);
        out += "<tr>" + cell(n) + "<td>" + Html::form("/settings", in.csrf, "inline") + "<input type=\"hidden\" name=\"name\" value=\"" +
               escape(n) + "\"><input type=\"text\" name=\"value\" value=\"" + escape(Settings::get(in.tx, name)) + "\">" +
               button(label("저장", "Save")) + "</form></td>" + cell(Settings::defaultOf(name)) + "</tr>";
    }
    return out + "</table>";
}

std::string basesPage(PageInput& in) {
    std::string out = Html::form("/bases", in.csrf, "create") + field("count", label("개수", "Count"), "number", "10") +
                      button(label("기지 생성", "Make bases")) + "</form>";
    out += "<table id=\"bases\">" + head({"ID", label("이름", "Name"), label("레벨", "Level"), label("배치 레벨", "Layout level")});
    // Only the 500 highest ids are listed, so a base just made shows at the top.
    for (const DbRow& r : in.tx.exec("SELECT id, name, user_level, set_level FROM generated_bases ORDER BY id DESC LIMIT 500").rows)
        out += "<tr>" + cell(r.getInt(0)) + cell(r.getText(1)) + cell(r.getInt(2)) + cell(r.getInt(3)) + "</tr>";
    return out + "</table>";
}

std::string auditPage(PageInput& in) {
    std::string out = "<table id=\"audit\">" + head({label("시각", "Time"), label("누가", "Who"), label("무엇", "What"), label("이전", "Before"),
                                                     label("이후", "After")});
    for (const AuditEntry& e : auditLog(in.tx, 500))
        out += "<tr>" + cell(Html::time(e.at)) + cell(e.who) + cell(e.what) + cell(e.before) + cell(e.after) + "</tr>";
    return out + "</table>";
}

std::string livePage(PageInput& in, const LiveInput& live) {
    const int64_t now = in.clock.now();
    const int64_t accounts = in.tx.exec("SELECT COUNT(*) FROM accounts").rows[0].getInt(0);
    // Counts accounts whose last login is at or after the start of the current day by in.clock.
    // COUNT(*) gives one row even for an empty table, so rows[0] exists.
    const int64_t today = in.tx.exec("SELECT COUNT(*) FROM accounts WHERE last_login >= ?", {in.clock.dayStart(in.clock.dayOf(now))}).rows[0].getInt(0);
    std::string out = "<table class=\"facts\" id=\"totals\">";
    // The values stay int64_t, so the loop below picks the numeric cell. The last figure is the
    // sum of four counters: header timeouts, body timeouts, too large and refused.
    const std::pair<std::string, int64_t> totals[] = {
        {label("열린 연결", "Open connections"), int64_t(live.http.open)},
        {label("계정", "Accounts"), accounts},
        {label("오늘 접속한 플레이어", "Players today"), today},
        {label("오류 (시작 이후)", "Errors (since start)"), live.metrics.faults()},
        {label("느린 연결 제한", "Slow-client limits hit"), int64_t(live.http.headerTimeouts + live.http.bodyTimeouts + live.http.tooLarge + live.http.refused)},
    };
    for (const auto& [name, value] : totals) out += "<tr><th>" + escape(name) + "</th>" + cell(value) + "</tr>";
    out += "</table><h2>" + escape(label("최근 5분 페이지별", "Pages over the last 5 minutes")) + "</h2><table id=\"pages\">" +
           head({label("페이지", "Page"), label("요청", "Requests"), label("초당 요청", "Requests/s"), "p50 ms", "p99 ms", label("오류", "Errors")});
    // Taken from the steady clock, not in.clock, so setting the system time does not shift the
    // figures' window.
    const auto second = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const auto pages = live.metrics.live().pages(second);
    for (const LiveFigures::Page& p : pages)
        out += "<tr>" + cell(p.name) + cell(p.requests) + cell(fixed(p.perSecond, "%.2f")) + cell(fixed(p.p50Ms, "%.2f")) +
               cell(fixed(p.p99Ms, "%.2f")) + cell(p.errors) + "</tr>";
    if (pages.empty()) out += "<tr><td colspan=\"6\">" + escape(label("최근 요청이 없습니다", "No requests lately")) + "</td></tr>";
    return out + "</table><p class=\"hint\">" + escape(label("10초마다 새로 고칩니다", "Refreshes every 10 seconds")) + "</p>";
}

}  // namespace server::admin
