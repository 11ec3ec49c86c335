// The save keys of the exchange with the server: what a push sends for each and what a fetch does.
#include <functional>

#include "data/GameData.h"
#include "net/NetworkManager.h"
#include "net/SocialManager.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"
#include "progression/StarManager.h"
#include "util/TavJson.h"

using Json = nlohmann::ordered_json;

namespace {

// One row ties a key's wire name to both directions of its conversion. Either function may be
// empty, so callers test it before the call; calling an empty std::function throws. The name is a
// bare pointer and must outlive the table, which string literals do.
struct Key {
    const char* name;
    std::function<std::optional<Json>()> push;    // null: not pushed
    std::function<void(const Json&)> fetch;      // takes the fetched object; null: the key is ignored
};

// The table is built once, on the first call, and shared from then on. Only the functions are
// stored, not the values: each getter runs when a push asks for its key, so it reports the state
// of that moment.
const std::vector<Key>& keys() {
    static const std::vector<Key> table = [] {
        GameData& d = GameData::getInstance();
        // Fetched values are read through their text, so the server may send numbers or numeric strings.
        auto intKey = [](const char* name, std::function<int()> get, std::function<void(int)> set) {
            // A null setter has to become a null fetch here. Wrapped in the lambda
            // unconditionally, it would look callable to applyFetched and throw when run. With a
            // setter, the row does not test whether the object holds the key: whatever JsonGetInt
            // answers goes to the setter.
            return Key{name, [get] { return std::optional<Json>(get()); },
                       set ? std::function<void(const Json&)>([set, name](const Json& o) { set(GameData::JsonGetInt(o, name)); })
                           : nullptr};
        };
        auto stringKey = [](const char* name, std::function<std::string()> get, std::function<void(const std::string&)> set) {
            // Strings follow the integer rule, push-only rows included. An empty string is still a
            // value and is pushed as "", so a DAILYREWARD that was never set goes out as empty
            // text rather than being left out.
            return Key{name, [get] { return std::optional<Json>(get()); },
                       set ? std::function<void(const Json&)>([set, name](const Json& o) { set(GameData::JsonGetString(o, name)); })
                           : nullptr};
        };
        // Amounts stay uint64_t in both directions. For example, 9007199254740993 passed through a
        // double would come back as 9007199254740992. Unlike the two helpers above, this one has
        // no test for a null setter, so each amount row must supply one.
        auto amountKey = [](const char* name, std::function<uint64_t()> get, std::function<void(uint64_t)> set) {
            return Key{name, [get] { return std::optional<Json>(get()); },
                       [set, name](const Json& o) { set(GameData::JsonGetULong(o, name)); }};
        };
        // The rows capture c and d by reference although both are locals of this initializer. Both
        // are themselves references, so the captures bind to the manager and the game data, not to
        // the stack, and stay usable after the initializer returns.
        CannonManager& c = CannonManager::getInstance();
        // Names must be unique, since the lookup stops at the first match; the order of rows has
        // no other effect. SAVECNT is not symmetric: a push sends the device's own count, while a
        // fetch stores the server's in mn_SaveCntServer and leaves the device's alone. REMOVEADS
        // goes out as 1 or 0 and comes back as on for any text other than "0".
        return std::vector<Key>{
            intKey("SAVECNT", [&d] { return d.getSaveCnt(); }, [&d](int n) { d.mn_SaveCntServer = n; }),
            stringKey("NAME", [&d] { return d.mstr_Name; }, [&d](const std::string& s) { d.mstr_Name = s; }),
            stringKey("PUSHID", [] { return SocialManager::getInstance().getPushID(); }, nullptr),
            // Amounts travel as exact whole numbers: a double would round them above 2^53.
            amountKey("GOLD", [&d] { return d.getGold(); }, [&d](uint64_t n) { d.setGold(n); }),
            amountKey("CASH", [&d] { return d.getCash(); }, [&d](uint64_t n) { d.setCash(n); }),
            intKey("USER_LEVEL", [&d] { return d.getLevel(); }, [&d](int n) { d.setLevel(n); }),
            amountKey("USER_EXP", [&d] { return d.getExp(); }, [&d](uint64_t n) { d.setExp(n); }),
            intKey("SETLEVEL", [&c] { return c.getMakeLevel(); }, nullptr),
            stringKey("SETINFO", [&c] { return c.getMakeString(); }, nullptr),
            stringKey("CANNON_DATA", [&c] { return c.getMakeString_Cannon(); }, [&c](const std::string& s) { c.setMakeString_Cannon(s); }),
            stringKey("OPTION_DATA", [&c] { return c.getMakeString_Option(); }, [&c](const std::string& s) { c.setMakeString_Option(s); }),
            stringKey("REMODELING_DATA", [&c] { return c.getMakeString_Remodeling(); },
                      [&c](const std::string& s) { c.setMakeString_Remodeling(s); }),
            stringKey("ARTEFACT_DATA", [&c] { return c.getMakeString_Artefact(); },
                      [&c](const std::string& s) { c.setMakeString_Artefact(s); }),
            stringKey("SHOP_DATA", [&d] { return d.getShopString(); }, [&d](const std::string& s) { d.setShopString(s); }),
            stringKey("SKIN_DATA", [] { return SkinManager::getInstance().getSaveString(); },
                      [](const std::string& s) { SkinManager::getInstance().setSaveString(s); }),
            stringKey("SPEED_DATA", [&d] { return d.getSpeedString(); }, [&d](const std::string& s) { d.setSpeedString(s); }),
            intKey("ITEM_BOMB", [&d] { return d.getItem_Bomb(); }, [&d](int n) { d.setItem_Bomb(n); }),
            intKey("ITEM_ELECTRO", [&d] { return d.getItem_Electric(); }, [&d](int n) { d.setItem_Electric(n); }),
            intKey("ITEM_OVERHIT", [&d] { return d.getItem_Overhit(); }, [&d](int n) { d.setItem_Overhit(n); }),
            intKey("OPTION_SEQ", [&d] { return d.getUnitIndex(); }, [&d](int n) { d.setUnitIndex(n); }),
            intKey("LEVELUP_REWARD", [&d] { return d.getLevelUpReward(); }, [&d](int n) { d.setLevelUpReward(n); }),
            intKey("FREE_ARTEFACT", [&d] { return d.getFreeArtefact(); }, [&d](int n) { d.setFreeArtefact(n); }),
            Key{"REMOVEADS", [&d] { return std::optional<Json>(d.getRemoveAds() ? 1 : 0); },
                [&d](const Json& o) { d.setRemoveAds(GameData::JsonGetString(o, "REMOVEADS") != "0"); }},
            stringKey("DAILYREWARD", [&d] { return d.mstr_DailyReward.value_or(""); }, nullptr),
            intKey("DAILYCOUNT", [&d] { return d.mn_DailyCount; }, nullptr),
            stringKey("DAILYSTART", [&d] { return d.mstr_DailyRegistDay.value_or(""); }, nullptr),
            stringKey("INSTALLEDGAME", [&d] { return d.getInstalledGameString(); },
                      [&d](const std::string& s) { d.setInstalledGameString(s); }),
            intKey("USER_COMPOSE", [&d] { return d.getComposeMax(); }, [&d](int n) { d.setComposeMax(n); }),
            intKey("USER_ARTEFACT", [&d] { return d.getArtefactMax(); }, [&d](int n) { d.setArtefactMax(n); }),
            intKey("USER_KILL", [&d] { return d.getKillMax(); }, [&d](int n) { d.setKillMax(n); }),
            intKey("STAR", [&d] { return d.getStar(); }, [&d](int n) { d.setStar(n); }),
            intKey("AUTOPLAY", [&d] { return d.getCanAutoPlay(); }, [&d](int n) { d.setCanAutoPlay(n); }),
            intKey("BOSSLEVEL", [&d] { return d.getBossLevel(); }, [&d](int n) { d.setBossLevel(n); }),
            // Whole seconds left, the fraction cut.
            intKey("FORCEOVERHIT", [&d] { return static_cast<int>(d.getForceOverhitMode()); },
                   [&d](int n) { d.setForceOverhitMode(n); }),
            intKey("FORCEGOLD2X", [&d] { return static_cast<int>(d.getForceGold2XMode()); },
                   [&d](int n) { d.setForceGold2XMode(n); }),
            intKey("ATTENTION", [&d] { return d.mn_Attention.get(); }, nullptr),
            intKey("ATTENTIONLAST", [&d] { return d.mn_AttentionLast.get(); }, nullptr),
            intKey("PVPCOUPON", [&d] { return d.mn_PVPCoupon.get(); }, [&d](int n) { d.mn_PVPCoupon.set(n); }),
            intKey("PVPSCORE", [&d] { return d.mn_PVPScore.get(); }, [&d](int n) { d.mn_PVPScore.set(n); }),
            // Fetched only to take back a claim the server refused.
            intKey("PVPREWARD", [&d] { return d.mn_PVPReward.get(); }, [&d](int n) { d.mn_PVPReward.set(n); }),
            // -1 asks the server to stamp the planet's collection time itself; a fetch brings its stamp.
            Key{"STARTIME", [] { return std::optional<Json>(-1); },
                [](const Json& o) {
                    // An answer without the key leaves the known collection time untouched. The
                    // test matters because this row assigns straight to the field, and a missing
                    // key would otherwise replace the time with whatever the reader gives for it.
                    if (TavJson::JsonDataContainsKey(o, "STARTIME"))
                        StarManager::getInstance().mn_StarTime = static_cast<int64_t>(GameData::JsonGetULong(o, "STARTIME"));
                }},
            // Fetched only to take back a development the server refused.
            intKey("STARLEVEL", [] { return StarManager::getInstance().getLevel(); },
                   [](int n) { StarManager::getInstance().setLevel(n); }),
            // The store token of the purchase being delivered: the server pays each out once.
            stringKey("PURCHASE_TOKEN", [&d] { return d.mstr_PurchaseToken; }, nullptr),
        };
    }();
    return table;
}

// Compares by content, scanning from the top, and gives null for an unknown name. The returned
// pointer stays valid because the table is constant and never grows after it is built.
const Key* findKey(std::string_view name) {
    for (const Key& k : keys())
        if (name == k.name) return &k;
    return nullptr;
}

}  // namespace

// Nullopt means that nothing can be sent for the key, which differs from a value that happens to
// be 0 or "". As the table stands, each row has a push, so only an unknown name gives nullopt.
// "STARTIME" gives -1 whatever the planet's local time is.
std::optional<Json> NetworkManager::pushValue(std::string_view key) {
    const Key* k = findKey(key);
    return k && k->push ? k->push() : std::nullopt;
}

// Takes the whole fetched object, not the single value, because each row reads its own key out of
// it. Unknown names and push-only rows are passed over silently, so a caller may run a full key
// list through here: "PUSHID" and "SETINFO" stand in both lists below and change nothing.
void NetworkManager::applyFetched(std::string_view key, const Json& fetched) {
    if (const Key* k = findKey(key); k && k->fetch) k->fetch(fetched);
}

// Each name here needs a row in the table, or it is skipped without notice. Compared with the
// device's list, this one adds NAME, PVPCOUPON and PVPSCORE and lacks USER_LEVEL and SETLEVEL.
// STARTIME, STARLEVEL and PVPREWARD are in neither list, so a caller has to name them itself.
const std::vector<std::string>& NetworkManager::serverWinsKeys() {
    static const std::vector<std::string> list = {
        "SAVECNT", "NAME", "PUSHID", "GOLD", "CASH", "USER_EXP", "SETINFO", "CANNON_DATA", "OPTION_DATA",
        "REMODELING_DATA", "ARTEFACT_DATA", "SHOP_DATA", "SKIN_DATA", "SPEED_DATA", "ITEM_BOMB", "ITEM_ELECTRO",
        "ITEM_OVERHIT", "OPTION_SEQ", "LEVELUP_REWARD", "REMOVEADS", "FREE_ARTEFACT", "INSTALLEDGAME", "STAR",
        "AUTOPLAY", "USER_ARTEFACT", "USER_COMPOSE", "USER_KILL", "BOSSLEVEL", "FORCEOVERHIT", "FORCEGOLD2X",
        "PVPCOUPON", "PVPSCORE"};
    return list;
}

// Kept apart from the list above rather than derived from it, so a new save key has to be
// considered for both. The list is static, and callers may hold the returned reference.
const std::vector<std::string>& NetworkManager::deviceWinsKeys() {
    static const std::vector<std::string> list = {
        "SAVECNT", "PUSHID", "GOLD", "CASH", "USER_EXP", "USER_LEVEL", "SETINFO", "SETLEVEL", "CANNON_DATA", "OPTION_DATA",
        "REMODELING_DATA", "ARTEFACT_DATA", "SHOP_DATA", "SKIN_DATA", "SPEED_DATA", "ITEM_BOMB", "ITEM_ELECTRO",
        "ITEM_OVERHIT", "OPTION_SEQ", "LEVELUP_REWARD", "REMOVEADS", "FREE_ARTEFACT", "INSTALLEDGAME", "STAR",
        "AUTOPLAY", "USER_ARTEFACT", "USER_COMPOSE", "USER_KILL", "BOSSLEVEL", "FORCEOVERHIT", "FORCEGOLD2X"};
    return list;
}
