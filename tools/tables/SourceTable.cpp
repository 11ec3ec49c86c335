/*
 * Reads a text table line by line: line endings and a byte-order mark are stripped first, then
 * blank and comment lines are skipped, and what remains is split into the header and the rows.
 */
#include "SourceTable.h"

#include <fstream>

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        // Empty cells are kept so that later cells stay in their columns: "a", tab, tab, "b" gives
        // three cells, and a trailing tab gives an empty last one.
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return cells;
        }
        start = tab + 1;
    }
}

bool isBlankOrComment(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

}  // namespace

bool SourceTable::read(const std::string& file, SourceTable& out, Diagnostics& diagnostics) {
    std::ifstream in(file);
    if (!in) {
        diagnostics.error(file, "can't open the table source");
        return false;
    }
    out = {};
    out.file = file;
    std::string line;
    // Skipped lines are counted too, so messages point at the real line of the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Without this, an empty line ending in CR LF would not count as blank.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Spreadsheets that export UTF-8 often begin the file with a byte-order mark.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.erase(0, 3);
        }
        if (isBlankOrComment(line)) {
            continue;
        }
        if (out.headerLine == 0) {
            out.headerLine = number;
            out.header = splitTabs(line);
        } else {
            out.rows.push_back({number, splitTabs(line)});
        }
    }
    if (out.headerLine == 0) {
        diagnostics.error(file, "no header line naming the columns");
        return false;
    }
    return true;
}
