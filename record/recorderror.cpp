#include "record/recorderror.h"

namespace ombrevast::record {

std::string systemMessage(std::string_view what, std::string_view path, int errnum) {
    std::string message(what);
    message += ' ';
    message += path;
    message += ": ";
    message += systemText(errnum);
    return message;
}

} // namespace ombrevast::record
