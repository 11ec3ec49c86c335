/*
 * Checks DataLoader from the scrambled container up to whole tables. The container tests run
 * encryption and descryption directly on raw bytes; the others build a plain payload, scramble it
 * with file() and feed it back through openBytes or a file under a temporary resource root. Values
 * must be read in the order they were written, since nothing in the bytes names or tags them. The
 * failure tests hold two rules: a reader that has failed stays failed, and a table that cannot be
 * read in full leaves the caller's list untouched.
 */
#include "shared/DataLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>

#include <unistd.h>

#include "shared/Log.h"
#include "shared/Resources.h"

namespace {

// Lays out a payload as the table tool does and scrambles it with a spare key byte.
struct Payload {
    // Kept plain and without the spare byte, so a test can append raw bytes of its own before
    // file() scrambles a copy.
    std::vector<uint8_t> bytes;

    Payload& integer(int32_t value) {
        uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
        return *this;
    }
    // The prefix counts bytes and no terminator follows: "ab" becomes the integer 2 and then two
    // bytes.
    Payload& text(std::string_view value) {
        integer(static_cast<int32_t>(value.size()));
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }
    // The zero appended here is the spare byte that encryption overwrites with the mixed-in key.
    // The payload itself stays plain and can be reused.
    std::vector<uint8_t> file(uint8_t key = 77) const {
        std::vector<uint8_t> out = bytes;
        out.push_back(0);
        DataLoader::encryption(out.data(), out.size(), key);
        return out;
    }
};

struct Row {
    int32_t mn_Index = 0;
    std::string mstr_Name;
    uint64_t mn_Gold = 0;

    // readRecords fills a row through this template, so the order of the column calls has to match
    // the order of the values in the file. Gold is a number in memory but travels as text, which
    // is why the tests write it with text("100").
    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index);
        io.column("Name", mstr_Name);
        io.column("Gold", mn_Gold);
    }
};

DataLoader opened(const Payload& payload) {
    DataLoader loader;
    loader.openBytes(payload.file());
    return loader;
}

}  // namespace

TEST(DataLoaderContainer, TenBytesSwapTheHalvesAndLeaveByteEightPlain) {
    std::vector<uint8_t> file = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    const uint8_t key = 0x5A;
    DataLoader::encryption(file.data(), file.size(), key);
    // The last byte carries the key mixed with the file size, here key ^ 10. That is how
    // descryption can work without being given a key.
    const std::vector<uint8_t> expected = {4 ^ key, 5 ^ key, 6 ^ key, 7 ^ key, 0 ^ key, 1 ^ key,
                                           2 ^ key, 3 ^ key, 8,       key ^ 10};
    EXPECT_EQ(file, expected);
    DataLoader::descryption(file.data(), file.size());
    EXPECT_EQ(file, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
}

TEST(DataLoaderContainer, ElevenBytesLeaveBytesEightAndNinePlain) {
    // Ten of the eleven bytes are payload: one full group of eight is swapped and keyed, and the
    // two left over stay as they are.
    std::vector<uint8_t> file = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    const uint8_t key = 200;
    DataLoader::encryption(file.data(), file.size(), key);
    EXPECT_EQ(file[0], 4 ^ key);
    EXPECT_EQ(file[4], 0 ^ key);
    EXPECT_EQ(file[8], 8);
    EXPECT_EQ(file[9], 9);
    EXPECT_EQ(file[10], key ^ 11);
    DataLoader::descryption(file.data(), file.size());
    EXPECT_EQ(file, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
}

TEST(DataLoaderContainer, ScrambleThenDescrambleGivesThePayloadBackForEverySizeAndKey) {
    std::mt19937 random(1234);
    for (size_t size = 1; size < 300; ++size) {
        std::vector<uint8_t> payload(size);
        for (uint8_t& b : payload) {
            b = static_cast<uint8_t>(random());
        }
        // The spare byte has to start as 0, because descryption leaves 0 there and the comparison
        // covers the whole buffer.
        payload.back() = 0;
        // The last key is random within 1 to 254: the remainder gives 0 to 253, then 1 is added.
        for (int key : {1, 128, 254, static_cast<int>(random() % 254) + 1}) {
            std::vector<uint8_t> file = payload;
            DataLoader::encryption(file.data(), file.size(), static_cast<uint8_t>(key));
            DataLoader::descryption(file.data(), file.size());
            ASSERT_EQ(file, payload) << "size " << size << " key " << key;
        }
    }
    // The randomly keyed form as the tool uses it.
    std::vector<uint8_t> file(57, 9);
    file.back() = 0;
    const std::vector<uint8_t> before = file;
    DataLoader::encryption(file.data(), file.size());
    DataLoader::descryption(file.data(), file.size());
    EXPECT_EQ(file, before);
}

TEST(DataLoaderPrimitives, ReadEveryEncodingInOrder) {
    Payload payload;
    payload.integer(-7).text("a\\nb").text("").text("2.5").text("18446744073709551615").text("기지");
    const int64_t big = -1234567890123;
    const double real = 0.125;
    // Longs and doubles are eight raw bytes, unlike the float and the unsigned long above, which
    // are stored as text.
    payload.bytes.insert(payload.bytes.end(), reinterpret_cast<const uint8_t*>(&big),
                         reinterpret_cast<const uint8_t*>(&big) + 8);
    payload.bytes.insert(payload.bytes.end(), reinterpret_cast<const uint8_t*>(&real),
                         reinterpret_cast<const uint8_t*>(&real) + 8);
    DataLoader loader = opened(payload);
    EXPECT_EQ(loader.getInt(), -7);
    EXPECT_EQ(loader.getString(), "a\nb");  // backslash-n is a line break, three characters
    EXPECT_EQ(loader.getString(), "");
    EXPECT_FLOAT_EQ(loader.getFloat(), 2.5f);
    EXPECT_EQ(loader.getStringULong(), UINT64_MAX);
    EXPECT_EQ(loader.getString(), "기지");  // the length counts bytes
    EXPECT_EQ(loader.getLong(), big);
    EXPECT_DOUBLE_EQ(loader.getDouble(), real);
    EXPECT_FALSE(loader.failed());
    // The spare key byte does not count as remaining data.
    EXPECT_EQ(loader.remaining(), 0u);
}

TEST(DataLoaderPrimitives, BrokenValuesFailTheReaderWithoutReadingPastTheEnd) {
    struct Case {
        const char* name;
        Payload payload;
        std::function<void(DataLoader&)> read;
    };
    std::vector<Case> cases;
    // Two payload bytes stand where an int needs four.
    cases.push_back({"int past the end", Payload{{1, 2}}, [](DataLoader& d) { d.getInt(); }});
    cases.push_back({"negative length", Payload().integer(-1), [](DataLoader& d) { d.getString(); }});
    cases.push_back({"length beyond the file", Payload().integer(1000).text("ab"), [](DataLoader& d) { d.getString(); }});
    cases.push_back({"number that is text", Payload().text("12x"), [](DataLoader& d) { d.getStringULong(); }});
    cases.push_back({"negative unsigned", Payload().text("-5"), [](DataLoader& d) { d.getStringULong(); }});
    cases.push_back({"empty number", Payload().text(""), [](DataLoader& d) { d.getStringULong(); }});
    cases.push_back({"float that is text", Payload().text("1.5.2"), [](DataLoader& d) { d.getFloat(); }});
    cases.push_back({"long past the end", Payload().integer(3), [](DataLoader& d) { d.getLong(); }});
    for (Case& c : cases) {
        DataLoader loader = opened(c.payload);
        c.read(loader);
        EXPECT_TRUE(loader.failed()) << c.name;
        // In the "length beyond the file" case the bytes after the 1000 encode the int 2, so a
        // reader that simply carried on would return 2 here instead of 0.
        EXPECT_EQ(loader.getInt(), 0) << c.name;  // stays failed
    }
}

TEST(DataLoaderPrimitives, TinyAndEmptyFilesAreBrokenTables) {
    // One byte of a file is the spare one, so even four bytes leave only three, too few for the
    // four-byte row count.
    for (size_t size : {0, 1, 2, 3, 4}) {
        DataLoader loader;
        loader.openBytes(std::vector<uint8_t>(size, 0x33));
        std::vector<Row> rows;
        engine::LogCapture log;
        EXPECT_FALSE(loader.readRecords("tiny", rows)) << size;
    }
}

TEST(DataLoaderRecords, ReadsAWholeTable) {
    Payload payload;
    payload.integer(2).integer(5).text("하나").text("100").integer(6).text("둘").text("200");
    DataLoader loader = opened(payload);
    std::vector<Row> rows;
    ASSERT_TRUE(loader.readRecords("good", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].mn_Index, 6);
    EXPECT_EQ(rows[1].mstr_Name, "둘");
    EXPECT_EQ(rows[1].mn_Gold, 200u);
}

TEST(DataLoaderRecords, BrokenTablesLeaveTheListAsItWasAndAreLogged) {
    const Payload row = Payload().integer(5).text("a").text("1");
    struct Case {
        const char* name;
        Payload payload;
    };
    Payload truncated = Payload().integer(2);
    truncated.bytes.insert(truncated.bytes.end(), row.bytes.begin(), row.bytes.end());
    Payload trailing = Payload().integer(1);
    trailing.bytes.insert(trailing.bytes.end(), row.bytes.begin(), row.bytes.end());
    trailing.integer(9);
    // Claims 1073741824 rows while only 14 bytes follow: 4 for the index and 5 for each
    // one-character text.
    Payload lyingCount = Payload().integer(1 << 30);
    lyingCount.bytes.insert(lyingCount.bytes.end(), row.bytes.begin(), row.bytes.end());
    const std::vector<Case> cases = {
        {"a row missing", truncated},
        {"bytes after the last row", trailing},
        {"a count far beyond the file", lyingCount},
        {"a negative count", Payload().integer(-1)},
        {"a lying string length", Payload().integer(1).integer(5).integer(99999).text("1")},
        {"gold that is not a number", Payload().integer(1).integer(5).text("a").text("lots")},
    };
    for (const Case& c : cases) {
        DataLoader loader = opened(c.payload);
        // The marked row shows whether a failed read cleared, resized or overwrote the caller's
        // list.
        std::vector<Row> rows(1);
        rows[0].mn_Index = 42;
        engine::LogCapture log;
        EXPECT_FALSE(loader.readRecords("Datas/qark_test", rows)) << c.name;
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].mn_Index, 42) << c.name;
        EXPECT_TRUE(log.contains("Datas/qark_test")) << c.name;
    }
}

TEST(DataLoaderResources, OpensByResourcePathIncludingBackslashNames) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("karbel-dataloader-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Datas");
    const std::vector<uint8_t> file = Payload().integer(1).integer(3).text("x").text("9").file();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(root / "Datas" / "qark_shop", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    engine::Resources::useRoot(root);

    std::vector<Row> rows;
    EXPECT_TRUE(DataLoader::readTable("Datas\\qark_shop", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mn_Gold, 9u);

    engine::LogCapture log;
    EXPECT_FALSE(DataLoader::readTable("Datas/qark_none", rows));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(log.contains("Datas/qark_none"));

    DataLoader& shared = DataLoader::getInstance();
    // A failed open must not spoil the shared reader: the next open succeeds, and its first int is
    // the row count 1.
    EXPECT_FALSE(shared.open("Datas/qark_none"));
    EXPECT_TRUE(shared.open("Datas/qark_shop"));
    EXPECT_EQ(shared.getInt(), 1);
    shared.close();
    // The resource root outlives this test, so it is put back before the folder is deleted.
    engine::Resources::useRoot({});
    std::filesystem::remove_all(root);
}
