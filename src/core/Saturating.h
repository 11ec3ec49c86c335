#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

// Whole-number conversions and sums that hold at the ends of their type instead of overflowing: the
// battle adds amounts read from other players' layout strings, which may be anything.

// A real number cut toward zero; beyond the type's range it holds at the end, NaN is 0.
template <std::integral I, std::floating_point F>
I saturatingCast(F f) {
    if (std::isnan(f)) return 0;
    // The type's ends as reals: the upper one is a power of two, so `>=` catches every value above.
    constexpr F lowest = F(std::numeric_limits<I>::min());
    constexpr F above = F(std::numeric_limits<I>::max() / 2 + 1) * F(2);
    if (f <= lowest) return std::numeric_limits<I>::min();
    if (f >= above) return std::numeric_limits<I>::max();
    return I(f);
}

template <std::integral I>
I addSaturated(I a, I b) {
    I sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

// A 64-bit value held to the range of a narrower type.
template <std::integral I>
I saturatingNarrow(int64_t v) {
    if (v < int64_t(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (v > int64_t(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return I(v);
}
