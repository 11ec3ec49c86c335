#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/GameTables.h"
#include "server/Database.h"
#include "server/ServerClock.h"

namespace server {

// An answer in the key order the client reads; never holds a null.
using Answer = nlohmann::ordered_json;

// What a page handler sees of one request: the unwrapped JSON, the request's one transaction,
// the clock, the caller's address (for rate limits; never stored with a player) and what the
// server knows of the game's tables.
struct PageContext {
    const nlohmann::json& request;
    DbTx& tx;
    const ServerClock& clock;
    std::string client;
    const GameTables& tables;
    // The account whose request id this request's answer is to be kept under (RequestIds::seen);
    // none when the request carries no id or was answered with the one kept before.
    std::optional<int64_t> keepUnder{};
};

Answer makeAnswer(int result, std::string_view message = "");

// What a page does in its request's transaction.
using PageBody = std::function<Answer(PageContext&)>;

}  // namespace server
