#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrevast::colour {

// "RRGGBB", six hexadecimal digits of either case and nothing else, as
// 0xRRGGBB; nothing for any other text.
std::optional<std::uint32_t> parseRgbHex(std::string_view text);

// 0xRRGGBB (the top byte ignored) as "RRGGBB", upper case.
std::string rgbHex(std::uint32_t rgb);

} // namespace ombrevast::colour
