#pragma once

#include "trial/randomsource.h"

#include <random>

namespace ombrevast::trial {

// The program's generator: a Mersenne twister seeded from the clock, with
// unbiased range reduction.
class ClockRandom final : public RandomSource {
public:
    void randomize() override;
    int random(int range) override;

private:
    std::mt19937 m_engine;
};

// A fixed-seed generator for tests and benchmarks; randomize() keeps the seed.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed)
        : m_engine(seed) {}
    void randomize() override {}
    int random(int range) override;

private:
    std::mt19937 m_engine;
};

} // namespace ombrevast::trial
