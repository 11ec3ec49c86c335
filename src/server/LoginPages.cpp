#include "server/LoginPages.h"

#include <algorithm>
#include <charconv>

#include "server/Account.h"
#include "server/JsonField.h"
#include "server/RankCounts.h"
#include "server/RequestIds.h"
#include "server/ResultCode.h"
#include "server/Settings.h"
#include "shared/WireFormat.h"
#include "util/TavText.h"

namespace server {
namespace {

// The client description that login and registration send.
struct ClientInfo {
    std::string version, platform, device, userId, pushId, region;
};

// Version, platform and player id are required, and lacking one gives nullopt; device, push id and
// region fall back to empty text.
std::optional<ClientInfo> readClientInfo(const nlohmann::json& req) {
    auto text = [&](const char* key, size_t max) { return JsonField::getString(req, key, max); };
    ClientInfo c;
    const auto version = text("VER", 32), platform = text("PLATFORM", 8), device = text("DEVICE", 128),
               userId = text("USERID", 128), pushId = text("PUSHID", 512), region = text("REGION", 64);
    if (!version || !platform || !userId) return std::nullopt;
    c.version = *version;
    c.platform = *platform;
    c.userId = *userId;
    c.device = device.value_or("");
    c.pushId = pushId.value_or("");
    c.region = region.value_or("");
    return c;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is one per character in
// valid UTF-8: "가A" is four bytes but counts as 2.
size_t codePoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

// Finds the account of a platform player, creating it on first sight.
Account findOrCreate(PageContext& ctx, const ClientInfo& c) {
    if (auto found = Account::byUser(ctx.tx, c.platform, c.userId)) return *found;
    // A concurrent request may insert the same player after the lookup above; the conflict clause
    // then makes this a no-op, and the second lookup reads the row that won.
    const DbResult made = ctx.tx.exec("INSERT INTO accounts (platform, user_id, created_at, star_time) VALUES (?, ?, ?, ?) "
                                      "ON CONFLICT (platform, user_id) DO NOTHING",
                                      {c.platform, c.userId, ctx.clock.now(), ctx.clock.now()});
    auto created = Account::byUser(ctx.tx, c.platform, c.userId);
    if (!created) throw DbError("account vanished after insert");
    // Only the call that inserted the row adds the account to the rank counts, so a player is not
    // counted twice.
    if (made.changes == 1) RankCounts::moveAccount(ctx.tx, created->seq, true);
    return *created;
}

void storeClientInfo(PageContext& ctx, int64_t seq, const ClientInfo& c) {
    ctx.tx.send("UPDATE accounts SET version = ?, device = ?, region = ?, push_id = ?, last_login = ? WHERE seq = ?",
                {c.version, c.device, c.region, c.pushId, ctx.clock.now(), seq});
}

// Returns the refusal to send, or nullopt when the client may go on. Callers dereference the
// client only after this, since a missing description is refused here.
std::optional<Answer> refuseClient(PageContext& ctx, const std::optional<ClientInfo>& c) {
    if (!c || (c->platform != "AOS" && c->platform != "IOS" && c->platform != "PC"))
        return makeAnswer(ResultCode::ERROR, "잘못된 요청입니다.");
    if (c->userId.empty()) return makeAnswer(ResultCode::ERROR, "사용자 아이디가 없습니다.");
    // With no minimum version set, the version is not checked.
    const std::string minimum = Settings::get(ctx.tx, Settings::MIN_VERSION);
    if (!minimum.empty() && versionOlder(c->version, minimum))
        return makeAnswer(ResultCode::REFUSED_SHOWN, "새로운 버전으로 업데이트 해주세요.");
    return std::nullopt;
}

// The daily package's days a login pays: the grant string and how many times the device grants it.
struct DailyPayment {
    std::string reward;
    int64_t days = 0;
};

DailyPayment paymentOf(const Answer& kept) {
    DailyPayment p;
    if (!kept.is_object()) return p;
    if (auto r = kept.find("DAILYREWARD"); r != kept.end() && r->is_string()) p.reward = r->get<std::string>();
    if (auto d = kept.find("DAILYCOUNT"); d != kept.end() && d->is_number_integer()) p.days = d->get<int64_t>();
    return p;
}

// The daily package pays every day from the one after the last paid up to today, never past its end.
// A login that carries a request id keeps what it paid under that id, in this transaction: its
// resend (the answer lost, the device restarted) is told the same days again and pays none. Only the
// payment is kept, never the answer, which holds the login key: each resend is given a key of its own.
DailyPayment payDaily(PageContext& ctx, const Account& account, int64_t today) {
    const bool hasId = RequestIds::formOf(ctx.request) == RequestIds::Form::VALID;
    const std::string id = hasId ? ctx.request[WireKey::REQID].get<std::string>() : std::string();
    if (hasId)
        if (auto kept = RequestIds::findText(ctx.tx, account.seq, id)) return paymentOf(Answer::parse(*kept, nullptr, false));

    DailyPayment p;
    p.days = account.daily_reward.empty() ? 0 : std::max<int64_t>(0, std::min(today, account.daily_end) - account.daily_paid);
    if (p.days == 0) return p;
    p.reward = account.daily_reward;
    ctx.tx.send("UPDATE accounts SET daily_paid = ? WHERE seq = ?", {today, account.seq});
    if (hasId) {
        Answer kept = Answer::object();
        kept["DAILYREWARD"] = p.reward;
        kept["DAILYCOUNT"] = p.days;
        RequestIds::keepText(ctx.tx, account.seq, id, kept.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                             ctx.clock.now());
    }
    return p;
}

}  // namespace

// Splits both texts at the dots and compares the numbers from the left, padding the shorter list
// with zeros: "1.2" equals "1.2.0", so neither is older.
bool versionOlder(const std::string& a, const std::string& b) {
    auto parts = [](const std::string& s) {
        std::vector<int64_t> out;
        size_t at = 0;
        while (at <= s.size()) {
            size_t dot = s.find('.', at);
            if (dot == std::string::npos) dot = s.size();
            int64_t n = 0;
            // n stays 0 when the part does not start with a number, so an empty text reads as {0};
            // "3b" reads as 3.
            std::from_chars(s.data() + at, s.data() + dot, n);
            out.push_back(n);
            at = dot + 1;
        }
        return out;
    };
    std::vector<int64_t> pa = parts(a), pb = parts(b);
    const size_t n = std::max(pa.size(), pb.size());
    pa.resize(n, 0);
    pb.resize(n, 0);
    return pa < pb;
}

bool isValidBaseName(const std::string& name) {
    return !name.empty() && codePoints(name) <= 8 && TavText::getUTF8(name) == name &&
           TavText::checkHangulEnglishNumeric(name);
}

Answer pageLogin(PageContext& ctx) {
    const auto client = readClientInfo(ctx.request);
    if (auto refusal = refuseClient(ctx, client)) return *refusal;
    Account account = findOrCreate(ctx, *client);
    if (account.barred) return makeAnswer(ResultCode::BARRED, "접속이 제한 된 유저입니다.");
    storeClientInfo(ctx, account.seq, *client);
    if (!account.name) return makeAnswer(ResultCode::NO_NAME);

    const int64_t today = ctx.clock.today();
    const int64_t loginKey = newLoginKey();
    const DailyPayment payment = payDaily(ctx, account, today);
    ctx.tx.send("UPDATE accounts SET login_key = ? WHERE seq = ?", {loginKey, account.seq});
    const bool subscribed = !account.daily_reward.empty() && today <= account.daily_end;

    Answer a = makeAnswer(ResultCode::OK);
    a["SEQ"] = account.seq;
    a["STATE"] = account.take_server_copy ? 2 : 0;
    a["LOGINKEY"] = loginKey;
    a["DAILYEFFECT"] = subscribed ? 1 : 0;
    a["DAILYREWARD"] = payment.reward;
    a["DAILYCOUNT"] = payment.days;
    a["TOCREWARD"] = Settings::getInt(ctx.tx, Settings::TOC_REWARD);
    a["SAVECNT"] = account.save_cnt;
    a["NAME"] = *account.name;
    a["TODAY"] = today;
    a["ATTENTION"] = account.attention;
    a["ATTENTIONLAST"] = account.attention_last;
    a["SERVERTIME"] = ctx.clock.now();
    a["STARLEVEL"] = account.star_level;
    a["STARTIME"] = account.star_time;
    return a;
}

Answer pageNicknameRegist(PageContext& ctx) {
    const auto name = JsonField::getString(ctx.request, "NAME", 64);
    if (!name || !isValidBaseName(*name))
        return makeAnswer(ResultCode::REFUSED, "기지이름은 한글, 영문, 숫자로 8글자까지 가능합니다.");

    // A new player registers before any login has succeeded, so the request then carries 0 for the
    // account number and key; the account is found by its platform player id, as login finds it.
    std::optional<Account> account;
    const auto seq = JsonField::getInt(ctx.request, "SEQ", 0, INT64_MAX);
    if (ctx.request.contains("SEQ") && !seq) return makeAnswer(ResultCode::ERROR, "잘못된 요청입니다.");
    if (seq && *seq != 0) {
        Answer refusal;
        account = authenticate(ctx, refusal);
        if (!account) return refusal;
    } else {
        const auto client = readClientInfo(ctx.request);
        if (auto refusal = refuseClient(ctx, client)) return *refusal;
        account = findOrCreate(ctx, *client);
        if (account->barred) return makeAnswer(ResultCode::BARRED, "접속이 제한 된 유저입니다.");
    }
    // Kept under the account itself, however the request named it: finding or creating it again changes nothing.
    if (auto kept = RequestIds::seen(ctx, account->seq)) return *kept;
    if (account->name) return makeAnswer(ResultCode::REFUSED, "이미 기지이름이 등록된 계정입니다.");
    if (!ctx.tx.exec("SELECT 1 FROM accounts WHERE name = ?", {*name}).empty())
        return makeAnswer(ResultCode::REFUSED, "이미 사용중인 기지이름입니다.");
    ctx.tx.exec("UPDATE accounts SET name = ? WHERE seq = ?", {*name, account->seq});
    return makeAnswer(ResultCode::OK);
}

}  // namespace server
