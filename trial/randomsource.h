#pragma once

namespace ombrevast::trial {

// Where the presentation order's randomness comes from: seeded once from the
// clock at start, then uniform integers. An interface, so that a test can put
// a seeded or scripted generator in the clock's place.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Seeds the generator from the clock.
    virtual void randomize() = 0;
    // A uniformly distributed integer from 0 to range - 1.
    virtual int random(int range) = 0;
};

} // namespace ombrevast::trial
