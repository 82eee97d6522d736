#pragma once

namespace ombrevast::trial {

// The run-time library's Randomize and Random, behind an interface so that a
// test can put a seeded generator in the clock's place.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Seeds the generator from the clock.
    virtual void randomize() = 0;
    // A uniformly distributed integer from 0 to range - 1.
    virtual int random(int range) = 0;
};

} // namespace ombrevast::trial
