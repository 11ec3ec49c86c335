#pragma once

#include <string>
#include <vector>

#include "Diagnostics.h"

// A table source: tab-separated cells, one row a line, the first line that is neither
// blank nor a comment ('#') names the columns.
struct SourceTable {
    struct Row {
        int line = 0;
        std::vector<std::string> cells;
    };
    std::string file;
    int headerLine = 0;
    std::vector<std::string> header;
    std::vector<Row> rows;

    static bool read(const std::string& file, SourceTable& out, Diagnostics& diagnostics);
};
