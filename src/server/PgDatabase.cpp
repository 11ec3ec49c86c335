#include "server/PgDatabase.h"

namespace server {

std::unique_ptr<Database> openPgDatabase(const std::string& url, std::string& error) {
    error = "PostgreSQL backend not available yet: " + url;
    return nullptr;
}

}  // namespace server
