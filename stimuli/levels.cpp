#include "levels.h"

#include <stdexcept>
#include <string>

namespace ombrevast::stimuli {

namespace {
constexpr bool tableIsConsistent() {
    for (int i = 0; i < kLevelCount; ++i) {
        const StimulusLevel &level = kLevels[static_cast<std::size_t>(i)];
        const int value = 5 * i;
        if (level.index != i + 1 || level.value != value || level.title.size() != 2 ||
            level.title[0] != '0' + value / 10 || level.title[1] != '0' + value % 10 ||
            level.holder.substr(0, 5) != "Image" || level.holder.substr(5) != level.title)
            return false;
    }
    return true;
}
static_assert(tableIsConsistent(), "level table rows must follow index, 5 * (index - 1), title");
} // namespace

const StimulusLevel &levelAt(int levelIndex) {
    if (levelIndex < 1 || levelIndex > kLevelCount)
        throw std::out_of_range("level index " + std::to_string(levelIndex) + " outside 1.." +
                                std::to_string(kLevelCount));
    return kLevels[static_cast<std::size_t>(levelIndex - 1)];
}

} // namespace ombrevast::stimuli
