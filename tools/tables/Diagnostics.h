#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Errors of a table run, each naming a file, a line (or row) and a column.
class Diagnostics {
public:
    void error(std::string_view file, int line, int column, std::string_view message) {
        ++m_count;
        std::fprintf(stderr, "%.*s:%d:%d: error: %.*s\n", int(file.size()), file.data(), line, column,
                     int(message.size()), message.data());
    }
    void error(std::string_view file, std::string_view message) {
        ++m_count;
        std::fprintf(stderr, "%.*s: error: %.*s\n", int(file.size()), file.data(), int(message.size()),
                     message.data());
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};
