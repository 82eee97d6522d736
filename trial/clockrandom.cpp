#include "trial/clockrandom.h"

#include <chrono>

namespace ombrevast::trial {

namespace {

int uniformBelow(std::mt19937 &engine, int range) {
    return std::uniform_int_distribution<int>(0, range - 1)(engine);
}

} // namespace

void ClockRandom::randomize() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    m_engine.seed(seed);
}

int ClockRandom::random(int range) {
    return uniformBelow(m_engine, range);
}

int SeededRandom::random(int range) {
    return uniformBelow(m_engine, range);
}

} // namespace ombrevast::trial
