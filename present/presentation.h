#pragma once

#include <cstdint>
#include <optional>

namespace ombrevast::present {

// How the server put a picture on the screen, as its PresentCompleteNotify
// says; Failed when the server refused the request (an X error).
enum class Mode : std::uint8_t { Copy, Flip, Skip, SuboptimalCopy, Failed };

const char *modeName(Mode mode);

// What became of one PresentPixmap.
struct Presentation {
    std::uint32_t serial = 0;
    std::uint32_t window = 0;
    std::uint32_t pixmap = 0;
    // The refresh asked for: the one after the last the program had heard
    // of from the server.
    std::uint64_t askedMsc = 0;
    // The refresh it was aimed at: the one asked for or, when the server had
    // begun that one by the time it took the request (a notification still on
    // its way, or Xvfb, whose count moves on half a refresh before it stamps
    // the refresh), the one after the server's count then, at which the server
    // shows it instead.
    std::uint64_t targetMsc = 0;
    // The server's refresh count when it took the request; the server shows
    // a presentation one refresh after this at the earliest.
    std::uint64_t countAtRequest = 0;
    // The refresh at which it appeared (for a skipped one: at which the next
    // picture took its place) and when that refresh began, in microseconds
    // of the server's clock.
    std::uint64_t msc = 0;
    std::uint64_t ust = 0;
    Mode mode = Mode::Copy;
    // The X error code when the mode is Failed.
    std::uint8_t error = 0;
    // When present() was called, in microseconds of this machine's monotonic
    // clock.
    std::int64_t requestedAt = 0;

    // Another picture replaced it before any refresh showed it: never seen.
    bool skipped() const { return mode == Mode::Skip; }
    bool shown() const { return mode != Mode::Skip && mode != Mode::Failed; }
    // How many refreshes after the one asked for it appeared; 0 when on
    // time, nothing for a picture never shown.
    std::optional<std::uint64_t> lateFrames() const {
        if (!shown())
            return std::nullopt;
        return msc > targetMsc ? msc - targetMsc : 0;
    }
};

} // namespace ombrevast::present
