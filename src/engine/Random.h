#pragma once
#include <cstdint>

namespace engine {

// The one random source of the game. Seeded from the system at start; seed() makes runs repeatable.
// The draws are our own arithmetic on a 64-bit generator, so a seed gives the same numbers on every
// standard library.
class Random {
public:
    static void seed(uint64_t value);
    // Whole number from [a, b): b itself is never drawn; b <= a gives a.
    static int range(int a, int b);
    // Real number from the closed range between a and b (either order).
    static float range(float a, float b);
    // Real number from [0, 1], both ends included.
    static float value();
    // Raw 64 random bits.
    static uint64_t next();
};

}  // namespace engine
