/*
 * Value types for 2D vectors and RGBA colours with their arithmetic. Operators take vectors by
 * value, and only the compound assignments change their object. Angles come in as degrees and
 * become radians just before the sine and cosine calls.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

// A 2D point or direction in world units.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrLength() const { return x * x + y * y; }
    // The zero vector stays zero rather than turning into NaN.
    Vec2 normalized() const {
        float l = length();
        // A length of 1e-9 or less also gives the zero vector, as does a NaN length, because the
        // comparison is then false.
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
    // Counter-clockwise rotation by degrees.
    Vec2 rotated(float degrees) const;
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

inline Vec2 Vec2::rotated(float degrees) const {
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    // For (1, 0) and 90 degrees, c is about 0 and s is 1, so the result is about (0, 1).
    return {c * x - s * y, s * x + c * y};
}

// Colour with components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color rgb(uint32_t rrggbb, float alpha = 1) {
        // 0xFF8000 gives r = 1, g = 128 / 255 (about 0.502) and b = 0; bits above the lowest 24
        // are ignored.
        return {float((rrggbb >> 16) & 0xFF) / 255.0f, float((rrggbb >> 8) & 0xFF) / 255.0f,
                float(rrggbb & 0xFF) / 255.0f, alpha};
    }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
