#include "stimuli/levels.h"

#include <stdexcept>
#include <string>

namespace ombrevast::stimuli {

std::string pictureFileName(int value) {
    return std::string(holderFor(value).view()) + ".bmp";
}

const StimulusLevel &levelAt(int levelIndex) {
    if (levelIndex < 1 || levelIndex > kLevelCount)
        throw std::out_of_range("level index " + std::to_string(levelIndex) + " outside 1.." +
                                std::to_string(kLevelCount));
    return kLevels[static_cast<std::size_t>(levelIndex - 1)];
}

} // namespace ombrevast::stimuli
