/*
 * Maps ranking measures to their names and back through one table whose order must match RANKTYPE,
 * and holds the single manager.
 */
#include "progression/RankingManager.h"

namespace {
constexpr std::string_view kNames[RANKTYPE_MAX] = {"LEVEL", "COMPOSE", "ARTEFACT", "KILL", "BATTLE"};
}

std::string_view rankTypeName(RANKTYPE type) {
    // Out-of-range values, RANKTYPE_MAX included, give an empty view instead of reading past the
    // table.
    return type >= 0 && type < RANKTYPE_MAX ? kNames[type] : std::string_view();
}

std::optional<RANKTYPE> rankTypeOf(std::string_view name) {
    for (int i = 0; i < RANKTYPE_MAX; ++i)
        if (kNames[i] == name) return static_cast<RANKTYPE>(i);
    return std::nullopt;
}

RankingManager& RankingManager::getInstance() {
    static RankingManager instance;
    return instance;
}
