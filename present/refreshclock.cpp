#include "present/refreshclock.h"

#include <cmath>

namespace ombrevast::present {

void RefreshClock::add(const Refresh &refresh) {
    if (!m_refreshes.empty() && refresh.msc <= m_refreshes.back().msc)
        return;
    // A jump backwards in time with a larger count is a new display (the
    // window moved to another output, or the server restarted): start again.
    if (!m_refreshes.empty() && refresh.ust <= m_refreshes.back().ust)
        m_refreshes.clear();
    m_refreshes.push_back(refresh);
    if (m_refreshes.size() > kKept)
        m_refreshes.pop_front();
    m_fitted = false;
}

void RefreshClock::clear() {
    m_refreshes.clear();
    m_fitted = false;
}

std::optional<Refresh> RefreshClock::last() const {
    if (m_refreshes.empty())
        return std::nullopt;
    return m_refreshes.back();
}

std::optional<double> RefreshClock::intervalUs() const {
    if (!m_fitted) {
        m_interval = fit();
        m_fitted = true;
    }
    return m_interval;
}

namespace {

struct Line {
    double slope = 0;
    double meanX = 0, meanY = 0;
};

// Least squares of UST on MSC over the refreshes `keep` lets through,
// counted from `origin` and centred before the products are summed, so that
// a double's precision holds whatever the server's clock reads.
template <typename Keep>
std::optional<Line> leastSquares(const std::deque<Refresh> &refreshes, const Keep &keep) {
    const Refresh &origin = refreshes.front();
    double n = 0, sumX = 0, sumY = 0;
    for (const Refresh &r : refreshes) {
        const double x = static_cast<double>(r.msc - origin.msc);
        const double y = static_cast<double>(r.ust - origin.ust);
        if (!keep(x, y))
            continue;
        n += 1;
        sumX += x;
        sumY += y;
    }
    if (n < 2)
        return std::nullopt;
    Line line;
    line.meanX = sumX / n;
    line.meanY = sumY / n;
    double sxx = 0, sxy = 0;
    for (const Refresh &r : refreshes) {
        const double x = static_cast<double>(r.msc - origin.msc);
        const double y = static_cast<double>(r.ust - origin.ust);
        if (!keep(x, y))
            continue;
        sxx += (x - line.meanX) * (x - line.meanX);
        sxy += (x - line.meanX) * (y - line.meanY);
    }
    if (sxx <= 0)
        return std::nullopt;
    line.slope = sxy / sxx;
    if (!(line.slope > 0))
        return std::nullopt;
    return line;
}

} // namespace

std::optional<double> RefreshClock::fit() const {
    if (m_refreshes.size() < 2)
        return std::nullopt;
    std::optional<Line> line = leastSquares(m_refreshes, [](double, double) { return true; });
    // A stamp can be late by any amount (the server was busy, or answered a
    // notification it got after the refresh at once), but early by little:
    // fitted again without the ones well above the line, until it settles,
    // a busy spell of the server's does not tilt it.
    for (int round = 0; line && round < 8; ++round) {
        const Line previous = *line;
        const std::optional<Line> kept = leastSquares(m_refreshes, [&](double x, double y) {
            return y - (previous.meanY + previous.slope * (x - previous.meanX)) <= kLateUs;
        });
        if (!kept)
            break;
        line = kept;
        if (std::abs(kept->slope - previous.slope) < 1e-6)
            break;
    }
    if (!line)
        return std::nullopt;
    return line->slope;
}

std::optional<double> RefreshClock::rateHz() const {
    const std::optional<double> interval = intervalUs();
    if (!interval)
        return std::nullopt;
    return 1e6 / *interval;
}

std::optional<std::uint64_t> RefreshClock::reachedBy(std::uint64_t ust) const {
    if (m_refreshes.empty())
        return std::nullopt;
    const Refresh &latest = m_refreshes.back();
    const std::optional<double> interval = intervalUs();
    if (!interval || ust <= latest.ust)
        return latest.msc;
    const double elapsed = static_cast<double>(ust - latest.ust) / *interval;
    const double begun = std::floor(elapsed - 0.25);
    return latest.msc + (begun > 0 ? static_cast<std::uint64_t>(begun) : 0);
}

} // namespace ombrevast::present
