/*
 * Holds key-value settings in memory and mirrors them to a JSON file, with a keyed check beside
 * each protected value. Constructing a Settings runs load(), which takes the current file or falls
 * back on the previous one, and then checkProtected(), which sorts the protected keys into good,
 * restored and damaged. Getters and setters work on m_Entries; save() turns the current file into
 * the previous one through rotate(), unless that file is known to be damaged, and then writes the
 * new one. ProtectedSettings works on the same instance and answers from the key sets that loading
 * left behind.
 */
#include "engine/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/FileStore.h"
#include "shared/Log.h"
#include "engine/Sha256.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Owns the one instance. useFolder() replaces it, so a reference taken from instance() earlier is
// dangling after that call.
std::unique_ptr<Settings>& slot() {
    static std::unique_ptr<Settings> s;
    return s;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An empty file counts as read and gives "", which readDocument() then refuses as not being a
// store; false means the file could not be opened.
bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// 32 random bytes become the 64 hex digits validSecret() asks for; a short read of /dev/urandom
// falls back to std::random_device for all of them.
std::string randomSecret() {
    std::array<uint8_t, 32> bytes{};
    bool filled = false;
    if (std::ifstream urandom("/dev/urandom", std::ios::binary); urandom)
        filled = bool(urandom.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())));
    if (!filled) {
        std::random_device rd;
        for (auto& b : bytes) b = uint8_t(rd());
    }
    static const char* kDigits = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

bool validSecret(const std::string& s) {
    if (s.size() != 64) return false;
    // The cast matters: isxdigit is undefined for a negative char, which a damaged file can
    // contain.
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The key's length in front keeps ("ab", "c") and ("a", "bc") apart.
std::string checkOf(const std::string& secret, std::string_view key, std::string_view value) {
    // ("ab", "c") gives "2:abc" and ("a", "bc") gives "1:abc". Changing this layout would make the
    // checks already stored fail.
    std::string message = std::to_string(key.size());
    message += ':';
    message += key;
    message += value;
    return Sha256::hex(Sha256::hmac(secret, message));
}

// Compares without stopping at the first difference, so timing tells nothing about the right value.
bool sameCheck(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= unsigned(uint8_t(a[i]) ^ uint8_t(b[i]));
    return diff == 0;
}

// A store file's values and checks; false, with `out` untouched, for text that is not a store.
template <class Entries, class Entry, class Kind>
bool readDocument(const std::string& text, Entries& out) {
    // With exceptions switched off, malformed text comes back as a discarded value instead of
    // throwing.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) return false;
    // Must outlive `checks`, which may refer to it. A store without a "checks" object still loads,
    // with its values taken as unprotected.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& checks = doc.contains("checks") && doc["checks"].is_object() ? doc["checks"] : empty;
    Entries entries;
    for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
        Entry e;
        const auto& v = it.value();
        // Integers are tested before numbers in general, because is_number() accepts them too: 20
        // becomes INT and 20.0 becomes FLOAT.
        if (v.is_string()) {
            e.kind = Kind::STRING;
            e.text = v.get<std::string>();
        } else if (v.is_number_integer()) {
            e.kind = Kind::INT;
            e.whole = v.get<int64_t>();
        } else if (v.is_number()) {
            e.kind = Kind::FLOAT;
            e.real = v.get<double>();
        } else {
            // Booleans, nulls, arrays and objects are dropped here, so the next save writes the
            // store without them.
            continue;
        }
        if (auto c = checks.find(it.key()); c != checks.end() && c->is_string()) e.check = c->get<std::string>();
        entries[it.key()] = std::move(e);
    }
    out = std::move(entries);
    return true;
}

// The secret in its file, trimmed; empty when there is none or it is malformed.
std::string readSecret(const fs::path& path) {
    std::string text;
    if (!readFile(path, text)) return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // Missing and malformed look the same to the caller, which tests whether the file exists to
    // tell them apart.
    return validSecret(text) ? text : std::string();
}
}  // namespace

// KARBEL_HOME is taken as the folder itself, while the other two variables get a subfolder. A
// variable set to "" counts as unset, and with none of them the data goes below the working
// directory.
fs::path Settings::defaultFolder() {
    if (std::string home = env("KARBEL_HOME"); !home.empty()) return home;
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / "karbel";
    if (std::string home = env("HOME"); !home.empty()) return fs::path(home) / ".local/share/karbel";
    return fs::current_path() / "karbel-data";
}

Settings& Settings::instance() {
    auto& s = slot();
    if (!s) s.reset(new Settings(defaultFolder()));
    return *s;
}

// The new store is read before the old instance is destroyed; changes not yet saved in the old one
// are lost.
void Settings::useFolder(fs::path folder) { slot().reset(new Settings(std::move(folder))); }

Settings::Settings(fs::path folder) : m_Folder(std::move(folder)) { load(); }

void Settings::load() {
    std::string text;
    if (!readFile(file(), text)) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as a file that is there
        // and cannot be read, not as a missing one.
        fs::file_type type = fs::symlink_status(file(), ec).type();
        if (type != fs::file_type::not_found && type != fs::file_type::none) {
            // There but unreadable (permissions, I/O): saving over it would lose the player's state.
            mbln_Unreadable = true;
            logError(format("settings file {} cannot be read; it will not be written this run", file().string()));
            return;
        }
        // No store, but the one before it: the current file was lost between two runs.
        std::string previous;
        // On a first run neither file exists: the entries stay empty and nothing is logged.
        if (readFile(previousFile(), previous) && readDocument<Entries, Entry, Kind>(previous, m_Entries)) {
            m_Damage.mbln_FromPrevious = true;
            logError(format("settings file {} is missing; read the previous one", file().string()));
        }
        checkProtected();
        return;
    }
    if (!readDocument<Entries, Entry, Kind>(text, m_Entries)) {
        // Kept for a human to look at (or to restore from) rather than written over on the next save.
        m_Damage.mbln_FileBroken = true;
        // Once moved away, the broken file is no longer there for save() to rotate, so it cannot
        // replace the previous store.
        m_Damage.mpath_Kept = FileStore::keepAside(file(), "broken", FileStore::Keep::MOVE);
        std::string previous;
        m_Damage.mbln_FromPrevious =
            readFile(previousFile(), previous) && readDocument<Entries, Entry, Kind>(previous, m_Entries);
        logError(format("settings file {} is unreadable; kept as {}{}", file().string(), m_Damage.mpath_Kept.string(),
                        m_Damage.mbln_FromPrevious ? "; read the previous one" : ""));
    }
    checkProtected();
}

void Settings::checkProtected() {
    std::vector<std::string> failed;
    for (const auto& [key, e] : m_Entries)
        if (!e.check.empty()) failed.push_back(key);
    // Without protected values the secret file is not touched.
    if (failed.empty()) return;
    // True when all entries came from the previous store already: keys that pass then count as
    // restored, and there is no second copy to try for those that fail.
    const bool wholeFromPrevious = m_Damage.mbln_FromPrevious;

    const fs::path secretFile = m_Folder / "secret.key";
    // Read directly rather than through secret(), which would make a new secret when none is
    // found, and the stored checks would then be compared against the wrong key.
    mstr_Secret = readSecret(secretFile);
    if (mstr_Secret.empty()) {
        // Every protected value is lost with its secret; a malformed secret is kept as well.
        m_Damage.mbln_SecretLost = true;
        std::error_code ec;
        if (fs::exists(secretFile, ec)) FileStore::keepAside(secretFile, "broken", FileStore::Keep::MOVE);
        logError(format("{} is missing or malformed: the protected values cannot be checked", secretFile.string()));
    } else {
        // Drops the keys that pass, so `failed` is left with those that need a replacement. With
        // the secret lost this step is skipped and all of them stay.
        std::erase_if(failed, [this, wholeFromPrevious](const std::string& key) {
            if (!verified(key, m_Entries.find(key)->second)) return false;
            if (wholeFromPrevious) mset_Restored.insert(key);
            return true;
        });
    }
    if (failed.empty()) return;

    // Makes the next save skip rotate(), which would otherwise put the damaged file in place of
    // the good previous one.
    mbln_KeepPrevious = true;
    std::error_code ec;
    // A file that did not parse was already moved aside by load(). This one did parse, so it is
    // copied and stays in place until the next save.
    if (m_Damage.mpath_Kept.empty() && fs::exists(file(), ec))
        m_Damage.mpath_Kept = FileStore::keepAside(file(), "damaged", FileStore::Keep::COPY);
    // The previous store, checked with the same secret (nothing to take when the secret is lost, or when
    // the values came from it already).
    Entries previous;
    std::string text;
    if (!mstr_Secret.empty() && !wholeFromPrevious && readFile(previousFile(), text))
        readDocument<Entries, Entry, Kind>(text, previous);
    for (const std::string& key : failed) {
        auto old = previous.find(key);
        if (old != previous.end() && verified(key, old->second)) {
            m_Entries[key] = std::move(old->second);
            mset_Restored.insert(key);
            m_Damage.mbln_FromPrevious = true;
        } else {
            // The entry stays in m_Entries with its failing check, so hasKey() still answers true
            // and save() writes it back; the mark makes read() report DAMAGED until a protected
            // setString() clears it.
            mset_Damaged.insert(key);
        }
    }
    logError(format("settings file {}: {} protected value(s) failed their check, {} restored from the previous "
                    "store; the damaged store is kept as {}",
                    file().string(), failed.size(), mset_Restored.size(), m_Damage.mpath_Kept.string()));
}

// An entry without a check fails, so a value written with the plain setString() does not pass as
// protected. The check is tested before secret() is called, which may create the secret file.
bool Settings::verified(std::string_view key, const Entry& e) {
    return e.kind == Kind::STRING && !e.check.empty() && sameCheck(e.check, checkOf(secret(), key, e.text));
}

// The new name is made beside the old one and renamed over it, so a whole previous store exists
// throughout. If neither link nor copy works, the older previous store stays and save() goes on. A
// link shares the file's data, so this relies on writeWhole() replacing settings.json, not writing
// into it.
void Settings::rotate() {
    // A hard link keeps the file as it is without copying it; where links are not to be had, a copy.
    fs::path tmp = previousFile();
    tmp += ".tmp." + std::to_string(::getpid());
    std::error_code ec;
    // link() refuses a name that exists, so a leftover from an earlier attempt has to go first.
    fs::remove(tmp, ec);
    if (::link(file().c_str(), tmp.c_str()) != 0 && !fs::copy_file(file(), tmp, ec)) return;
    if (::rename(tmp.c_str(), previousFile().c_str()) != 0) fs::remove(tmp, ec);
}

bool Settings::save() {
    if (mbln_Unreadable) {
        logError("settings not saved: the stored file could not be read at start");
        return false;
    }
    // Started as objects because a default json value is written as null, and readDocument()
    // refuses a store whose "values" is not an object.
    nlohmann::json values = nlohmann::json::object(), checks = nlohmann::json::object();
    for (const auto& [key, e] : m_Entries) {
        switch (e.kind) {
            case Kind::STRING: values[key] = e.text; break;
            case Kind::INT: values[key] = e.whole; break;
            case Kind::FLOAT: values[key] = e.real; break;
        }
        if (!e.check.empty()) checks[key] = e.check;
    }
    nlohmann::json doc = {{"version", 1}, {"values", values}, {"checks", checks}};
    std::error_code ec;
    if (!mbln_KeepPrevious && fs::is_regular_file(file(), ec)) rotate();
    // On failure both flags keep their values, so the store stays dirty and a later attempt still
    // spares the previous file.
    if (!FileStore::writeWhole(file(), doc.dump(1))) return false;
    mbln_Dirty = false;
    mbln_KeepPrevious = false;  // what stands there now was written whole by this run
    return true;
}

// Resets the whole entry, check included: a plain set on a protected key leaves it unprotected.
// The caller fills in kind and value.
Settings::Entry& Settings::put(std::string_view key) {
    mbln_Dirty = true;
    auto it = m_Entries.find(key);
    if (it == m_Entries.end()) it = m_Entries.emplace(std::string(key), Entry{}).first;
    it->second = Entry{};
    return it->second;
}

// The pointer leads into the map and is valid until the key is deleted or the map is cleared or
// replaced.
const Settings::Entry* Settings::entry(std::string_view key) const {
    auto it = m_Entries.find(key);
    return it == m_Entries.end() ? nullptr : &it->second;
}

// A value of another kind than the reader expects is most likely a hand edit ("20" for 20): say so once
// per key, with what was expected, and let the reader use its default.
const Settings::Entry* Settings::typed(std::string_view key, Kind wanted, std::string_view fallback) const {
    const Entry* e = entry(key);
    if (!e || e->kind == wanted || (wanted == Kind::FLOAT && e->kind == Kind::INT)) return e;
    if (m_ReportedKinds.emplace(key).second) {
        // Indexed by Kind, so the order must follow the enumerators.
        static constexpr const char* kKindNames[] = {"a string", "a whole number", "a number"};
        logWarn(format("{}: \"{}\" should be {}, not {}; the default ({}) is used", file().string(), key,
                       kKindNames[static_cast<int>(wanted)], kKindNames[static_cast<int>(e->kind)],
                       fallback.empty() ? std::string_view("empty") : fallback));
    }
    return nullptr;
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
    const Entry* e = typed(key, Kind::STRING, defaultValue);
    return e ? e->text : std::string(defaultValue);
}

int Settings::getInt(std::string_view key, int defaultValue) const {
    const Entry* e = typed(key, Kind::INT, std::to_string(defaultValue));
    return e ? int(e->whole) : defaultValue;
}

float Settings::getFloat(std::string_view key, float defaultValue) const {
    const Entry* e = typed(key, Kind::FLOAT, format("{}", defaultValue));
    if (!e) return defaultValue;
    // typed() lets an INT entry through here; its number is in `whole` while `real` is still 0, so
    // the kind picks the field.
    return e->kind == Kind::FLOAT ? float(e->real) : float(e->whole);
}

void Settings::setString(std::string_view key, std::string value) {
    Entry& e = put(key);
    e.kind = Kind::STRING;
    e.text = std::move(value);
}

void Settings::setInt(std::string_view key, int value) {
    Entry& e = put(key);
    e.kind = Kind::INT;
    e.whole = value;
}

void Settings::setFloat(std::string_view key, float value) {
    Entry& e = put(key);
    e.kind = Kind::FLOAT;
    // Widening to double is exact: 0.1f is kept as about 0.10000000149 and narrows back to the
    // same float.
    e.real = value;
}

bool Settings::hasKey(std::string_view key) const { return entry(key) != nullptr; }

void Settings::deleteKey(std::string_view key) {
    if (auto it = m_Entries.find(key); it != m_Entries.end()) {
        m_Entries.erase(it);
        mbln_Dirty = true;
    }
}

void Settings::deleteAll() {
    m_Entries.clear();
    mbln_Dirty = true;
}

const std::string& Settings::secret() {
    if (!mstr_Secret.empty()) return mstr_Secret;
    fs::path path = m_Folder / "secret.key";
    mstr_Secret = readSecret(path);
    if (!mstr_Secret.empty()) return mstr_Secret;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        logWarn(format("{} is malformed; making a new secret (protected values written before read as empty)",
                       path.string()));
        // Moved aside first, as the new secret is written to the same path.
        FileStore::keepAside(path, "broken", FileStore::Keep::MOVE);
    }
    mstr_Secret = randomSecret();
    if (!FileStore::writeWhole(path, mstr_Secret + "\n"))
        logWarn("the protected settings secret could not be stored; protected values last for this run only");
    return mstr_Secret;
}

bool ProtectedSettings::setString(std::string_view key, std::string value) {
    Settings& s = Settings::instance();
    // Computed before the value is moved into the store, and attached only after setString(),
    // which clears the entry's check.
    std::string check = checkOf(s.secret(), key, value);
    s.setString(key, std::move(value));
    s.m_Entries.find(key)->second.check = std::move(check);
    if (auto it = s.mset_Damaged.find(key); it != s.mset_Damaged.end()) s.mset_Damaged.erase(it);
    if (auto it = s.mset_Restored.find(key); it != s.mset_Restored.end()) s.mset_Restored.erase(it);
    return s.save();
}

ProtectedSettings::Read ProtectedSettings::read(std::string_view key) {
    Settings& s = Settings::instance();
    // Asked first, because a damaged key usually still has its entry in the map.
    if (s.mset_Damaged.count(key)) return {{}, State::DAMAGED};
    const Settings::Entry* e = s.entry(key);
    // A store that did not read may have held it.
    if (!e) return {{}, s.m_Damage.mbln_FileBroken ? State::DAMAGED : State::MISSING};
    if (!s.verified(key, *e)) return {{}, State::DAMAGED};
    return {e->text, s.mset_Restored.count(key) ? State::RESTORED : State::GOOD};
}

std::string ProtectedSettings::getString(std::string_view key) { return read(key).value; }

// Tells only that an entry exists; its value may still be damaged and read as "".
bool ProtectedSettings::hasKey(std::string_view key) { return Settings::instance().hasKey(key); }

// Saves at once, along with other unsaved changes. If that save fails, the key stays on disk until
// a later one succeeds.
void ProtectedSettings::deleteKey(std::string_view key) {
    Settings::instance().deleteKey(key);
    Settings::instance().save();
}

}  // namespace engine
