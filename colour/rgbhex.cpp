/*
 * Parses and prints colours as six hexadecimal digits, RRGGBB, packed as 0xRRGGBB.
 */
#include "colour/rgbhex.h"

#include <charconv>
#include <cstdio>

namespace ombrevast::colour {

std::optional<std::uint32_t> parseRgbHex(std::string_view text) {
    if (text.size() != 6)
        return std::nullopt;
    std::uint32_t value = 0;
    // from_chars would take a leading minus sign; the digits are checked first.
    for (const char c : text) {
        const bool digit =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit)
            return std::nullopt;
    }
    // There are six characters and each is a hex digit, so from_chars reads them all and the value
    // fits in 24 bits. For example, "1a2B3c" gives 0x1A2B3C.
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

std::string rgbHex(std::uint32_t rgb) {
    char text[7];
    // Masked to 24 bits, so %06X prints exactly six digits into seven bytes with the terminator.
    // For example, 0xFF102030 prints as 102030.
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb & 0xffffffu));
    return text;
}

} // namespace ombrevast::colour
