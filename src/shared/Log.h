#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line to stderr, prefixed by its level; no log file of our own.
void logInfo(std::string_view line);
void logWarn(std::string_view line);
void logError(std::string_view line);

// Replaces each "{}" in order by the next argument (written with operator<<); extra "{}" stay as they are.
template <class... A>
std::string format(std::string_view fmt, const A&... args) {
    std::ostringstream out;
    auto one = [&](const auto& arg) {
        size_t at = fmt.find("{}");
        if (at == std::string_view::npos) return;
        out << fmt.substr(0, at) << arg;
        fmt.remove_prefix(at + 2);
    };
    (one(args), ...);
    out << fmt;
    return out.str();
}

// While one lives, log lines are collected here instead of going to stderr (tests look at them).
// Captures nest: the innermost gets the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines as written, with their "INFO "/"WARN "/"ERROR " prefix.
    const std::vector<std::string>& lines() const { return mlst_Lines; }
    bool contains(std::string_view text) const;
    void clear() { mlst_Lines.clear(); }

private:
    friend void writeLogLine(std::string_view, std::string_view);
    std::vector<std::string> mlst_Lines;
    LogCapture* mp_Outer;
};

}  // namespace engine
