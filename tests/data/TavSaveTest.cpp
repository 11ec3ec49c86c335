/*
 * Exercises the "|"-separated text that TavSave builds with add and takes apart with its typed
 * getters. Each read consumes one token and moves on, so values must be read back in the order
 * they were added. A token that does not fit the asked type, or a read past the end, gives nullopt
 * instead of throwing.
 */
#include "shared/TavSave.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(TavSave, WritesTokens) {
    TavSave save = TavSave::makeInstance();
    EXPECT_EQ(save.getData(), "");
    save.add(-5);
    save.add("a");
    EXPECT_EQ(save.getData(), "-5|a");
    save.add(int64_t{-9'000'000'000});
    save.add(std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(save.getData(), "-5|a|-9000000000|18446744073709551615");
}

TEST(TavSave, ReadsTokensInOrder) {
    TavSave save;
    save.setData("1|2|x");
    EXPECT_EQ(save.getInt(), 1);
    EXPECT_EQ(save.getInt(), 2);
    EXPECT_EQ(save.getString(), "x");
    EXPECT_EQ(save.getString(), std::nullopt);
    EXPECT_EQ(save.getString(), std::nullopt);  // stays past the end

    // New data restarts reading at the front, even after the last text ran out. Empty text still
    // holds one empty token, so the first read gives "" and not nullopt.
    save.setData("");
    EXPECT_EQ(save.getString(), "");
    save.setData("a||b");
    EXPECT_EQ(save.getString(), "a");
    EXPECT_EQ(save.getString(), "");
    EXPECT_EQ(save.getString(), "b");
}

TEST(TavSave, RoundTripsEveryWidth) {
    TavSave writer;
    writer.add(std::numeric_limits<int>::min());
    writer.add(std::numeric_limits<int64_t>::max());
    writer.add(std::numeric_limits<uint64_t>::max());
    TavSave reader;
    reader.setData(writer.getData());
    EXPECT_EQ(reader.getInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(reader.getLong(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(reader.getULong(), std::numeric_limits<uint64_t>::max());
}

TEST(TavSave, BrokenNumbersReadAsNull) {
    TavSave save;
    // 2147483648 is one above the largest int.
    save.setData("x|2147483648|-1|1.5||7");
    EXPECT_EQ(save.getInt(), std::nullopt);    // not a number
    EXPECT_EQ(save.getInt(), std::nullopt);    // too wide for 32 bits
    EXPECT_EQ(save.getULong(), std::nullopt);  // negative
    EXPECT_EQ(save.getLong(), std::nullopt);   // not an integer
    EXPECT_EQ(save.getInt(), std::nullopt);    // empty
    EXPECT_EQ(save.getInt(), 7);               // every read still advances
    EXPECT_EQ(save.getInt(), std::nullopt);    // past the end
}

}  // namespace
