#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A protected holder (get/set) is read and written like the plain value it holds.
template <class V>
concept ProtectedValue = requires(V& holder) {
    holder.set(holder.get());
};

// Reader of the scrambled table files under "Datas/".
//
// A file of N bytes is a payload of N - 1 bytes and one key byte; the payload's two halves
// are exchanged and XORed with the key. The payload is a row count followed by the rows,
// each made of little-endian 32-bit integers and length-prefixed UTF-8 strings (numbers
// too large for 32 bits travel as decimal text).
//
// A record lists its columns once, in file order, as a member template
//     template <class Io> void table(Io& io) { io.column("Index", mn_Index, {0}); ... }
// The game reads that list with DataLoader::Columns; the table tool parses, checks and
// writes the same list, so reader and writer can't disagree about a layout.
class DataLoader {
public:
    // Bounds the table tool enforces on a number column; the game trusts built files.
    struct Check {
        int64_t min = std::numeric_limits<int32_t>::min();
        int64_t max = std::numeric_limits<int64_t>::max();
    };
    // How a stored integer becomes a flag.
    enum class Flag { One, Positive, NonZero };
    // A stored integer divided by `divisor` (percentages by 100, milliseconds by 1000).
    struct Scale {
        Scale(int by, Check bounds) : divisor(by), check(bounds) {}
        int divisor;
        Check check;
    };

    class Columns;

    static DataLoader& getInstance();

    // Loads the resource at `path` ("Datas/qark_cannon") and descrambles a copy.
    bool open(std::string_view path);
    // Takes a whole file's bytes, descrambles them and puts the reader at the start.
    bool openBytes(std::vector<uint8_t> bytes);
    void close();

    int32_t getInt();
    std::string getString();
    float getFloat();
    double getDouble();
    int64_t getLong();
    uint64_t getStringULong();

    // Set by the first read past the end or of a malformed value; every later read gives 0 or "".
    bool failed() const { return m_binaryreader.failed; }
    size_t position() const { return m_binaryreader.position; }
    size_t remaining() const { return m_binaryreader.end - m_binaryreader.position; }

    static void descryption(uint8_t* bytes, size_t n);
    static void encryption(uint8_t* bytes, size_t n);               // random key
    static void encryption(uint8_t* bytes, size_t n, uint8_t key);  // key in 1 ... 254

    // Reads the open file as a count and that many records and checks that nothing is left.
    // On success the records replace `out`; on a broken file `out` is untouched and the
    // reason is logged under `name`.
    template <class Record>
    bool readRecords(std::string_view name, std::vector<Record>& out);

    // open + readRecords + close on a reader of its own; a missing file is logged too.
    template <class Record>
    static bool readTable(std::string_view path, std::vector<Record>& out);

private:
    struct BinaryReader {
        size_t position = 0;
        size_t end = 0;
        bool failed = false;
    };

    const uint8_t* take(size_t count);
    static void reportBroken(std::string_view name, size_t row, size_t position);
    static void reportMissing(std::string_view path);

    std::vector<uint8_t> m_streams;
    BinaryReader m_binaryreader;
};

// Reads a record's columns in the order the record lists them.
class DataLoader::Columns {
public:
    explicit Columns(DataLoader& loader) : m_loader(loader) {}

    void column(const char*, int32_t& value, Check = {}) { value = m_loader.getInt(); }
    void column(const char*, uint64_t& value, Check = {}) { value = m_loader.getStringULong(); }
    void column(const char*, std::string& value) { value = m_loader.getString(); }
    void column(const char*, float& value, Scale scale) {
        value = static_cast<float>(m_loader.getInt()) / static_cast<float>(scale.divisor);
    }
    void column(const char*, bool& value, Flag rule) {
        const int32_t stored = m_loader.getInt();
        value = rule == Flag::One ? stored == 1 : rule == Flag::Positive ? stored > 0 : stored != 0;
    }
    template <class E>
        requires std::is_enum_v<E>
    void column(const char*, E& value, Check = {}) {
        value = static_cast<E>(m_loader.getInt());
    }
    template <ProtectedValue V>
    void column(const char* name, V& value, Check check = {}) {
        auto plain = value.get();
        column(name, plain, check);
        value.set(plain);
    }
    template <ProtectedValue V>
    void column(const char* name, V& value, Flag rule) {
        auto plain = value.get();
        column(name, plain, rule);
        value.set(plain);
    }

private:
    DataLoader& m_loader;
};

template <class Record>
bool DataLoader::readRecords(std::string_view name, std::vector<Record>& out) {
    const int32_t count = getInt();
    // Every record takes at least one 4-byte value, which bounds a count that lies.
    if (failed() || count < 0 || static_cast<size_t>(count) > remaining() / 4) {
        reportBroken(name, 0, position());
        return false;
    }
    std::vector<Record> records(static_cast<size_t>(count));
    Columns io(*this);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].table(io);
        if (failed()) {
            reportBroken(name, i + 1, position());
            return false;
        }
    }
    if (remaining() != 0) {
        reportBroken(name, records.size() + 1, position());
        return false;
    }
    out = std::move(records);
    return true;
}

template <class Record>
bool DataLoader::readTable(std::string_view path, std::vector<Record>& out) {
    DataLoader loader;
    if (!loader.open(path)) {
        reportMissing(path);
        return false;
    }
    return loader.readRecords(path, out);
}
