/*
 * Converts column values to the type a page asks for, and chooses the storage backend from the
 * prefix of the address.
 */
#include "server/Database.h"

#include <charconv>

#include "server/PgDatabase.h"
#include "server/SqliteDatabase.h"

namespace server {

int64_t DbRow::getInt(size_t i) const {
    const DbValue& v = values.at(i);
    if (const auto* n = std::get_if<int64_t>(&v)) return *n;
    if (const auto* s = std::get_if<std::string>(&v)) {
        int64_t n = 0;
        // The whole text must be a number: "12a" parses as 12 but stops early, so it throws, as do
        // empty and overflowing text. Null gives 0 below.
        const auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), n);
        if (ec == std::errc() && end == s->data() + s->size()) return n;
        throw DbError("column " + std::to_string(i) + " is not an integer: " + *s);
    }
    return 0;
}

std::string DbRow::getText(size_t i) const {
    const DbValue& v = values.at(i);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    // Null reads as empty text; only isNull tells the two apart.
    return {};
}

std::unique_ptr<Database> openDatabase(const std::string& url, std::string& error, DbOptions options) {
    // Dropping the 7 characters of "sqlite:" turns "sqlite::memory:" into ":memory:".
    if (url.rfind("sqlite:", 0) == 0) return openSqliteDatabase(url.substr(7), error, options.mbln_SqliteFullSync);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return openPgDatabase(url, error, options.mn_Processes);
    error = "unknown database address (use sqlite:PATH or postgresql://...): " + url;
    return nullptr;
}

}  // namespace server
