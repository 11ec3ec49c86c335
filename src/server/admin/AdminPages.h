#pragma once

#include <map>
#include <string>

#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/ServerClock.h"
#include "server/ServerMetrics.h"

// The console's pages, each the body of one GET (Html::page wraps it).
namespace server::admin {

struct PageInput {
    DbTx& tx;
    const std::map<std::string, std::string>& query;
    const std::string& csrf;
    const ServerClock& clock;
};

// What the live figures page shows of the game server itself.
struct LiveInput {
    const ServerMetrics& metrics;
    HttpStats http;
};

std::string accountsPage(PageInput& in);
// Null when there is no such account.
std::string accountPage(PageInput& in, int64_t seq, bool& found);
std::string couponsPage(PageInput& in);
std::string promosPage(PageInput& in);
std::string settingsPage(PageInput& in);
std::string basesPage(PageInput& in);
std::string auditPage(PageInput& in);
std::string livePage(PageInput& in, const LiveInput& live);

}  // namespace server::admin
