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
    void operator()(std::FILE *file) const { std::fclose(file); }
};

Display damaged(std::string origin, std::string fault) {
    Display display;
    display.status = Display::Status::Damaged;
    display.origin = std::move(origin);
    display.fault = std::move(fault);
    return display;
}

} // namespace

std::string Display::source() const {
    switch (status) {
    case Status::Profile:
        return origin;
    case Status::NoProfile:
        return kNoProfileSource;
    case Status::Damaged:
        return std::string(kNoProfileSource) + " (" + origin + " is damaged: " + fault + ")";
    case Status::Unreadable:
        return std::string(kNoProfileSource) + " (" + origin + " cannot be read: " + fault + ")";
    }
    return kNoProfileSource;
}

std::string Display::warning() const {
    if (status == Status::Damaged)
        return "display profile from " + origin + " is damaged: " + fault +
               "; the display is taken as sRGB";
    if (status == Status::Unreadable)
        return "display profile " + origin + " cannot be read: " + fault;
    return {};
}

Display displayFromBytes(std::span<const std::uint8_t> bytes, std::string origin) {
    ProfileReading reading = readDisplayProfile(bytes);
    if (!reading.profile)
        return damaged(std::move(origin), std::move(reading.fault));
    Display display;
    display.status = Display::Status::Profile;
    display.profile = std::move(*reading.profile);
    display.origin = std::move(origin);
    return display;
}

Display displayFromFile(const std::string &path) {
    std::string origin = "file " + path;
    Display unreadable;
    unreadable.status = Display::Status::Unreadable;
    unreadable.origin = origin;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        unreadable.fault = std::strerror(errno);
        return unreadable;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, file.get());
        bytes.insert(bytes.end(), block, block + got);
        if (bytes.size() > kLargestProfile)
            return damaged(std::move(origin), "larger than " +
                                                  std::to_string(kLargestProfile >> 20) +
                                                  " MiB, too large for a display profile");
        if (got < sizeof block)
            break;
    }
    if (std::ferror(file.get())) {
        unreadable.fault = std::strerror(errno);
        return unreadable;
    }
    return displayFromBytes(bytes, std::move(origin));
}

Display displayWithoutProfile(std::string origin) {
    Display display;
    display.origin = std::move(origin);
    return display;
}

} // namespace ombrevast::colour
