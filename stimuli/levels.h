#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ombrevast::stimuli {

// One stimulus level: the share of the reference picture, in percent, in its
// mix with pure red, and the names the window and the grid know it by.
struct StimulusLevel {
    int index = 0;           // 1..13, what the presentation order holds
    int value = 0;           // levelValue(index), percent
    std::string_view title;  // grid column title
    std::string_view holder; // picture holder, also the picture's file stem
};

constexpr int kLevelCount = 13;

// Every level's picture is a square of this many pixels.
constexpr int kPictureSize = 857;

// The share of the reference at a level index.
constexpr int levelValue(int levelIndex) {
    return 5 * (levelIndex - 1);
}

// The reference itself, unmixed: 100 percent of the photograph.
constexpr int kReferenceValue = 100;

// A name held by value, so that the level table can be computed at compile
// time and point into names that live as long as the program.
class PictureName {
public:
    constexpr PictureName() = default;
    // `prefix`, then the share in at least two digits ("00", "05", "60", "100").
    constexpr PictureName(std::string_view prefix, int value) {
        for (const char c : prefix)
            m_text[m_size++] = c;
        if (value < 0)
            m_text[m_size++] = '-';
        unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        std::array<char, 20> digits{};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value >= 0 && count < 2)
            m_text[m_size++] = '0';
        while (count > 0)
            m_text[m_size++] = digits[--count];
    }

    constexpr std::string_view view() const { return {m_text.data(), m_size}; }

private:
    // "Image", a sign and the ten digits of any int.
    std::array<char, 24> m_text{};
    std::size_t m_size = 0;
};

// The names of the picture with `value` percent of the reference: the grid
// column title is the share in at least two digits, the picture holder is
// "Image" and the title, and the holder is also the stem of the picture's file.
constexpr PictureName titleFor(int value) {
    return PictureName("", value);
}
constexpr PictureName holderFor(int value) {
    return PictureName("Image", value);
}

// The file a picture is known by: "Image30.bmp" for 30, "Image100.bmp" for the
// reference. The record names the picture of each answer so.
std::string pictureFileName(int value);

namespace detail {

struct LevelNames {
    PictureName title;
    PictureName holder;
};

constexpr std::array<LevelNames, kLevelCount> levelNames() {
    std::array<LevelNames, kLevelCount> names{};
    for (int index = 1; index <= kLevelCount; ++index)
        names[static_cast<std::size_t>(index - 1)] = {titleFor(levelValue(index)),
                                                      holderFor(levelValue(index))};
    return names;
}

// The storage the table's names point into.
inline constexpr std::array<LevelNames, kLevelCount> kLevelNames = levelNames();
inline constexpr PictureName kReferenceName = holderFor(kReferenceValue);

constexpr std::array<StimulusLevel, kLevelCount> levelTable() {
    std::array<StimulusLevel, kLevelCount> table{};
    for (int index = 1; index <= kLevelCount; ++index) {
        const LevelNames &names = kLevelNames[static_cast<std::size_t>(index - 1)];
        table[static_cast<std::size_t>(index - 1)] = {index, levelValue(index), names.title.view(),
                                                      names.holder.view()};
    }
    return table;
}

} // namespace detail

// The one level table, computed from the level index; everything that needs a
// level's value or names reads it.
inline constexpr std::array<StimulusLevel, kLevelCount> kLevels = detail::levelTable();

// The unmixed photograph. It is shown before and after a run, never for an answer.
inline constexpr std::string_view kReferenceHolder = detail::kReferenceName.view();

// levelIndex 1..13; anything else is a programming error and throws std::out_of_range.
const StimulusLevel &levelAt(int levelIndex);

} // namespace ombrevast::stimuli
