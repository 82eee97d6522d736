#include "record/launchtime.h"

#include <cstdio>
#include <ctime>

namespace ombrevast::record {

std::string formatIso8601(std::chrono::system_clock::time_point moment, long offsetSeconds) {
    using namespace std::chrono;
    const auto local = time_point_cast<milliseconds>(moment) + seconds(offsetSeconds);
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{local - day};
    const long offsetMinutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ld%c%02ld:%02ld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()),
                  static_cast<long>(time.subseconds().count()), offsetSeconds < 0 ? '-' : '+',
                  offsetMinutes / 60, offsetMinutes % 60);
    return text;
}

std::string formatLocalIso8601(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return formatIso8601(moment, local.tm_gmtoff);
}

Launch Launch::now() {
    Launch launch;
    launch.steady = std::chrono::steady_clock::now();
    launch.iso8601 = formatLocalIso8601(std::chrono::system_clock::now());
    return launch;
}

} // namespace ombrevast::record
