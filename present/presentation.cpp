/*
 * Gives each Mode a readable name for reports; a value outside the enum gives "unknown".
 */
#include "present/presentation.h"

namespace ombrevast::present {

const char *modeName(Mode mode) {
    switch (mode) {
    case Mode::Copy:
        return "copy";
    case Mode::Flip:
        return "flip";
    case Mode::Skip:
        return "skip";
    case Mode::SuboptimalCopy:
        return "suboptimal copy";
    case Mode::Failed:
        return "failed";
    }
    return "unknown";
}

} // namespace ombrevast::present
