#include "core/SVBool.h"
#include "core/SVDouble.h"
#include "core/SVFloat.h"
#include "core/SVInt.h"
#include "core/SVLong.h"
#include "core/SVULong.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// True when the object's bytes contain the plain value's bytes anywhere.
template <class Holder, class T>
bool bytesContain(const Holder& holder, T plain) {
    unsigned char raw[sizeof(Holder)];
    std::memcpy(raw, &holder, sizeof(Holder));
    for (size_t i = 0; i + sizeof(T) <= sizeof(Holder); ++i)
        if (std::memcmp(raw + i, &plain, sizeof(T)) == 0) return true;
    return false;
}

TEST(SecureValue, BehavesLikeThePlainValue) {
    SVInt i = 5;
    i.add(-7);
    EXPECT_EQ(i.get(), -2);
    i.set(std::numeric_limits<int>::max());
    i.add(1);  // wraps like plain 32-bit arithmetic
    EXPECT_EQ(i.get(), std::numeric_limits<int>::min());

    SVULong gold;
    EXPECT_EQ(gold.get(), 0u);
    gold.add(18'000'000'000'000'000'000ull);
    EXPECT_EQ(gold.get(), 18'000'000'000'000'000'000ull);

    SVLong l = -1;
    l.add(int64_t{-5'000'000'000});
    EXPECT_EQ(l.get(), -5'000'000'001);

    SVFloat f = 600.0f;
    f.add(-0.25f);
    EXPECT_FLOAT_EQ(f.get(), 599.75f);
    SVDouble d = 0.1;
    d.add(0.2);
    EXPECT_DOUBLE_EQ(d.get(), 0.1 + 0.2);

    SVBool b;
    EXPECT_FALSE(b.get());
    b.set(true);
    EXPECT_TRUE(b.get());

    const SVInt copy = i;
    EXPECT_EQ(copy.get(), i.get());
}

TEST(SecureValue, PlainValueIsNotInMemory) {
    // Random keys can match by chance only with probability ~2^-32 per position; these fixed values
    // are distinctive enough that a hit means the value is stored in the clear.
    for (int round = 0; round < 50; ++round) {
        SVInt i = 0x5A3C1F27;
        SVULong u = 0x0123456789ABCDEFull;
        SVFloat f = 1234.5678f;
        SVDouble d = 98765.4321;
        EXPECT_FALSE(bytesContain(i, 0x5A3C1F27));
        EXPECT_FALSE(bytesContain(u, 0x0123456789ABCDEFull));
        EXPECT_FALSE(bytesContain(f, 1234.5678f));
        EXPECT_FALSE(bytesContain(d, 98765.4321));
    }
}

TEST(SecureValue, SameValueLooksDifferentEachWrite) {
    SVInt a = 1000, b = 1000;
    EXPECT_NE(std::memcmp(&a, &b, sizeof(SVInt)), 0);
}

TEST(SecureValue, AlteredCopyIsRepaired) {
    SVInt gold = 77;
    unsigned char raw[sizeof(SVInt)];
    std::memcpy(raw, &gold, sizeof(SVInt));
    raw[0] ^= 0xFF;  // a scanner pokes the first stored word
    std::memcpy(static_cast<void*>(&gold), raw, sizeof(SVInt));
    EXPECT_EQ(gold.get(), 77);
    EXPECT_EQ(gold.get(), 77);
}

}  // namespace
