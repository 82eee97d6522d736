/*
 * Converts between one bitmap form, 857 x 857 pixels, 24-bit, uncompressed, bottom-up rows with no
 * colour table, and an RgbImage of top-down rows packed as red, green, blue. decodeBmp runs three
 * checks in a fixed order, each relying on the one before: the signature check guarantees the 54
 * header bytes that the information-header check reads, and the offset check guarantees exactly
 * the pixel bytes the copy loop reads. Any failure throws BmpError prefixed with the file's name.
 * encodeBmp writes the same layout, and readBmpFile loads a file from disk and decodes it.
 */
#include "stimuli/bmpfile.h"
#include "stimuli/grouped.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace ombrevast::stimuli {

namespace {

// The file header: signature at byte 0, file size at 2, pixel data offset at 10.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr std::size_t kPixelRowBytes = 3 * kPictureSize;
// Rows are padded to a multiple of four bytes.
constexpr std::size_t kFileRowBytes = (kPixelRowBytes + 3) / 4 * 4;
constexpr std::size_t kPixelDataSize = kFileRowBytes * kPictureSize;
constexpr std::size_t kFileSize = kHeadersSize + kPixelDataSize;
// Pins the layout: a row of kPictureSize = 857 pixels is 2,571 bytes, padded by one to 2,572, so
// the pixels take 2,572 x 857 = 2,204,204 bytes and the file 54 more.
static_assert(kFileRowBytes == 2572 && kPixelDataSize == 2204204 && kFileSize == 2204258);

// Little-endian reads; callers stay within the 54 header bytes checkSignature guarantees.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The same 32 bits read as signed, which is modular under C++20, so a stored top-down height comes
// out negative.
std::int32_t i32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}

void put16(std::vector<std::uint8_t> &b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Never returns, so each check can fail without an else branch.
[[noreturn]] void fail(std::string_view name, const std::string &fault) {
    throw BmpError(std::string(name) + ": " + fault);
}

// The signature, and a file long enough for the headers.
void checkSignature(std::span<const std::uint8_t> file, std::string_view name) {
    const std::size_t size = file.size();
    // The order lets each test index safely: emptiness, then the two signature bytes guarded by
    // size < 2, then all 54 header bytes; a 30-byte file starting with BM reports a truncated
    // header of 30 of 54 bytes.
    if (size == 0)
        fail(name, "empty file");
    if (size < 2 || file[0] != 'B' || file[1] != 'M')
        fail(name, "not a bitmap file (no \"BM\" signature)");
    if (size < kHeadersSize)
        fail(name, "truncated header: " + grouped(static_cast<long long>(size)) + " of " +
                       grouped(kHeadersSize) + " bytes");
}

// The information header: the one form of picture this reads.
void checkInfoHeader(std::span<const std::uint8_t> file, std::string_view name) {
    const std::uint32_t infoSize = u32(file, 14);
    const std::int32_t width = i32(file, 18);
    const std::int32_t height = i32(file, 22);
    const std::uint16_t planes = u16(file, 26);
    const std::uint16_t bitsPerPixel = u16(file, 28);
    const std::uint32_t compression = u32(file, 30);
    const std::uint32_t imageSizeField = u32(file, 34);
    const std::uint32_t coloursUsed = u32(file, 46);
    if (infoSize != kInfoHeaderSize)
        fail(name, grouped(kInfoHeaderSize) + "-byte information header expected, found " +
                       grouped(infoSize));
    // A top-down 857 x 857 picture gets its own message before the general size check; negating as
    // long long keeps the lowest int32 value from overflowing.
    if (height < 0 && -static_cast<long long>(height) == kPictureSize && width == kPictureSize)
        fail(name, "bottom-up rows expected, found top-down (height " + grouped(height) + ")");
    if (width != kPictureSize || height != kPictureSize)
        fail(name, grouped(kPictureSize) + " x " + grouped(kPictureSize) +
                       " pixels expected, found " + grouped(width) + " x " + grouped(height));
    if (planes != 1)
        fail(name, "1 colour plane expected, found " + grouped(planes));
    if (bitsPerPixel != 24)
        fail(name, "24 bits per pixel expected, found " + grouped(bitsPerPixel));
    if (compression != 0)
        fail(name,
             "uncompressed pixels expected, found compression method " + grouped(compression));
    if (coloursUsed != 0)
        fail(name, "no colour table expected, found " + grouped(coloursUsed) + " colours");
    // A zero image-size field is accepted as well as the exact pixel byte count.
    if (imageSizeField != 0 && imageSizeField != kPixelDataSize)
        fail(name, grouped(kPixelDataSize) + " bytes of pixel data expected, header says " +
                       grouped(imageSizeField));
}

// Where the pixels begin, once the file is checked to hold them and nothing more.
std::size_t pixelOffsetOf(std::span<const std::uint8_t> file, std::string_view name) {
    const std::size_t size = file.size();
    const std::uint32_t fileSizeField = u32(file, 2);
    const std::uint32_t pixelOffset = u32(file, 10);
    if (pixelOffset < kHeadersSize)
        fail(name, "pixel data offset " + grouped(pixelOffset) + " lies inside the headers");
    if (pixelOffset > size)
        fail(name, "pixel data offset " + grouped(pixelOffset) + " lies beyond the end of the " +
                       grouped(static_cast<long long>(size)) + "-byte file");
    // A gap after the headers is allowed, but the pixels must then end the file exactly: offset 64
    // requires exactly 2,204,268 bytes, and the recorded file size must agree.
    const std::size_t expectedSize = pixelOffset + kPixelDataSize;
    if (size < expectedSize)
        fail(name, "truncated: " + grouped(static_cast<long long>(size)) + " of " +
                       grouped(static_cast<long long>(expectedSize)) + " bytes");
    if (size > expectedSize)
        fail(name, grouped(static_cast<long long>(expectedSize)) + " bytes expected, found " +
                       grouped(static_cast<long long>(size)));
    if (fileSizeField != size)
        fail(name, "header records a file size of " + grouped(fileSizeField) + " bytes, file has " +
                       grouped(static_cast<long long>(size)));
    return pixelOffset;
}

} // namespace

RgbImage decodeBmp(std::span<const std::uint8_t> file, std::string_view name) {
    checkSignature(file, name);
    checkInfoHeader(file, name);
    const std::size_t pixelOffset = pixelOffsetOf(file, name);
    RgbImage image{kPictureSize, kPictureSize,
                   std::vector<std::uint8_t>(kPixelRowBytes * kPictureSize)};
    const std::uint8_t *pixels = file.data() + pixelOffset;
    for (std::size_t y = 0; y < kPictureSize; ++y) {
        // The file stores the bottom row first, each pixel as blue, green, red.
        const std::uint8_t *src = pixels + (kPictureSize - 1 - y) * kFileRowBytes;
        std::uint8_t *dst = image.rgb.data() + y * kPixelRowBytes;
        for (std::size_t x = 0; x < kPictureSize; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return image;
}

std::vector<std::uint8_t> encodeBmp(const RgbImage &image, std::int32_t pixelsPerMetre) {
    // The size check also keeps the copy below within image.rgb.
    if (image.width != kPictureSize || image.height != kPictureSize ||
        image.rgb.size() != kPixelRowBytes * kPictureSize)
        throw BmpError("cannot encode a " + grouped(image.width) + " x " + grouped(image.height) +
                       " picture of " + grouped(static_cast<long long>(image.rgb.size())) +
                       " bytes: " + grouped(kPictureSize) + " x " + grouped(kPictureSize) +
                       " RGB expected");

    // Zero-filled, so each field and padding byte not written stays 0; pixels follow the headers
    // at offset 54, and decodeBmp accepts every file built here, returning the same pixels.
    std::vector<std::uint8_t> file(kFileSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, kFileSize);
    put32(file, 10, kHeadersSize);
    put32(file, 14, kInfoHeaderSize);
    put32(file, 18, kPictureSize);
    put32(file, 22, kPictureSize);
    put16(file, 26, 1);
    put16(file, 28, 24);
    put32(file, 30, 0);
    put32(file, 34, kPixelDataSize);
    put32(file, 38, static_cast<std::uint32_t>(pixelsPerMetre));
    put32(file, 42, static_cast<std::uint32_t>(pixelsPerMetre));
    // Colours used and important stay 0; so does every row's padding byte.
    for (std::size_t y = 0; y < kPictureSize; ++y) {
        const std::uint8_t *src = image.rgb.data() + y * kPixelRowBytes;
        std::uint8_t *dst = file.data() + kHeadersSize + (kPictureSize - 1 - y) * kFileRowBytes;
        for (std::size_t x = 0; x < kPictureSize; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return file;
}

// path.string() names the file in every error.
RgbImage readBmpFile(const std::filesystem::path &path) {
    const std::string name = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(name, std::string("cannot open: ") + std::strerror(errno));
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        fail(name, "cannot read: " + ec.message());
    // Anything far larger than a picture is not one; do not load it whole to say so.
    if (size > 16 * kFileSize)
        fail(name, grouped(static_cast<long long>(kFileSize)) + " bytes expected, found " +
                       grouped(static_cast<long long>(size)));
    // Files within the cap, up to 16 x 2,204,258 = 35,268,128 bytes, are read whole and left for
    // decodeBmp to judge by exact size.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read means the file became shorter than the size measured above.
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
        fail(name, "cannot read: file changed while reading");
    return decodeBmp(bytes, name);
}

} // namespace ombrevast::stimuli
