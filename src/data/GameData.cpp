/*
 * Keeps the player's progress in memory and turns it into one JSON document for the protected
 * local settings, and back. save_string gathers the fields here together with the strings of the
 * cannon, skin, star, shop and game list owners, and write stores the result as Base64. load goes
 * the other way; load_string reads and checks the whole document before it changes a field, so a
 * rejected one leaves the present state alone. Update counts the timers down and starts the
 * autosave. The level is derived from the experience, and the speed list has to hold at least one
 * entry.
 */
#include "data/GameData.h"

#include "shared/TavSave.h"
#include "net/GameListManager.h"
#include "data/ShopRecords.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"
#include "progression/StarManager.h"
#include "engine/FileStore.h"
#include "shared/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "util/TavJson.h"
#include "util/TavText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// The value's text: a JSON string as it is, a number printed in plain decimal.
std::optional<std::string> valueText(const Json& value) {
    // Other kinds, such as floating numbers, booleans and null, have no text here; readInteger
    // deals with floating numbers before it asks.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return std::nullopt;
}

// Integer members: decimal text, or a JSON number that is whole and in range (a device writes "CASH"
// as a floating number, the server may write it as an integer).
template <class T>
std::optional<T> readInteger(const Json& value) {
    // The upper bound is the power of two just above the type's maximum, 2^31 for int32_t, and is
    // itself excluded. A 64-bit maximum has no exact double and would round up to a value out of
    // range. So 1500.0 reads as 1500, while 1500.5 is refused.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d != std::trunc(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d >= std::ldexp(1.0, std::numeric_limits<T>::digits))
            return std::nullopt;
        return static_cast<T>(d);
    }
    const auto text = valueText(value);
    if (!text) return std::nullopt;
    T parsed{};
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, parsed);
    // from_chars stops at the first character that does not fit, so "12a" yields 12 with ptr short
    // of the end and is refused. Too large a number, or a minus sign for an unsigned type, comes
    // back as an error.
    if (ec != std::errc() || ptr != end || text->empty()) return std::nullopt;
    return parsed;
}

// An absent key quietly gives the fallback, while a present but unreadable value also raises the
// flag. The flag is never lowered, so one flag can collect the outcome of many reads.
template <class T>
T member(const Json& data, std::string_view key, T fallback, bool* broken) {
    if (!TavJson::JsonDataContainsKey(data, key)) return fallback;
    if (const auto v = readInteger<T>(data.find(key).value())) return *v;
    if (broken) *broken = true;
    return fallback;
}

}  // namespace

GameData& GameData::getInstance() {
    static GameData instance;
    return instance;
}

GameData::GameData() {
    mp_MakeLevel.setValue(299, 150, 1.12f, 55.0f);
}

// ---- Currencies ----

void GameData::spendGold(uint64_t nValue) {
    // Adding the unsigned complement subtracts modulo 2^64: 500 held and 200 spent leaves 300. The
    // balance is not checked here, so the caller must make sure that nValue is no more than the
    // gold held.
    msv_Gold.add(0 - nValue);
    if (mfn_RefreshGold) mfn_RefreshGold();
}

std::string GameData::getGoldString() const {
    return TavText::getIntToString(getGold());
}

void GameData::addCash(uint64_t nValue) {
    msv_Cash.add(nValue);
    if (mfn_RefreshCash) mfn_RefreshCash();
}

void GameData::spendCash(uint64_t nValue) {
    // Same wrapping subtraction as for gold, with the same precondition on the cash held.
    msv_Cash.add(0 - nValue);
    if (mfn_RefreshCash) mfn_RefreshCash();
}

std::string GameData::getCashString() const {
    return TavText::getIntToString(getCash());
}

// Replaces both callbacks at once; an empty function switches that refresh off. Whatever the
// callbacks capture must live as long as they are set.
void GameData::setCurrencyRefresh(std::function<void()> refreshGold, std::function<void()> refreshCash) {
    mfn_RefreshGold = std::move(refreshGold);
    mfn_RefreshCash = std::move(refreshCash);
}

// ---- Level and experience ----

bool GameData::addExp(uint64_t nValue) {
    // The level is worked out anew from the total, so a large amount can pass several levels in
    // one call and still returns a single true. A level is never lowered here.
    msv_Exp.add(nValue);
    const int level = mp_MakeLevel.getLevel(getExp());
    if (level <= getLevel()) return false;
    setLevel(level);
    return true;
}

// Unlike addExp this sets the level outright, so it can also go down.
void GameData::setExp(uint64_t nValue) {
    msv_Exp.set(nValue);
    setLevel(mp_MakeLevel.getLevel(nValue));
}

// The share of the way from the curve's value for level - 1 to its value for level: with 1000 and
// 1500 there, 1200 experience gives 0.4. The experience must not lie below the lower value, as the
// subtraction is unsigned; taking the level from the experience keeps the two in step.
float GameData::getExpPercent() const {
    const int level = getLevel();
    const uint64_t previous = mp_MakeLevel.getValue(level - 1);
    const uint64_t span = mp_MakeLevel.getValue(level) - previous;
    if (span == 0) return 1.0f;  // a flat curve: the level is as full as it gets
    const float percent = static_cast<float>(getExp() - previous) / static_cast<float>(span);
    // Experience beyond the value for this level would otherwise give more than a full bar.
    return std::min(percent, 1.0f);
}

// ---- Play speed ----

void GameData::addSpeed(int nSpeed) {
    // Duplicates are refused and the list is sorted after each addition, because getSpeedNext
    // finds the next speed by position.
    if (std::find(mlst_Speed.begin(), mlst_Speed.end(), nSpeed) != mlst_Speed.end()) return;
    mlst_Speed.push_back(nSpeed);
    std::sort(mlst_Speed.begin(), mlst_Speed.end());
}

// Steps through the list in a circle: with 100, 150 and 200, 150 leads to 200 and 200 back to 100.
// A speed that is not in the list also leads to the first one. front() needs a list that is not
// empty, which setSpeedString sees to.
int GameData::getSpeedNext(int nCurrent) const {
    const auto it = std::find(mlst_Speed.begin(), mlst_Speed.end(), nCurrent);
    if (it == mlst_Speed.end() || std::next(it) == mlst_Speed.end()) return mlst_Speed.front();
    return *std::next(it);
}

// Speeds are percentages, so 150 sets a time scale of 1.5.
void GameData::applyCurrentSpeed() const {
    engine::Time::setTimeScale(static_cast<float>(getCurrentSpeed()) / 100.0f);
}

// Writes the count first and then the speeds, the order in which setSpeedString reads them.
std::string GameData::getSpeedString() const {
    TavSave save = TavSave::makeInstance();
    save.add(getSpeedCount());
    for (int speed : mlst_Speed) save.add(speed);
    return save.getData();
}

void GameData::setSpeedString(const std::optional<std::string>& value) {
    mlst_Speed.clear();
    if (value && !value->empty()) {
        TavSave save;
        save.setData(*value);
        std::vector<int> speeds;
        const auto count = save.getInt();
        bool whole = count.has_value();
        // Ends at the first value that cannot be read, so a count larger than the data does not
        // keep the loop going. A count of zero or less reads nothing and leads to the default
        // below.
        for (int i = 0; whole && i < *count; ++i) {
            const auto speed = save.getInt();
            if (speed)
                speeds.push_back(*speed);
            else
                whole = false;
        }
        // A list cut short is dropped as a whole; its readable beginning is not used.
        if (whole) mlst_Speed = std::move(speeds);
    }
    // A broken or empty list would leave no speed to play at.
    if (mlst_Speed.empty()) mlst_Speed.push_back(100);
}

// ---- Auto play ----

void GameData::setAutoPlayDo(int n) {
    // Ignored until auto play is available, so setCanAutoPlay(1) has to come first.
    if (msv_CanAutoPlay.get() == 1) msv_AutoPlayDoing.set(n);
}

// ---- Tutorials ----

TUTORIALSTATE GameData::getTutorialState(int nType) const {
    const auto it = mdic_Tutorials.find(nType);
    return it == mdic_Tutorials.end() ? TUTORIALSTATE_NONE : it->second;
}

// Layout: version, number of entries, then a type and a state for each entry. setTutorialString
// must read in the same order.
std::string GameData::makeTutorialString() const {
    TavSave save = TavSave::makeInstance();
    save.add(1);  // format version
    save.add(static_cast<int>(mdic_Tutorials.size()));
    for (const auto& [type, state] : mdic_Tutorials) {
        save.add(type);
        save.add(static_cast<int>(state));
    }
    return save.getData();
}

void GameData::setTutorialString(const std::optional<std::string>& value) {
    mdic_Tutorials.clear();
    if (!value || value->empty()) return;
    TavSave save;
    save.setData(*value);
    // The value is not used, but the read moves on to the count.
    save.getString();  // format version: only one so far
    std::map<int, TUTORIALSTATE> tutorials;
    const auto count = save.getInt();
    if (!count) return;
    // Entries are collected in a local map and moved over at the end. As the member map was
    // cleared at the start, a broken string leaves no tutorial states, not the earlier ones.
    for (int i = 0; i < *count; ++i) {
        const auto type = save.getInt();
        const auto state = save.getInt();
        if (!type || !state) return;  // a broken string is dropped whole
        tutorials[*type] = static_cast<TUTORIALSTATE>(*state);
    }
    mdic_Tutorials = std::move(tutorials);
}

// ---- Server clock ----

void GameData::setServerTime(int64_t nSeconds) {
    // The server's time and the local moment it arrived belong together: getTime adds the time
    // passed since that moment.
    mn_ServerTime = nSeconds;
    setStartTime();
}

void GameData::setStartTime() {
    // Called on its own, this starts the elapsed time from zero again while mn_ServerTime stays,
    // so getTime falls back to the last time the server gave.
    mf_StartTime = engine::Time::realtimeSinceStartup();
}

// Counts real time since startup, so neither the play speed nor a pause affects it. With a server
// time of 1000 and 7.9 seconds elapsed the result is 1007.
int64_t GameData::getTime() const {
    const double elapsed = engine::Time::realtimeSinceStartup() - mf_StartTime;
    return mn_ServerTime + static_cast<int64_t>(elapsed);  // whole seconds, cut toward zero
}

// ---- Local save ----

std::string GameData::getShopString() const {
    // While no shop records exist, the string last loaded is given back, so that a save made
    // meanwhile writes it out again and does not lose it.
    const ShopRecords* shop = ShopRecords::get();
    return shop ? shop->getSaveString() : mstr_ShopData;
}

void GameData::setShopString(const std::string& data) {
    // Kept even when the records exist and take it, as the fallback for getShopString.
    mstr_ShopData = data;
    if (ShopRecords* shop = ShopRecords::get()) shop->setSaveString(data);
}

std::string GameData::getInstalledGameString() const {
    // Works as for the shop: the live list if there is one, else the string last loaded.
    const GameListManager* games = GameListManager::getInstance();
    return games ? games->makeSaveString() : mstr_InstalledGame;
}

void GameData::setInstalledGameString(const std::string& data) {
    mstr_InstalledGame = data;
    if (GameListManager* games = GameListManager::getInstance()) games->setSaveString(data);
}

// The counter goes up before the document is built, so the stored save carries the new number.
// write() alone stores the present state under the old number.
void GameData::save() {
    ++mn_SaveCnt;
    write();
}

void GameData::write() {
    if (!engine::ProtectedSettings::setString(kSaveKey, TavText::Base64Encode(save_string())))
        engine::logWarn("GameData: the local save could not be written");
    // Set back after a failed write too, so the autosave tries again after a full interval and not
    // on every frame.
    mf_SaveTime = kSaveInterval;
}

GameData::LoadState GameData::load() {
    using State = engine::ProtectedSettings::State;
    const engine::ProtectedSettings::Read stored = engine::ProtectedSettings::read(kSaveKey);
    // Tested before the empty value, so that damaged storage is not reported as a first start
    // without a save.
    if (stored.state == State::DAMAGED) return LoadState::DAMAGED;
    if (stored.value.empty()) return LoadState::NONE;
    const auto document = TavText::Base64Decode(stored.value);
    if (!document || !load_string(*document)) {
        // It passed its check, so this game wrote it: kept as it is before the next save replaces it.
        const auto kept = engine::FileStore::keepAside(engine::Settings::instance().file(), "damaged",
                                                       engine::FileStore::Keep::COPY);
        engine::logWarn("GameData: the local save is broken; not loaded (kept as " + kept.string() + ")");
        return LoadState::DAMAGED;
    }
    // RESTORED is passed on only once the document itself has loaded; a restored text that cannot
    // be read ends as DAMAGED above.
    return stored.state == State::RESTORED ? LoadState::RESTORED : LoadState::LOADED;
}

// The keys and value forms here must match what load_string reads. Flags are written as 1 or 0,
// since JsonGetBool takes numbers and not JSON's true and false.
std::string GameData::save_string() const {
    Json doc = Json::object();
    doc["SAVECNT"] = mn_SaveCnt;
    // Amounts are exact whole numbers: a floating number would round them above 2^53. Older documents
    // wrote gold as decimal text and gems and experience in floating form; the readers take all three.
    doc["GOLD"] = getGold();
    doc["CASH"] = getCash();
    doc["USER_LEVEL"] = getLevel();
    doc["USER_EXP"] = getExp();
    const CannonManager& cannons = CannonManager::getInstance();
    doc["CANNON_DATA"] = cannons.getMakeString_Cannon();
    doc["OPTION_DATA"] = cannons.getMakeString_Option();
    doc["REMODELING_DATA"] = cannons.getMakeString_Remodeling();
    doc["ARTEFACT_DATA"] = cannons.getMakeString_Artefact();
    doc["SHOP_DATA"] = getShopString();
    doc["SKIN_DATA"] = SkinManager::getInstance().getSaveString();
    doc["SPEED_DATA"] = getSpeedString();
    doc["ITEM_BOMB"] = getItem_Bomb();
    doc["ITEM_ELECTRO"] = getItem_Electric();
    doc["ITEM_OVERHIT"] = getItem_Overhit();
    doc["OPTION_SEQ"] = mn_UnitIndex;
    doc["LEVELUP_REWARD"] = getLevelUpReward();
    doc["FREE_ARTEFACT"] = getFreeArtefact();
    doc["REMOVEADS"] = mbln_RemoveAds ? 1 : 0;
    doc["INSTALLEDGAME"] = getInstalledGameString();
    doc["USER_COMPOSE"] = getComposeMax();
    doc["USER_ARTEFACT"] = getArtefactMax();
    doc["USER_KILL"] = getKillMax();
    doc["STAR"] = mn_Star;
    doc["AUTOPLAY"] = getCanAutoPlay();
    doc["BOSSLEVEL"] = getBossLevel();
    doc["BGM"] = mbln_BGM ? 1 : 0;
    doc["EFFECT"] = mbln_Effect ? 1 : 0;
    doc["TUTORIAL"] = makeTutorialString();
    doc["FORCEGOLD2X"] = static_cast<double>(getForceGold2XMode());
    doc["FORCEOVERHIT"] = static_cast<double>(getForceOverhitMode());
    doc["VIDEOADREMAIN"] = static_cast<double>(mf_VideoAdRemainTime);
    const StarManager& stars = StarManager::getInstance();
    doc[StarManager::kNotificationKey] = stars.mbln_Notification ? 1 : 0;
    doc[StarManager::kLevelKey] = stars.getLevel();
    // Left out when empty; load_string turns a missing key back into an empty array.
    if (!mj_Outbox.empty()) doc["OUTBOX"] = mj_Outbox;
    // Reward and count are written as a pair or not at all, just as load_string keeps the count
    // only beside a reward.
    if (mn_DailyCountDo > 0 && mstr_DailyRewardDo) {
        doc["DAILYREWARDDO"] = *mstr_DailyRewardDo;
        doc["DAILYCOUNTDO"] = mn_DailyCountDo;
    }
    if (!mstr_LoginReqId.empty()) doc["LOGINREQID"] = mstr_LoginReqId;
    // The package is written only together with its request id, since either one alone is dropped
    // on loading.
    if (!mstr_TocReqId.empty()) {
        doc["TOCREQID"] = mstr_TocReqId;
        doc["TOCPACKAGE"] = mstr_TocPackage;
    }
    // Strings from other owners could hold broken UTF-8; it is replaced rather than failing the save.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool GameData::load_string(std::string_view value) {
    // Empty text counts as success and changes nothing.
    if (value.empty()) return true;
    // The depth limit applies while parsing, so a deeply nested document is refused before
    // anything walks through it.
    const Json doc = BoundedJson::parseOrdered(value, kMaxDocumentDepth);
    if (doc.is_discarded() || !doc.is_object()) return false;

    // Everything is read first and applied only when the whole document is sound.
    bool broken = false;
    // The numeric and flag reads share one flag, so a single unreadable value rejects the
    // document. A missing key does not: it takes its default, which lets documents without newer
    // keys load.
    const int saveCnt = JsonGetInt(doc, "SAVECNT", &broken);
    const uint64_t gold = JsonGetULong(doc, "GOLD", &broken);
    const uint64_t cash = JsonGetULong(doc, "CASH", &broken);
    const uint64_t exp = JsonGetULong(doc, "USER_EXP", &broken);
    // The strings have no broken flag; a missing one arrives as empty text at the setter of its
    // owner.
    const std::string cannonData = JsonGetString(doc, "CANNON_DATA");
    const std::string optionData = JsonGetString(doc, "OPTION_DATA");
    const std::string remodelingData = JsonGetString(doc, "REMODELING_DATA");
    const std::string artefactData = JsonGetString(doc, "ARTEFACT_DATA");
    const std::string speedData = JsonGetString(doc, "SPEED_DATA");
    const std::string shopData = JsonGetString(doc, "SHOP_DATA");
    const std::string skinData = JsonGetString(doc, "SKIN_DATA");
    const int itemBomb = JsonGetInt(doc, "ITEM_BOMB", &broken);
    const int itemElectro = JsonGetInt(doc, "ITEM_ELECTRO", &broken);
    const int itemOverhit = JsonGetInt(doc, "ITEM_OVERHIT", &broken);
    const int optionSeq = JsonGetInt(doc, "OPTION_SEQ", &broken);
    const int levelUpReward = JsonGetInt(doc, "LEVELUP_REWARD", &broken);
    const int freeArtefact = JsonGetInt(doc, "FREE_ARTEFACT", &broken);
    const bool removeAds = JsonGetBool(doc, "REMOVEADS", false, &broken);
    const std::string installedGame = JsonGetString(doc, "INSTALLEDGAME");
    const int compose = JsonGetInt(doc, "USER_COMPOSE", &broken);
    const int artefact = JsonGetInt(doc, "USER_ARTEFACT", &broken);
    const int kill = JsonGetInt(doc, "USER_KILL", &broken);
    const int star = JsonGetInt(doc, "STAR", &broken);
    const int autoPlay = JsonGetInt(doc, "AUTOPLAY", &broken);
    const int bossLevel = JsonGetInt(doc, "BOSSLEVEL", &broken);
    const bool bgm = JsonGetBool(doc, "BGM", false, &broken);
    const bool effect = JsonGetBool(doc, "EFFECT", false, &broken);
    const std::string tutorial = JsonGetString(doc, "TUTORIAL");
    const float forceGold2X = JsonGetFloat(doc, "FORCEGOLD2X", &broken);
    const float forceOverhit = JsonGetFloat(doc, "FORCEOVERHIT", &broken);
    const float videoAdRemain = JsonGetFloat(doc, "VIDEOADREMAIN", &broken);
    // A document without this key means notifications on, whereas a missing BGM or EFFECT key
    // reads as off.
    const bool starNotification = JsonGetBool(doc, StarManager::kNotificationKey, true, &broken);
    const int starLevel = JsonGetInt(doc, StarManager::kLevelKey, &broken);
    // Checked by hand because the helpers cover only single values. Returning here is still
    // harmless, as nothing has been applied yet.
    const auto outbox = doc.find("OUTBOX");
    if (outbox != doc.end() && !outbox->is_array()) return false;
    const std::string dailyRewardDo = JsonGetString(doc, "DAILYREWARDDO");
    const int dailyCountDo = JsonGetInt(doc, "DAILYCOUNTDO", &broken);
    const std::string loginReqId = JsonGetString(doc, "LOGINREQID");
    const std::string tocReqId = JsonGetString(doc, "TOCREQID");
    const std::string tocPackage = JsonGetString(doc, "TOCPACKAGE");
    if (broken) return false;

    // From here on there is no way to fail: the checks are behind, and the state is replaced piece
    // by piece.
    mn_SaveCnt = saveCnt;
    setGold(gold);
    setCash(cash);
    setExp(exp);  // the level follows from the experience, whatever "USER_LEVEL" says
    // Main cannons first: option cannons are mounted in their slots.
    CannonManager& cannons = CannonManager::getInstance();
    cannons.setMakeString_Cannon(cannonData);
    cannons.setMakeString_Option(optionData);
    cannons.setMakeString_Remodeling(remodelingData);
    cannons.setMakeString_Artefact(artefactData);
    setSpeedString(speedData);
    setShopString(shopData);
    SkinManager::getInstance().setSaveString(skinData);
    setItem_Bomb(itemBomb);
    setItem_Electric(itemElectro);
    setItem_Overhit(itemOverhit);
    // A counter behind the cannons held (an older or edited save) would hand out a number in use.
    mn_UnitIndex = std::max(optionSeq, cannons.getNextFreeUnitIndex());
    setLevelUpReward(levelUpReward);
    setFreeArtefact(freeArtefact);
    mbln_RemoveAds = removeAds;
    setInstalledGameString(installedGame);
    setComposeMax(compose);
    setArtefactMax(artefact);
    setKillMax(kill);
    mn_Star = star;
    setCanAutoPlay(autoPlay);
    setBossLevel(bossLevel);
    mbln_BGM = bgm;
    mbln_Effect = effect;
    setTutorialString(tutorial);
    msv_ForceGold2X.set(forceGold2X);
    msv_ForceOverhit.set(forceOverhit);
    mf_VideoAdRemainTime = videoAdRemain;
    StarManager& stars = StarManager::getInstance();
    stars.mbln_Notification = starNotification;
    // A stage the planet table no longer has keeps the stage held; the server's comes at login.
    if (TavJson::JsonDataContainsKey(doc, StarManager::kLevelKey)) stars.setLevel(starLevel);
    // A missing outbox empties the one in memory, so entries from before the load do not mix with
    // the loaded state.
    mj_Outbox = outbox != doc.end() ? *outbox : Json::array();
    mstr_DailyRewardDo = dailyRewardDo.empty() ? std::nullopt : std::optional(dailyRewardDo);
    mn_DailyCountDo = dailyRewardDo.empty() ? 0 : dailyCountDo;
    mstr_LoginReqId = loginReqId;
    // The request id survives only beside a package. The next line tests the id just stored, so in
    // the end both are set or both are empty.
    mstr_TocReqId = tocPackage.empty() ? std::string() : tocReqId;
    mstr_TocPackage = mstr_TocReqId.empty() ? std::string() : tocPackage;
    return true;
}

int GameData::JsonGetInt(const Json& data, std::string_view key, bool* broken) {
    return member<int32_t>(data, key, 0, broken);
}

// Covers the full unsigned 64-bit range, so large amounts written as whole numbers or decimal text
// come back exactly. A negative number counts as broken.
uint64_t GameData::JsonGetULong(const Json& data, std::string_view key, bool* broken) {
    return member<uint64_t>(data, key, 0, broken);
}

// Never reports a fault: whole numbers become decimal text, while floating numbers, booleans,
// arrays and objects come back as their JSON text.
std::string GameData::JsonGetString(const Json& data, std::string_view key) {
    if (!TavJson::JsonDataContainsKey(data, key)) return "";
    const Json& value = data.find(key).value();
    if (value.is_null()) return "";
    if (const auto text = valueText(value)) return *text;
    return value.dump();
}

bool GameData::JsonGetBool(const Json& data, std::string_view key, bool blnDefault, bool* broken) {
    if (!TavJson::JsonDataContainsKey(data, key)) return blnDefault;
    // Any whole number other than 0 is true. It is read as 64 bits wide, so a large value is not
    // taken for a broken one.
    return member<int64_t>(data, key, blnDefault ? 1 : 0, broken) != 0;
}

// Takes any JSON number, or text that is a number to its last character: "1.5" reads as 1.5, while
// "1.5s" is broken. A missing key gives 0 without raising the flag.
float GameData::JsonGetFloat(const Json& data, std::string_view key, bool* broken) {
    if (!TavJson::JsonDataContainsKey(data, key)) return 0.0f;
    const Json& value = data.find(key).value();
    if (value.is_number()) return value.get<float>();
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        float parsed = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (ec == std::errc() && ptr == text.data() + text.size() && !text.empty()) return parsed;
    }
    if (broken) *broken = true;
    return 0.0f;
}

// ---- Per-frame tick ----

void GameData::Update() {
    // Stands before the pause test below and uses unscaled time, so this wait also runs down while
    // the game is paused.
    if (mf_VideoAdRemainTime > 0)
        mf_VideoAdRemainTime = std::max(0.0f, mf_VideoAdRemainTime - engine::Time::unscaledDeltaTime());

    // Battle time: at double speed the autosave comes twice as often, and never while paused.
    mf_SaveTime -= engine::Time::deltaTime();
    if (mf_SaveTime < 0) save();  // save() sets the countdown back

    // What follows is skipped at time scale 0; the save countdown above needs no such test, since
    // its scaled step is then zero.
    if (engine::Time::timeScale() == 0) return;

    // The timed modes run in real time, but only while the game is not paused.
    if (msv_ForceGold2X.get() > 0)
        msv_ForceGold2X.set(std::max(0.0f, msv_ForceGold2X.get() - engine::Time::unscaledDeltaTime()));
    // Counted apart from the gold mode, so both can run at once. The max stops at exactly 0: with
    // 0.01 left, a frame of 0.016 ends the mode and leaves no negative rest.
    if (msv_ForceOverhit.get() > 0)
        msv_ForceOverhit.set(std::max(0.0f, msv_ForceOverhit.get() - engine::Time::unscaledDeltaTime()));
}
