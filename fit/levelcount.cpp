#include "fit/levelcount.h"

#include <algorithm>
#include <map>

namespace ombrevast::fit {

std::vector<LevelCount> poolByLevel(const std::vector<LevelCount> &counts) {
    std::map<double, LevelCount> byLevel;
    for (const LevelCount &c : counts) {
        LevelCount &sum = byLevel[c.level];
        sum.level = c.level;
        sum.yes += c.yes;
        sum.n += c.n;
    }
    std::vector<LevelCount> pooled;
    for (const auto &[level, c] : byLevel) {
        if (c.n > 0)
            pooled.push_back(c);
    }
    return pooled;
}

} // namespace ombrevast::fit
