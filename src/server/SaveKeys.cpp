/*
 * Holds the fixed vocabulary of save keys, each with its kind, its owner and its bounds. The save
 * page looks up every pushed or fetched name here: an unknown name is skipped, a known one is read
 * by its kind and bounds, and the owner decides whether the value is stored as pushed or handled
 * by the server's own rules.
 */
#include "server/SaveKeys.h"

#include <array>

namespace server {
namespace {

constexpr int64_t kIntMax = INT32_MAX;
constexpr int64_t kTextMax = 16 * 1024;  // the longest save string of a full base is a few KB

// Without explicit bounds a key accepts 0 to INT32_MAX. The bounds limit the number for INT and
// the length for STRING; for ULONG the save page does not use them.
constexpr SaveKey stored(std::string_view name, SaveKind kind, int64_t min = 0, int64_t max = kIntMax) {
    return {name, kind, SaveOwner::STORED, min, max};
}
constexpr SaveKey server(std::string_view name, SaveKind kind, int64_t min = 0, int64_t max = kIntMax) {
    return {name, kind, SaveOwner::SERVER, min, max};
}

// The order of entries carries no meaning, but names must stay unique, since the lookup stops at
// the first match. Changing a key's owner also changes where its value is read from on a fetch:
// save_values or the account.
constexpr std::array kKeys = {
    server("SAVECNT", SaveKind::INT),
    server("NAME", SaveKind::STRING, 0, 64),
    server("PUSHID", SaveKind::STRING, 0, 512),
    stored("GOLD", SaveKind::ULONG),
    stored("CASH", SaveKind::ULONG),
    stored("USER_LEVEL", SaveKind::INT, 0, 299),
    stored("USER_EXP", SaveKind::ULONG),
    stored("SETLEVEL", SaveKind::INT),
    stored("SETINFO", SaveKind::STRING, 0, kTextMax),
    stored("CANNON_DATA", SaveKind::STRING, 0, kTextMax),
    stored("OPTION_DATA", SaveKind::STRING, 0, kTextMax),
    stored("REMODELING_DATA", SaveKind::STRING, 0, kTextMax),
    stored("ARTEFACT_DATA", SaveKind::STRING, 0, kTextMax),
    stored("SHOP_DATA", SaveKind::STRING, 0, kTextMax),
    stored("SKIN_DATA", SaveKind::STRING, 0, kTextMax),
    stored("SPEED_DATA", SaveKind::STRING, 0, kTextMax),
    stored("ITEM_BOMB", SaveKind::INT),
    stored("ITEM_ELECTRO", SaveKind::INT),
    stored("ITEM_OVERHIT", SaveKind::INT),
    stored("OPTION_SEQ", SaveKind::INT),
    stored("LEVELUP_REWARD", SaveKind::INT),
    stored("FREE_ARTEFACT", SaveKind::INT),
    stored("REMOVEADS", SaveKind::INT, 0, 1),
    server("DAILYREWARD", SaveKind::STRING, 0, 256),
    server("DAILYCOUNT", SaveKind::INT),
    server("DAILYSTART", SaveKind::STRING, 0, 64),
    stored("INSTALLEDGAME", SaveKind::STRING, 0, kTextMax),
    stored("USER_COMPOSE", SaveKind::INT),
    stored("USER_ARTEFACT", SaveKind::INT),
    stored("USER_KILL", SaveKind::INT),
    stored("STAR", SaveKind::INT, -1, 5),
    stored("AUTOPLAY", SaveKind::INT, 0, 1),
    stored("BOSSLEVEL", SaveKind::INT),
    stored("FORCEOVERHIT", SaveKind::INT),
    stored("FORCEGOLD2X", SaveKind::INT),
    server("ATTENTION", SaveKind::INT, 0, 8),
    server("ATTENTIONLAST", SaveKind::INT),
    server("PVPCOUPON", SaveKind::INT),
    server("PVPSCORE", SaveKind::INT),
    server("PVPREWARD", SaveKind::INT, 0, 2),
    server("STARTIME", SaveKind::INT, INT32_MIN, kIntMax),
    server("STARLEVEL", SaveKind::INT, 0, 1000),
    server("PURCHASE_TOKEN", SaveKind::STRING, 1, 128),
};

}  // namespace

// The match is exact, including case. The pointer refers to the constant table, so it stays valid
// for the whole run and the caller must not free it.
const SaveKey* findSaveKey(std::string_view name) {
    for (const SaveKey& key : kKeys)
        if (key.mstr_Name == name) return &key;
    return nullptr;
}

}  // namespace server
