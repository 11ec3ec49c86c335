/*
 * Loads a table file, descrambles it in memory and reads its values in sequence. The typed getters
 * reach the bytes through take(), which checks the bounds and advances the position. A failed read
 * sets a flag that stays until the next open or close, so a caller can read a whole record and
 * test failed() once. The scrambling functions at the end work on whole files, key byte included.
 */
#include "shared/DataLoader.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <random>

#include "shared/Log.h"
#include "shared/Resources.h"

static_assert(std::endian::native == std::endian::little, "table values are read in place as little-endian");

DataLoader& DataLoader::getInstance() {
    static DataLoader instance;
    return instance;
}

bool DataLoader::open(std::string_view path) {
    close();
    // The resource loader takes '\\' as '/', so the shop tables' backslash names resolve too.
    auto bytes = engine::Resources::loadBytes(path);
    // False means the resource could not be loaded; an empty file still opens and fails at its
    // first read.
    if (!bytes) {
        return false;
    }
    return openBytes(std::move(*bytes));
}

bool DataLoader::openBytes(std::vector<uint8_t> bytes) {
    close();
    m_streams = std::move(bytes);
    if (m_streams.empty()) {
        m_binaryreader.failed = true;
        return true;
    }
    descryption(m_streams.data(), m_streams.size());
    // Must follow descryption(), which needs the full size including the key byte.
    m_binaryreader.end = m_streams.size() - 1;  // the key byte is not payload
    return true;
}

void DataLoader::close() {
    m_streams.clear();
    m_streams.shrink_to_fit();
    m_binaryreader = {};
}

const uint8_t* DataLoader::take(size_t count) {
    // Comparing with remaining() avoids the overflow that position + count could have. A refused
    // read leaves the position where it was, so error reports point at the value that failed.
    if (m_binaryreader.failed || count > remaining()) {
        m_binaryreader.failed = true;
        return nullptr;
    }
    const uint8_t* at = m_streams.data() + m_binaryreader.position;
    m_binaryreader.position += count;
    return at;
}

int32_t DataLoader::getInt() {
    int32_t value = 0;
    if (const uint8_t* at = take(sizeof value)) {
        // Copied because strings of any length precede the values, so the address may be
        // unaligned.
        std::memcpy(&value, at, sizeof value);
    }
    return value;
}

int64_t DataLoader::getLong() {
    int64_t value = 0;
    if (const uint8_t* at = take(sizeof value)) {
        std::memcpy(&value, at, sizeof value);
    }
    return value;
}

double DataLoader::getDouble() {
    double value = 0;
    if (const uint8_t* at = take(sizeof value)) {
        std::memcpy(&value, at, sizeof value);
    }
    return value;
}

std::string DataLoader::getString() {
    const int32_t length = getInt();
    // Checked before the cast to size_t, which would turn a negative length into a huge one.
    if (length < 0) {
        m_binaryreader.failed = true;
        return {};
    }
    const uint8_t* at = take(static_cast<size_t>(length));
    if (!at) {
        return {};
    }
    // Table authors write a line break as the two characters backslash and n.
    std::string text;
    // Reserved only after take() has confirmed the length, so a false length cannot cause a large
    // allocation.
    text.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
        if (at[i] == '\\' && i + 1 < length && at[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back(static_cast<char>(at[i]));
        }
    }
    return text;
}

float DataLoader::getFloat() {
    const std::string text = getString();
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole string: "1.5" passes, while "1.5x" and an empty string fail.
    if (failed() || error != std::errc() || end != text.data() + text.size()) {
        m_binaryreader.failed = true;
        return 0;
    }
    return value;
}

uint64_t DataLoader::getStringULong() {
    const std::string text = getString();
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A minus sign, a value beyond 64 bits or trailing characters also mark the reader as failed.
    if (failed() || error != std::errc() || end != text.data() + text.size()) {
        m_binaryreader.failed = true;
        return 0;
    }
    return value;
}

namespace {

// Exchanges the payload's halves and XORs both with the key; its own inverse.
void swapHalves(uint8_t* bytes, size_t n, uint8_t key) {
    // Below 4 bytes there is nothing to exchange, and n - 2 would wrap around for n = 1.
    if (n < 4) {
        return;
    }
    // For n = 10, half is 4: bytes 0-3 trade with 4-7, byte 8 stays as it is and byte 9 is the key
    // byte. An odd n leaves two payload bytes unchanged.
    const size_t half = (n - 2) / 2;
    for (size_t i = 0; i < half; ++i) {
        const uint8_t low = bytes[i] ^ key;
        bytes[i] = bytes[half + i] ^ key;
        bytes[half + i] = low;
    }
}

}  // namespace

void DataLoader::descryption(uint8_t* bytes, size_t n) {
    if (n == 0) {
        return;
    }
    // The last byte holds the key XORed with the low byte of the size: for n = 10 and key 5 it
    // stores 15, and 15 ^ 10 gives 5 back.
    const uint8_t key = bytes[n - 1] ^ static_cast<uint8_t>(n & 0xFF);
    swapHalves(bytes, n, key);
    bytes[n - 1] = 0;
}

void DataLoader::encryption(uint8_t* bytes, size_t n) {
    static std::mt19937 random{std::random_device{}()};
    encryption(bytes, n, static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 254)(random)));
}

void DataLoader::encryption(uint8_t* bytes, size_t n, uint8_t key) {
    if (n == 0) {
        return;
    }
    swapHalves(bytes, n, key);
    bytes[n - 1] = key ^ static_cast<uint8_t>(n & 0xFF);
}

// Rows count from 1 here: row 0 means the record count itself was bad, and one past the last row
// means bytes were left over.
void DataLoader::reportBroken(std::string_view name, size_t row, size_t position) {
    engine::logError("table " + std::string(name) + " is broken at row " + std::to_string(row) + ", byte " +
                     std::to_string(position) + "; it is left empty");
}

void DataLoader::reportMissing(std::string_view path) {
    engine::logError("table " + std::string(path) + " is missing; it is left empty");
}
