#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/PageContext.h"

// Request ids. A request that changes state carries "REQID": 32 lowercase hexadecimal characters,
// made once per logical request and sent again unchanged by every resend of it. The server keeps
// each (account, id) with the answer it gave, written in the transaction of the action itself, so a
// resend is given that answer again and changes nothing. A request without an id (an older client)
// is served as it comes.
namespace server::RequestIds {

// How long an id is kept at least; older ones are pruned a few at a time as new ones are kept.
inline constexpr int64_t kKeepSeconds = 7 * 86400;

// The id a request carries: none, or one that is well formed. A request whose id is malformed
// (not a string of 32 lowercase hexadecimal characters) is refused before any page sees it.
enum class Form { ABSENT, VALID, MALFORMED };
Form formOf(const nlohmann::json& request);
// A query's "REQID" parameter (the cross-promotion service's GET requests).
Form formOfText(std::string_view text);
inline constexpr const char* kMalformedMessage = "요청 번호(REQID)가 올바르지 않습니다.";

// For a page, once it knows the account the request acts for and before it changes anything: the
// answer this account's request id was given before, if any. Otherwise the answer the page gives
// from here on is kept under the id (see keep), refusals included: a resend is answered alike.
std::optional<Answer> seen(PageContext& ctx, int64_t account);
// Keeps the page's answer under the id that seen() found new; nothing when it did not run or found
// the id kept. Called by the server for every page, in the page's transaction.
void keep(PageContext& ctx, const Answer& answer);

// The same two steps for callers without a page context: the answer text kept for
// (account, id), and keeping one. When a concurrent request kept the same id first, keepText's
// transaction fails with a retryable DbError (by the commit at the latest), so that it runs again
// and finds it.
std::optional<std::string> findText(DbTx& tx, int64_t account, const std::string& id);
void keepText(DbTx& tx, int64_t account, const std::string& id, const std::string& answer, int64_t now);

}  // namespace server::RequestIds
