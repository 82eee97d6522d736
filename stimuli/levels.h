#pragma once

#include <array>
#include <string_view>

namespace ombrevast::stimuli {

// One stimulus level: the share of the reference picture, in percent, in its
// mix with pure red, and the names the window and the grid know it by.
struct StimulusLevel {
    int index = 0;           // 1..13, what the presentation order holds
    int value = 0;           // 5 * (index - 1)
    std::string_view title;  // grid column title
    std::string_view holder; // picture holder, also the picture's file stem
};

constexpr int kLevelCount = 13;

// The one level table; everything that needs a level's value or names reads it.
inline constexpr std::array<StimulusLevel, kLevelCount> kLevels{{
    {1, 0, "00", "Image00"},
    {2, 5, "05", "Image05"},
    {3, 10, "10", "Image10"},
    {4, 15, "15", "Image15"},
    {5, 20, "20", "Image20"},
    {6, 25, "25", "Image25"},
    {7, 30, "30", "Image30"},
    {8, 35, "35", "Image35"},
    {9, 40, "40", "Image40"},
    {10, 45, "45", "Image45"},
    {11, 50, "50", "Image50"},
    {12, 55, "55", "Image55"},
    {13, 60, "60", "Image60"},
}};

// The unmixed photograph. It is shown before and after a run, never for an answer.
inline constexpr std::string_view kReferenceHolder = "Image100";

// levelIndex 1..13; anything else is a programming error and throws std::out_of_range.
const StimulusLevel &levelAt(int levelIndex);

} // namespace ombrevast::stimuli
