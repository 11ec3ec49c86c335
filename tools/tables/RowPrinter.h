/*
 * Rebuilds the text cells of a source row from a record, the reverse of parsing one. The record's
 * table method calls column for each field and every call appends one cell, so the cells follow
 * the table's column order. Bounds are accepted to match the call but not checked. Use a fresh
 * printer or clear `cells` for each row.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "shared/DataLoader.h"

// Turns a record back into source cells, as the table's author wrote them.
class RowPrinter {
public:
    std::vector<std::string> cells;

    void column(const char*, int32_t value, DataLoader::Check = {}) { cells.push_back(std::to_string(value)); }
    void column(const char*, uint64_t value, DataLoader::Check = {}) { cells.push_back(std::to_string(value)); }
    void column(const char*, const std::string& value) {
        // The reader turned every backslash-n into a line break; write it back as the author did.
        std::string text;
        for (char c : value) {
            if (c == '\n') {
                // One line break becomes two characters, a backslash and an n.
                text += "\\n";
            } else {
                text += c;
            }
        }
        cells.push_back(text);
    }
    void column(const char*, float value, DataLoader::Scale scale) {
        // Undoes the division made on reading: 2.5 with a divisor of 100 prints 250. Rounding
        // absorbs float error that a plain cast would cut down to the number below.
        cells.push_back(std::to_string(std::lround(value * static_cast<float>(scale.divisor))));
    }
    void column(const char*, bool value, DataLoader::Flag) { cells.push_back(value ? "1" : "0"); }
    template <class E>
        requires std::is_enum_v<E>
    void column(const char*, E value, DataLoader::Check = {}) {
        cells.push_back(std::to_string(static_cast<int32_t>(value)));
    }
    template <ProtectedValue V>
    void column(const char* name, const V& value, DataLoader::Check check = {}) {
        column(name, value.get(), check);
    }
    template <ProtectedValue V>
    void column(const char* name, const V& value, DataLoader::Flag rule) {
        column(name, value.get(), rule);
    }
};
