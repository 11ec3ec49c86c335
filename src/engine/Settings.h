#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The stored key-value settings of the device: one file "settings.json" in the user's data folder
// ($KARBEL_HOME, else $XDG_DATA_HOME/karbel, else ~/.local/share/karbel).
// Setters change memory only; save() writes the whole store atomically (temporary file, flush to disk,
// rename, flush the folder), so a crash or a failed write leaves the previous file whole. The store is
// saved by ProtectedSettings::setString and when the application pauses or quits.
// Each save keeps the file it replaces as "settings.json.prev", the last good store: a current file
// that does not read, or whose protected values fail their check, is kept aside under a time-stamped
// name and the values come from the previous file where it has them whole.
class Settings {
public:
    static Settings& instance();
    // Switches the store to another folder and reads it from there (tests, several profiles).
    static void useFolder(std::filesystem::path folder);
    // The folder the environment names.
    static std::filesystem::path defaultFolder();

    const std::filesystem::path& folder() const { return m_Folder; }
    std::filesystem::path file() const { return m_Folder / "settings.json"; }
    std::filesystem::path previousFile() const { return m_Folder / "settings.json.prev"; }

    // What the store found wrong with its files when it read them, for the game to tell the player.
    struct Damage {
        std::filesystem::path mpath_Kept;  // the damaged store, kept aside; empty when nothing was wrong
        bool mbln_FileBroken = false;      // the store's file did not read at all
        bool mbln_SecretLost = false;      // protected values are there, but the secret that checks them is not
        bool mbln_FromPrevious = false;    // values were taken from the store as it was before its last save
        bool any() const { return !mpath_Kept.empty() || mbln_FileBroken || mbln_SecretLost; }
    };
    const Damage& damage() const { return m_Damage; }

    // A missing key, or a value of another kind, gives the default.
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    int getInt(std::string_view key, int defaultValue = 0) const;
    // Whole numbers read as floats too.
    float getFloat(std::string_view key, float defaultValue = 0) const;
    void setString(std::string_view key, std::string value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    bool dirty() const { return mbln_Dirty; }

    // False, with the old file kept, when the file cannot be written.
    bool save();

private:
    friend class ProtectedSettings;
    enum class Kind : uint8_t { STRING, INT, FLOAT };
    struct Entry {
        Kind kind = Kind::STRING;
        std::string text;
        int64_t whole = 0;
        double real = 0;
        std::string check;  // keyed check value of the protected layer; empty when written unprotected
    };

    using Entries = std::map<std::string, Entry, std::less<>>;

    explicit Settings(std::filesystem::path folder);
    void load();
    // Checks every protected value once, at start, so a damaged store is kept before a save can write
    // over it, and takes the values that failed from the previous store where they pass there.
    void checkProtected();
    // Keeps the file about to be replaced as the previous store.
    void rotate();
    Entry& put(std::string_view key);
    const Entry* entry(std::string_view key) const;
    // The entry when it holds the kind wanted (a whole number serves for a float), else none, with a
    // warning the first time for that key.
    const Entry* typed(std::string_view key, Kind wanted, std::string_view fallback) const;
    // The per-install secret of the protected layer, made on first use.
    const std::string& secret();
    bool verified(std::string_view key, const Entry& e);

    std::filesystem::path m_Folder;
    mutable std::set<std::string, std::less<>> m_ReportedKinds;
    Entries m_Entries;
    std::string mstr_Secret;
    bool mbln_Dirty = false;
    bool mbln_Unreadable = false;    // a file is there but could not be read: never write over it
    bool mbln_KeepPrevious = false;  // the file on disk is damaged: the previous store stays the last good one
    Damage m_Damage;
    std::set<std::string, std::less<>> mset_Damaged;   // protected keys that failed with no good copy left
    std::set<std::string, std::less<>> mset_Restored;  // protected keys taken from the previous store
};

// Values a player should not edit by hand: beside each value the store keeps an HMAC-SHA256 over the key
// and the value, keyed by a random secret made once per install and kept in its own file of the data
// folder. A value whose check is missing, wrong, or made with another install's secret reads as "".
class ProtectedSettings {
public:
    // What became of a stored value: GOOD as stored; RESTORED from the previous store because the
    // current one was damaged; DAMAGED when it (or the whole store) failed and no good copy was left,
    // reading as "" (the damaged store is kept: Settings::damage()).
    enum class State { MISSING, GOOD, RESTORED, DAMAGED };
    struct Read {
        std::string value;
        State state = State::MISSING;
    };
    static Read read(std::string_view key);
    // Stores and saves at once; false when the save failed (the value is still set in memory).
    static bool setString(std::string_view key, std::string value);
    static std::string getString(std::string_view key);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
};

}  // namespace engine
