/*
 * Reads the planet and cannon tables into the forms the server uses: a plain count of planet
 * stages, and a shared set of cannon rows filled on the first call to CannonTables::get().
 */
#include "server/GameTables.h"

#include <cstdio>

#include "shared/DataLoader.h"
#include "shared/Resources.h"
#include "shared/StarItem.h"

namespace server {

StarStages StarStages::load() {
    std::vector<StarItem> rows;
    if (!DataLoader::readTable("Datas\\qark_stars", rows) || rows.empty()) {
        std::fprintf(stderr, "no planet table under %s: planet development is refused\n", engine::Resources::root().string().c_str());
        return {};
    }
    return {static_cast<int64_t>(rows.size())};
}

const CannonTables& CannonTables::get() {
    // A local static is initialised once even when several threads arrive together, and it is
    // const afterwards, so readers need no lock.
    static const CannonTables tables = [] {
        CannonTables t;
        std::vector<CannonInfoRow> rows;
        DataLoader::readTable("Datas/qark_cannon", rows);
        // Each call of the lambda adds one level to its kind, starting from the 0 that operator[]
        // inserts.
        splitCannonKinds(rows, [&t](int32_t kind, const CannonInfoRow&) { ++t.mdic_KindLevels[kind]; });
        DataLoader::readTable("Datas/qark_slots", t.mlst_CannonSlots);
        DataLoader::readTable("Datas/qark_remodeling", t.mlst_CannonRemodelings);
        DataLoader::readTable("Datas/qark_optioncannon", t.mlst_CannonOptionInfos);
        DataLoader::readTable("Datas/qark_optionability", t.mlst_CannonOptionAbilities);
        DataLoader::readTable("Datas/qark_artefact", t.mlst_CannonArtefacts);
        return t;
    }();
    return tables;
}

int32_t CannonTables::levels(int32_t n) const {
    // Uses find because operator[] would insert missing kinds and cannot be used on a const map.
    const auto found = mdic_KindLevels.find(n);
    return found == mdic_KindLevels.end() ? 0 : found->second;
}

}  // namespace server
