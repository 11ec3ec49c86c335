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
class Settings {
public:
    static Settings& instance();
    // Switches the store to another folder and reads it from there (tests, several profiles).
    static void useFolder(std::filesystem::path folder);
    // The folder the environment names.
    static std::filesystem::path defaultFolder();

    const std::filesystem::path& folder() const { return m_Folder; }
    std::filesystem::path file() const { return m_Folder / "settings.json"; }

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

    explicit Settings(std::filesystem::path folder);
    void load();
    Entry& put(std::string_view key);
    const Entry* entry(std::string_view key) const;
    // The entry when it holds the kind wanted (a whole number serves for a float), else none, with a
    // warning the first time for that key.
    const Entry* typed(std::string_view key, Kind wanted, std::string_view fallback) const;
    // The per-install secret of the protected layer, made on first use.
    const std::string& secret();

    std::filesystem::path m_Folder;
    mutable std::set<std::string, std::less<>> m_ReportedKinds;
    std::map<std::string, Entry, std::less<>> m_Entries;
    std::string mstr_Secret;
    bool mbln_Dirty = false;
    bool mbln_Unreadable = false;  // a file is there but could not be read: never write over it
};

// Values a player should not edit by hand: beside each value the store keeps an HMAC-SHA256 over the key
// and the value, keyed by a random secret made once per install and kept in its own file of the data
// folder. A value whose check is missing, wrong, or made with another install's secret reads as "".
class ProtectedSettings {
public:
    // Stores and saves at once; false when the save failed (the value is still set in memory).
    static bool setString(std::string_view key, std::string value);
    static std::string getString(std::string_view key);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
};

}  // namespace engine
