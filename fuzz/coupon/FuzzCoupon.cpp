// The coupon page: a request read as the server reads every wrapped request, then redeemed against
// a database with one account and one coupon (rolled back after each input).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ServerDatabase.h"
#include "server/CouponPage.h"
#include "server/GameTables.h"
#include "server/RequestText.h"
#include "shared/Log.h"
#include "shared/WireFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::LogCapture quiet;  // a rejected input logs why; thousands a second would drown the run
    static const server::GameTables tables;
    static const server::ServerClock clock;
    const server::RequestText::Read read =
        server::RequestText::read(WireFormat::wrap(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (read.fault != server::RequestText::Fault::NONE || !read.request.is_object()) return 0;
    fuzzdb::rolledBack([&](server::DbTx& tx) {
        server::PageContext ctx{read.request, tx, clock, "127.0.0.1", tables};
        server::pageCoupon(ctx).dump();
    });
    return 0;
}
