// The cross-promotion service: a GET query parsed and checked as the server does, then answered
// against a database with one account and one promoted game (rolled back after each input).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ServerDatabase.h"
#include "server/FormField.h"
#include "server/PromoPage.h"
#include "server/RequestText.h"
#include "shared/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::LogCapture quiet;  // a rejected input logs why; thousands a second would drown the run
    static const server::ServerClock clock;
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    if (!server::RequestText::isValidUtf8(query)) return 0;
    server::PromoQuery q;
    for (auto& [name, value] : server::FormField::parseQuery(query)) {
        if (!server::RequestText::isValidUtf8(value) || server::RequestText::hasControl(value, false)) return 0;
        q.emplace(name, std::move(value));
    }
    fuzzdb::rolledBack([&](server::DbTx& tx) {
        server::promoAnswer(tx, clock, q).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    });
    return 0;
}
