/*
 * Float 3-vector arithmetic, an orthonormal-basis builder, integer hashing and a seeded random
 * stream. The hashes turn lattice coordinates into unit floats; valueNoise blends those at the
 * eight corners of a cell, and fbm sums octaves of it. Rng keeps a 64-bit state that each next()
 * advances once.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Small vector and noise helpers for the reference renderer. Everything is
// plain float arithmetic with no intrinsics, so a render depends only on its
// inputs and the binary, never on timing or threads.
namespace ombrevast::stimuli::render {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
    return a * s;
}
// Component by component, not a dot product.
constexpr Vec3 operator*(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vec3 operator/(Vec3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
inline Vec3 &operator+=(Vec3 &a, Vec3 b) {
    return a = a + b;
}
inline Vec3 &operator*=(Vec3 &a, Vec3 b) {
    return a = a * b;
}
inline Vec3 &operator*=(Vec3 &a, float s) {
    return a = a * s;
}

constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline Vec3 normalize(Vec3 a) {
    const float l = length(a);
    // A zero vector gives +y instead of dividing by zero.
    return l > 0 ? a / l : Vec3{0, 1, 0};
}
inline Vec3 mix(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float smoothstep(float e0, float e1, float x) {
    // Example: smoothstep(0, 2, 1) gives t = 0.5 and returns 0.5.
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float fract(float v) {
    // The floor rounds down, so fract(-0.25) is 0.75, not -0.25.
    return v - std::floor(v);
}
inline Vec3 reflect(Vec3 d, Vec3 n) {
    // n must be unit length for this to be a mirror reflection.
    return d - n * (2 * dot(d, n));
}

// Any orthonormal pair completing n.
inline void basis(Vec3 n, Vec3 &t, Vec3 &b) {
    // Picking s by the sign of n.z keeps s + n.z at or beyond ±1 for a unit n, so the division
    // below never nears zero. Example: n = (0,0,1) gives s = 1, a = -0.5, c = 0, t = (1,0,0) and b
    // = (0,1,0).
    const float s = n.z >= 0 ? 1.0f : -1.0f;
    const float a = -1.0f / (s + n.z);
    const float c = n.x * n.y * a;
    t = {1 + s * n.x * n.x * a, s * c, -s * n.x};
    b = {c, s + n.y * n.y * a, -n.y};
}

inline std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
inline std::uint32_t hash3(int x, int y, int z) {
    return hash32(static_cast<std::uint32_t>(x) * 73856093U ^
                  hash32(static_cast<std::uint32_t>(y) * 19349663U ^
                         hash32(static_cast<std::uint32_t>(z) * 83492791U)));
}
inline float unitFloat(std::uint32_t h) {
    // Keeps the top 24 bits and scales them by 2^-24, so the result lies in [0, 1) and is exact in
    // a float.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Value noise in [-1, 1] with a quintic fade, smooth enough for bump maps.
inline float valueNoise(Vec3 p) {
    const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    // The ints come from the floors, not from truncation, so -0.5 lands in cell -1 rather than
    // cell 0.
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    // 6t^5 - 15t^4 + 10t^3 has zero first and second derivatives at 0 and 1, so the noise stays
    // smooth across cell borders.
    auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const float ux = fade(p.x - fx), uy = fade(p.y - fy), uz = fade(p.z - fz);
    auto v = [&](int dx, int dy, int dz) {
        return unitFloat(hash32(static_cast<std::uint32_t>(ix + dx) * 73856093U ^
                                static_cast<std::uint32_t>(iy + dy) * 19349663U ^
                                static_cast<std::uint32_t>(iz + dz) * 83492791U)) *
                   2 -
               1;
    };
    const float x00 = mix(v(0, 0, 0), v(1, 0, 0), ux), x10 = mix(v(0, 1, 0), v(1, 1, 0), ux);
    const float x01 = mix(v(0, 0, 1), v(1, 0, 1), ux), x11 = mix(v(0, 1, 1), v(1, 1, 1), ux);
    // Blends along x, then y, then z.
    return mix(mix(x00, x10, uy), mix(x01, x11, uy), uz);
}

inline float fbm(Vec3 p, int octaves) {
    float sum = 0, amp = 0.5f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(p);
        // Each octave doubles the frequency, and the offsets move its lattice. The amplitudes 0.5,
        // 0.25, … keep the sum within ±1.
        p = Vec3{p.x * 2.03f + 17.1f, p.y * 2.03f - 3.7f, p.z * 2.03f + 5.3f};
        amp *= 0.5f;
    }
    return sum;
}

// Deterministic per-pixel random stream (a small PCG).
class Rng {
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
        next();
    }
    std::uint32_t next() {
        const std::uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        // The output comes from the old state: a xorshift, then a rotation by its top five bits.
        // Masking with 31 turns rot = 0 into a shift by 0 instead of 32.
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rot = static_cast<std::uint32_t>(old >> 59U);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31U));
    }
    float uniform() { return unitFloat(next()); }

private:
    std::uint64_t m_state;
};

} // namespace ombrevast::stimuli::render
