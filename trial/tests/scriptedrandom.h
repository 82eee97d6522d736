#pragma once

#include "trial/randomsource.h"

#include <deque>
#include <stdexcept>

namespace ombrevast::trial::fakes {

// Hands out a given list of draws, so a test can fix the presentation order
// (and put rejected repeats into it). Also counts seeding and draws.
class ScriptedRandom final : public RandomSource {
public:
    void randomize() override { ++seedings; }
    int random(int range) override {
        if (draws.empty())
            throw std::logic_error("the test did not script enough draws");
        const int value = draws.front();
        draws.pop_front();
        if (value < 0 || value >= range)
            throw std::logic_error("scripted draw out of range");
        ++drawsTaken;
        return value;
    }

    // Appends the draws that make `levels` (level indices 1..13) the order.
    void scriptOrder(std::initializer_list<int> levels) {
        for (int level : levels)
            draws.push_back(level - 1);
    }

    std::deque<int> draws;
    int seedings = 0;
    int drawsTaken = 0;
};

} // namespace ombrevast::trial::fakes
