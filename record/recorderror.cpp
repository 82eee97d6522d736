#include "record/recorderror.h"

#include <cstring>

namespace ombrevast::record {

std::string systemMessage(std::string_view what, std::string_view path, int errnum) {
    std::string message(what);
    message += ' ';
    message += path;
    message += ": ";
    // strerror_r's GNU form may return a static string instead of filling the buffer.
    char buffer[256] = {};
    message += ::strerror_r(errnum, buffer, sizeof buffer);
    return message;
}

} // namespace ombrevast::record
