/*
 * Sends each log line either to stderr or to the innermost living LogCapture. Captures form a
 * stack linked through mp_Outer, with g_capture as its top, so they must be destroyed in reverse
 * order of creation.
 */
#include "shared/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
}

void writeLogLine(std::string_view level, std::string_view line) {
    if (g_capture) {
        std::string text(level);
        text += line;
        g_capture->mlst_Lines.push_back(std::move(text));
        return;
    }
    // The explicit lengths are needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s%.*s\n", int(level.size()), level.data(), int(line.size()), line.data());
}

void logInfo(std::string_view line) { writeLogLine("INFO ", line); }
void logWarn(std::string_view line) { writeLogLine("WARN ", line); }
void logError(std::string_view line) { writeLogLine("ERROR ", line); }

LogCapture::LogCapture() : mp_Outer(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = mp_Outer; }

bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : mlst_Lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
