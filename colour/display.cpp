/*
 * Builds a Display record from profile bytes, from a file, or from nothing, and words its state.
 * displayFromFile reads the file in 64 KiB blocks up to a size cap. A failed open or read gives
 * Unreadable with errno and its text; a file over the cap, or bytes that readDisplayProfile
 * rejects, gives Damaged. source() and warning() turn the record into a description and a warning,
 * each naming the origin through ProfileOrigin::english().
 */
#include "colour/display.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ombrevast::colour {

namespace {

// Far above any display profile (a large lookup-table profile is a few
// megabytes); a bigger file is not one.
constexpr std::size_t kLargestProfile = 64 << 20;

struct FileCloser {
    // The unique_ptr holding the file uses this, so the file is closed on every return from
    // displayFromFile.
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// Only status, origin and fault are set; every other field keeps Display's defaults.
Display damaged(ProfileOrigin origin, std::string fault) {
    Display display;
    display.status = Display::Status::Damaged;
    display.origin = std::move(origin);
    display.fault = std::move(fault);
    return display;
}

} // namespace

std::string ProfileOrigin::english() const {
    switch (kind) {
    case Kind::Nowhere:
        return {};
    case Kind::RootWindowProperty:
        return "root window property " + name;
    case Kind::File:
        return "file " + name;
    }
    // This is reached only by a kind outside the enumerators.
    return {};
}

std::string ProfileWarning::english() const {
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Damaged:
        return "display profile from " + origin.english() + " is damaged: " + fault +
               "; the display is taken as sRGB";
    case Kind::Unreadable:
        return "display profile " + origin.english() + " cannot be read: " + std::strerror(errnum);
    }
    return {};
}

std::string Display::source() const {
    // Each status other than Profile begins with kNoProfileSource. Damaged and Unreadable add the
    // origin and the fault in parentheses.
    switch (status) {
    case Status::Profile:
        return origin.english();
    case Status::NoProfile:
        return kNoProfileSource;
    case Status::Damaged:
        return std::string(kNoProfileSource) + " (" + origin.english() + " is damaged: " + fault +
               ")";
    case Status::Unreadable:
        return std::string(kNoProfileSource) + " (" + origin.english() +
               " cannot be read: " + fault + ")";
    }
    return kNoProfileSource;
}

ProfileWarning Display::warning() const {
    ProfileWarning warning;
    warning.origin = origin;
    // For any other status only the origin is copied, and kind keeps its default.
    if (status == Status::Damaged) {
        warning.kind = ProfileWarning::Kind::Damaged;
        warning.fault = fault;
    } else if (status == Status::Unreadable) {
        warning.kind = ProfileWarning::Kind::Unreadable;
        warning.errnum = errnum;
    }
    return warning;
}

Display displayFromBytes(std::span<const std::uint8_t> bytes, ProfileOrigin origin) {
    ProfileReading reading = readDisplayProfile(bytes);
    // When no profile comes back, its fault text moves into the Damaged record.
    if (!reading.profile)
        return damaged(std::move(origin), std::move(reading.fault));
    Display display;
    display.status = Display::Status::Profile;
    display.profile = std::move(*reading.profile);
    display.origin = std::move(origin);
    return display;
}

Display displayFromFile(const std::string &path) {
    ProfileOrigin origin{ProfileOrigin::Kind::File, path};
    // Prepared once; cannotRead fills in the errno it is given, with its text, and returns a copy.
    Display unreadable;
    unreadable.status = Display::Status::Unreadable;
    unreadable.origin = origin;
    const auto cannotRead = [&unreadable](int errnum) {
        unreadable.errnum = errnum;
        unreadable.fault = std::strerror(errnum);
        return unreadable;
    };
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return cannotRead(errno);
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, file.get());
        bytes.insert(bytes.end(), block, block + got);
        // The cap is checked after each block, so reading stops at most one block past 64 MiB. A
        // file of exactly 64 MiB is not greater than the cap: its last full block is followed by a
        // read of 0, and the file is accepted.
        if (bytes.size() > kLargestProfile)
            return damaged(std::move(origin), "larger than " +
                                                  std::to_string(kLargestProfile >> 20) +
                                                  " MiB, too large for a display profile");
        // A short read means end of file or an error, and ferror below tells them apart.
        if (got < sizeof block)
            break;
    }
    if (std::ferror(file.get()))
        return cannotRead(errno);
    return displayFromBytes(bytes, std::move(origin));
}

Display displayWithoutProfile(ProfileOrigin origin) {
    // Only the origin is set; status and the rest keep Display's defaults.
    Display display;
    display.origin = std::move(origin);
    return display;
}

} // namespace ombrevast::colour
