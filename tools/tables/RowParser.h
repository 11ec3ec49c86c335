/*
 * Fills a record from the text cells of one source row. The record's table method calls column
 * once per field, and each call takes the next cell, so the order of those calls must match the
 * order of the cells. Signed numbers, scaled values, flags and enums go through whole, which
 * parses and checks them. Errors are sent to the shared Diagnostics and parsing goes on, so one
 * pass can report several bad cells in a row.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Diagnostics.h"
#include "shared/DataLoader.h"

// Parses one source row's cells into a record, checking every number against its column's bounds.
class RowParser {
public:
    RowParser(const std::string& file, int line, const std::vector<std::string>& cells, Diagnostics& diagnostics)
        : m_file(file), m_line(line), m_cells(cells), m_diagnostics(diagnostics) {}

    void column(const char* name, int32_t& value, DataLoader::Check check = {}) {
        value = static_cast<int32_t>(whole(name, check, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
    }
    // Parsed here and not by whole, whose int64_t can't hold the upper half of this range. A minus
    // sign fails the parse.
    void column(const char* name, uint64_t& value, DataLoader::Check check = {}) {
        const std::string& cell = next();
        const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        if (error != std::errc() || end != cell.data() + cell.size()) {
            // A minimum of 0 or less needs no test, and cast to unsigned a negative one would turn
            // into a huge bound.
            fail(name, "'" + cell + "' is not a whole number of 0 or more");
        } else if (check.min > 0 && value < static_cast<uint64_t>(check.min)) {
            fail(name, cell + " is below " + std::to_string(check.min));
        } else if (value > static_cast<uint64_t>(check.max)) {
            fail(name, cell + " is above " + std::to_string(check.max));
        }
    }
    void column(const char*, std::string& value) { value = next(); }
    // The cell holds a whole number and the bounds apply to it before the division: with a divisor
    // of 100, "250" becomes 2.5.
    void column(const char* name, float& value, DataLoader::Scale scale) {
        value = static_cast<float>(whole(name, scale.check, std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max())) /
                static_cast<float>(scale.divisor);
    }
    // Any cell other than 0 or 1 is reported and reads as false.
    void column(const char* name, bool& value, DataLoader::Flag) {
        value = whole(name, {0, 1}, 0, 1) == 1;
    }
    template <class E>
        requires std::is_enum_v<E>
    void column(const char* name, E& value, DataLoader::Check check = {}) {
        // Only the column's bounds limit the number; it is not compared with the enumerators.
        value = static_cast<E>(whole(name, check, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
    }

    // Parses into a plain copy, whose type picks the overload above, then stores the result
    // through set.
    template <ProtectedValue V>
    void column(const char* name, V& value, DataLoader::Check check = {}) {
        auto plain = value.get();
        column(name, plain, check);
        value.set(plain);
    }
    template <ProtectedValue V>
    void column(const char* name, V& value, DataLoader::Flag rule) {
        auto plain = value.get();
        column(name, plain, rule);
        value.set(plain);
    }

private:
    // The column advances even past the end of a short row, so messages keep the right column
    // number. A missing cell reads as empty text, which a number column then rejects.
    const std::string& next() {
        static const std::string none;
        ++m_column;
        return m_column <= static_cast<int>(m_cells.size()) ? m_cells[m_column - 1] : none;
    }
    // The whole cell must be digits, with an optional minus: "12a" stops at the a and fails.
    // Unparsable text yields 0, while a number outside the column's bounds is reported but still
    // returned.
    int64_t whole(const char* name, DataLoader::Check check, int64_t lowest, int64_t highest) {
        const std::string& cell = next();
        int64_t value = 0;
        const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        if (error != std::errc() || end != cell.data() + cell.size() || value < lowest || value > highest) {
            fail(name, "'" + cell + "' is not a whole number");
            return 0;
        }
        if (value < check.min) {
            fail(name, cell + " is below " + std::to_string(check.min));
        } else if (value > check.max) {
            fail(name, cell + " is above " + std::to_string(check.max));
        }
        return value;
    }
    void fail(const char* name, const std::string& message) {
        m_diagnostics.error(m_file, m_line, m_column, std::string("column ") + name + ": " + message);
    }

    // The file name, cells and diagnostics are held by reference and must outlive the parser.
    const std::string& m_file;
    int m_line;
    const std::vector<std::string>& m_cells;
    Diagnostics& m_diagnostics;
    // 0 before the first cell, then the 1-based number of the cell last taken.
    int m_column = 0;
};
