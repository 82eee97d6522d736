#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace ombrevast::present {

// One refresh of the display as the X server reported it: its count (the
// MSC) and when it began (UST, microseconds of the server's clock).
struct Refresh {
    std::uint64_t msc = 0;
    std::uint64_t ust = 0;
};

// The display's refresh grid, learnt from the refreshes the server reports.
// The refresh time is the least-squares slope of UST against MSC over the
// last minute or so (Xvfb's stamps scatter by a millisecond or more, and the
// slope needs that many to settle to a thousandth of a hertz), fitted again
// without the stamps the server sent late; refreshes nobody asked about (gaps
// in the counts) cost nothing.
class RefreshClock {
public:
    // A refresh; ignored unless its count is beyond the last one's.
    void add(const Refresh &refresh);
    void clear();

    std::optional<Refresh> last() const;
    // The time of one refresh in microseconds, once two refreshes are known.
    std::optional<double> intervalUs() const;
    std::optional<double> rateHz() const;
    // The count of the refresh the display has begun by `ust` (the server's
    // clock), extrapolated from the last one reported. A refresh counts only
    // once it is a quarter of a refresh overdue, so that a notification the
    // server is slow to send does not make the count run ahead: a count one
    // short costs nothing on screen (the server shows a picture aimed at a
    // refresh it has begun at the next one), one too many delays the picture.
    std::optional<std::uint64_t> reachedBy(std::uint64_t ust) const;

    // A minute at 60 Hz.
    static constexpr std::size_t kKept = 3600;
    // How far above the first fit a stamp lies before the second leaves it
    // out as late.
    static constexpr double kLateUs = 1000;

private:
    std::optional<double> fit() const;

    std::deque<Refresh> m_refreshes;
    // The fit, worked out again only after a new refresh.
    mutable std::optional<double> m_interval;
    mutable bool m_fitted = false;
};

} // namespace ombrevast::present
