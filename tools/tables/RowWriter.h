/*
 * Serialises records into one growing byte buffer. A record's table method calls column for each
 * field, and everything ends in putInt or putString. No names, types or separators are stored, so
 * a reader must take the fields in the same order with the same types.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "shared/DataLoader.h"

// Appends records in the table files' binary layout (little-endian integers, length-prefixed text).
class RowWriter {
public:
    std::vector<uint8_t> bytes;

    void putInt(int32_t value) {
        // Copies the host's own byte order, so the little-endian layout relies on a little-endian
        // machine.
        uint8_t raw[4];
        std::memcpy(raw, &value, sizeof raw);
        bytes.insert(bytes.end(), raw, raw + sizeof raw);
    }
    void putString(const std::string& text) {
        // The length counts bytes, not characters, so a Hangul syllable in UTF-8 adds 3.
        putInt(static_cast<int32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }

    void column(const char*, int32_t value, DataLoader::Check = {}) { putInt(value); }
    // Goes out as decimal text, since putInt holds only 32 bits.
    void column(const char*, uint64_t value, DataLoader::Check = {}) { putString(std::to_string(value)); }
    void column(const char*, const std::string& value) { putString(value); }
    void column(const char*, float value, DataLoader::Scale scale) {
        // Stored as the scaled whole number: 2.5 with a divisor of 100 is written as 250.
        putInt(static_cast<int32_t>(std::lround(value * static_cast<float>(scale.divisor))));
    }
    // A flag takes four bytes like any other integer.
    void column(const char*, bool value, DataLoader::Flag) { putInt(value ? 1 : 0); }
    template <class E>
        requires std::is_enum_v<E>
    void column(const char*, E value, DataLoader::Check = {}) {
        putInt(static_cast<int32_t>(value));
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
