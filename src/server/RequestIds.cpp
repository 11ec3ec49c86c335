#include "server/RequestIds.h"

#include <algorithm>

#include "shared/WireFormat.h"

namespace server::RequestIds {
namespace {

constexpr size_t kIdLength = 32;
// Expired ids deleted by each id kept: more than one, so the table shrinks back after a busy week.
constexpr int64_t kPruneBatch = 16;

bool isId(std::string_view s) {
    return s.size() == kIdLength && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string idOf(const nlohmann::json& request) { return request[WireKey::REQID].get<std::string>(); }

// The oldest expired ids, a few at a time. PostgreSQL skips the rows another writer is deleting
// rather than queue every writer behind the same oldest rows.
void prune(DbTx& tx, int64_t now) {
    static const std::string sqlite =
        "DELETE FROM request_ids WHERE (seq, reqid) IN (SELECT seq, reqid FROM request_ids WHERE at < ? ORDER BY at LIMIT ?)";
    static const std::string pg = "DELETE FROM request_ids WHERE (seq, reqid) IN "
                                  "(SELECT seq, reqid FROM request_ids WHERE at < ? ORDER BY at LIMIT ? FOR UPDATE SKIP LOCKED)";
    tx.send(tx.dialect() == DbDialect::POSTGRESQL ? pg : sqlite, {now - kKeepSeconds, kPruneBatch});
}

}  // namespace

Form formOf(const nlohmann::json& request) {
    if (!request.is_object() || !request.contains(WireKey::REQID)) return Form::ABSENT;
    const nlohmann::json& id = request[WireKey::REQID];
    return id.is_string() && isId(id.get_ref<const std::string&>()) ? Form::VALID : Form::MALFORMED;
}

Form formOfText(std::string_view text) { return isId(text) ? Form::VALID : Form::MALFORMED; }

std::optional<std::string> findText(DbTx& tx, int64_t account, const std::string& id) {
    const DbResult r = tx.exec("SELECT answer FROM request_ids WHERE seq = ? AND reqid = ?", {account, id});
    if (r.empty()) return std::nullopt;
    return r.rows[0].getText(0);
}

void keepText(DbTx& tx, int64_t account, const std::string& id, const std::string& answer, int64_t now) {
    prune(tx, now);
    // Two copies of one request at once, on two connections: the first to commit acts; the other's
    // insert finds the key taken, which fails its transaction as a retryable conflict, and it runs
    // again to be answered with what the first kept. So the insert travels with the commit.
    tx.send("INSERT INTO request_ids (seq, reqid, at, answer) VALUES (?, ?, ?, ?)", {account, id, now, answer});
}

std::optional<Answer> seen(PageContext& ctx, int64_t account) {
    if (formOf(ctx.request) != Form::VALID) return std::nullopt;
    if (auto text = findText(ctx.tx, account, idOf(ctx.request))) return Answer::parse(*text);
    ctx.keepUnder = account;
    return std::nullopt;
}

void keep(PageContext& ctx, const Answer& answer) {
    if (!ctx.keepUnder) return;
    keepText(ctx.tx, *ctx.keepUnder, idOf(ctx.request), answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), ctx.clock.now());
}

}  // namespace server::RequestIds
