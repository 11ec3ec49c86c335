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

#include "shared/Log.h"
#include "engine/Sha256.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<Settings>& slot() {
    static std::unique_ptr<Settings> s;
    return s;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Replaces `path` with `data` so that a reader sees either the old whole file or the new whole file.
bool writeAtomically(const fs::path& path, const std::string& data) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // The temporary name carries the process id: two processes saving into one folder never share it.
    fs::path tmp = path;
    tmp += ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        logError(format("cannot write {}: {}", tmp.string(), std::strerror(errno)));
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        logError(format("cannot write {}: {}", path.string(), std::strerror(errno)));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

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
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The key's length in front keeps ("ab", "c") and ("a", "bc") apart.
std::string checkOf(const std::string& secret, std::string_view key, std::string_view value) {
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
}  // namespace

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

void Settings::useFolder(fs::path folder) { slot().reset(new Settings(std::move(folder))); }

Settings::Settings(fs::path folder) : m_Folder(std::move(folder)) { load(); }

void Settings::load() {
    std::string text;
    if (!readFile(file(), text)) {
        std::error_code ec;
        fs::file_type type = fs::symlink_status(file(), ec).type();
        if (type != fs::file_type::not_found && type != fs::file_type::none) {
            // There but unreadable (permissions, I/O): saving over it would lose the player's state.
            mbln_Unreadable = true;
            logError(format("settings file {} cannot be read; it will not be written this run", file().string()));
        }
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        // Keep the unreadable file for a human to look at rather than overwrite it on the next save.
        std::error_code ec;
        fs::path aside = file();
        aside += ".broken";
        fs::rename(file(), aside, ec);
        logError(format("settings file {} is unreadable; set aside as {}", file().string(), aside.string()));
        return;
    }
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& checks = doc.contains("checks") && doc["checks"].is_object() ? doc["checks"] : empty;
    for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
        Entry e;
        const auto& v = it.value();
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
            continue;
        }
        if (auto c = checks.find(it.key()); c != checks.end() && c->is_string()) e.check = c->get<std::string>();
        m_Entries[it.key()] = std::move(e);
    }
}

bool Settings::save() {
    if (mbln_Unreadable) {
        logError("settings not saved: the stored file could not be read at start");
        return false;
    }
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
    if (!writeAtomically(file(), doc.dump(1))) return false;
    mbln_Dirty = false;
    return true;
}

Settings::Entry& Settings::put(std::string_view key) {
    mbln_Dirty = true;
    auto it = m_Entries.find(key);
    if (it == m_Entries.end()) it = m_Entries.emplace(std::string(key), Entry{}).first;
    it->second = Entry{};
    return it->second;
}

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
    std::string text;
    if (readFile(path, text)) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (validSecret(text)) return mstr_Secret = text;
        logWarn(format("{} is malformed; making a new secret (protected values written before read as empty)",
                       path.string()));
    }
    mstr_Secret = randomSecret();
    if (!writeAtomically(path, mstr_Secret + "\n"))
        logWarn("the protected settings secret could not be stored; protected values last for this run only");
    return mstr_Secret;
}

bool ProtectedSettings::setString(std::string_view key, std::string value) {
    Settings& s = Settings::instance();
    std::string check = checkOf(s.secret(), key, value);
    s.setString(key, std::move(value));
    s.m_Entries.find(key)->second.check = std::move(check);
    return s.save();
}

std::string ProtectedSettings::getString(std::string_view key) {
    Settings& s = Settings::instance();
    const Settings::Entry* e = s.entry(key);
    if (!e || e->kind != Settings::Kind::STRING || e->check.empty()) return {};
    return sameCheck(e->check, checkOf(s.secret(), key, e->text)) ? e->text : std::string();
}

bool ProtectedSettings::hasKey(std::string_view key) { return Settings::instance().hasKey(key); }

void ProtectedSettings::deleteKey(std::string_view key) {
    Settings::instance().deleteKey(key);
    Settings::instance().save();
}

}  // namespace engine
