/*
 * Counts the rows of the planet star table; a table that cannot be read or has no rows gives 0 and
 * one line on stderr.
 */
#include "server/GameTables.h"

#include <cstdio>

#include "data/DataLoader.h"
#include "engine/Resources.h"
#include "progression/StarItem.h"

namespace server {

StarStages StarStages::load() {
    std::vector<StarItem> rows;
    if (!DataLoader::readTable("Datas\\qark_stars", rows) || rows.empty()) {
        std::fprintf(stderr, "no planet table under %s: planet development is refused\n", engine::Resources::root().string().c_str());
        return {};
    }
    return {static_cast<int64_t>(rows.size())};
}

}  // namespace server
