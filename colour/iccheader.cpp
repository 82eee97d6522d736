/*
 * Checks the raw layout of an ICC profile's bytes before Little CMS opens them, and names each
 * fault in words. iccLayoutFault walks the header, the declared size and every tag table entry,
 * and returns the first fault it finds, or an empty string. tagTypeOf finds the type signature
 * stored at a tag's offset, so a damaged tag can be reported with its type. signatureText makes
 * four-byte signatures printable for these messages. All reads go through bigEndian32, which
 * checks nothing, so each caller checks sizes first.
 */
#include "colour/iccheader.h"

#include <cstdio>

namespace ombrevast::colour {

namespace {

// ICC.1:2010, 7.2 and 7.3: a 128-byte header, then the tag count and twelve
// bytes per tag (signature, offset, size), all big-endian.
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kTagEntrySize = 12;
constexpr std::size_t kSignatureOffset = 36;

// The caller must ensure that at + 4 <= bytes.size().
std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

} // namespace

std::string signatureText(std::uint32_t signature) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>(signature >> shift);
        // Printable ASCII is kept and any other byte becomes \xNN, so the text is 4 to 16
        // characters long; escaped holds four characters and the terminator.
        if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    return text;
}

std::uint32_t tagTypeOf(std::span<const std::uint8_t> bytes, std::uint32_t tag) {
    // 0 means that nothing was found; readTag then names no type.
    if (bytes.size() < kHeaderSize + 4)
        return 0;
    const std::size_t tagCount = bigEndian32(bytes, kHeaderSize);
    for (std::size_t i = 0; i < tagCount; ++i) {
        const std::size_t entry = kHeaderSize + 4 + i * kTagEntrySize;
        // Stops at the first entry past the end, so a huge tag count cannot lead to a read outside
        // bytes.
        if (entry + kTagEntrySize > bytes.size())
            return 0;
        const std::size_t offset = bigEndian32(bytes, entry + 4);
        if (bigEndian32(bytes, entry) == tag && offset + 4 <= bytes.size())
            return bigEndian32(bytes, offset);
    }
    return 0;
}

std::string iccLayoutFault(std::span<const std::uint8_t> bytes) {
    const std::size_t present = bytes.size();
    if (present == 0)
        return "empty: no bytes at all";
    if (present < kHeaderSize)
        return "truncated header: " + std::to_string(present) + " bytes of the " +
               std::to_string(kHeaderSize) + " an ICC profile header takes";
    if (bigEndian32(bytes, kSignatureOffset) != 0x61637370) // 'acsp'
        return "not an ICC profile: no 'acsp' signature at byte 36 (found '" +
               signatureText(bigEndian32(bytes, kSignatureOffset)) + "')";
    // Bytes after the size the header gives are not the profile's; a shorter
    // profile is cut off.
    const std::size_t size = bigEndian32(bytes, 0);
    // This check must come before the tag table is read, so that every later read stays within the
    // bytes present.
    if (size > present)
        return "truncated: the header gives " + std::to_string(size) + " bytes, " +
               std::to_string(present) + " are there";
    if (size < kHeaderSize + 4)
        return "the header gives a size of " + std::to_string(size) +
               " bytes, too small for a header and a tag table";
    const std::size_t tagCount = bigEndian32(bytes, kHeaderSize);
    const std::size_t tableEnd = kHeaderSize + 4 + tagCount * kTagEntrySize;
    // Dividing instead of multiplying keeps tagCount * 12 from overflowing; a size of 1000 allows
    // (1000 - 132) / 12 = 72 tags.
    if (tagCount > (size - kHeaderSize - 4) / kTagEntrySize)
        return "truncated tag table: " + std::to_string(tagCount) + " tags need " +
               std::to_string(tableEnd) + " bytes, the profile has " + std::to_string(size);
    for (std::size_t i = 0; i < tagCount; ++i) {
        const std::size_t entry = kHeaderSize + 4 + i * kTagEntrySize;
        const std::uint32_t signature = bigEndian32(bytes, entry);
        const std::size_t offset = bigEndian32(bytes, entry + 4);
        const std::size_t length = bigEndian32(bytes, entry + 8);
        // Comparing length with size - offset avoids overflow in offset + length; for example,
        // size 1000, offset 990 and length 20 give 20 > 10, so the tag is refused.
        if (offset < tableEnd || offset > size || length > size - offset)
            return "tag '" + signatureText(signature) + "' lies outside the profile: bytes " +
                   std::to_string(offset) + " to " + std::to_string(offset + length) + " of " +
                   std::to_string(size);
        // Every tag type begins with its own four-byte signature and four
        // reserved bytes.
        if (length < 8)
            return "tag '" + signatureText(signature) + "' is " + std::to_string(length) +
                   " bytes long, too short for any tag type";
    }
    // An empty string tells readDisplayProfile that the layout holds.
    return {};
}

} // namespace ombrevast::colour
