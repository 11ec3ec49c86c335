/*
 * Lists a record type's column names, in table order, by running its table method with a collector
 * that keeps each name and ignores the value.
 */
#pragma once

#include <string>
#include <vector>

#include "shared/DataLoader.h"

// Collects the column names a record lists.
struct ColumnNames {
    std::vector<std::string> names;

    template <class T>
    void column(const char* name, T&) {
        names.emplace_back(name);
    }
    template <class T>
    void column(const char* name, T&, DataLoader::Check) {
        names.emplace_back(name);
    }
    template <class T>
    void column(const char* name, T&, DataLoader::Scale) {
        names.emplace_back(name);
    }
    template <class T>
    void column(const char* name, T&, DataLoader::Flag) {
        names.emplace_back(name);
    }

    template <class Record>
    static std::vector<std::string> of() {
        // A throwaway record: table needs members to pass by reference, and the overloads here
        // leave them untouched.
        Record record;
        ColumnNames io;
        record.table(io);
        return io.names;
    }
};
