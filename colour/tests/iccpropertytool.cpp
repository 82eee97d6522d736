// Puts a display profile on the X server's root window, or takes it off, as
// a colour manager would: for tests that run the program under Xvfb.
//
//   ombrevast_icc_property [--hold] set FILE [MONITOR [FORMAT]]
//   ombrevast_icc_property [--hold] delete [MONITOR]
//
// MONITOR 0 (the default) is _ICC_PROFILE, n is _ICC_PROFILE_n. FORMAT 8
// (the default) is the convention's; 32 makes a damaged property.
//
// An X server resets, root window properties and all, when its last client
// leaves; Xvfb as tools/with-xvfb.sh starts it does. With --hold this stays
// connected after the change, says "done" on standard output, and stays
// until it is killed, so that a script can run the program in between:
//   ombrevast_icc_property --hold set x.icc >"$ready" & holder=$!
//   until [ -s "$ready" ]; do sleep 0.1; done
//   ...; kill "$holder"
#include "colour/rootwindowprofile.h"
#include "colour/tests/iccproperty.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace ombrevast::colour;

namespace {

int usage() {
    std::fprintf(stderr, "usage: ombrevast_icc_property [--hold] set FILE [MONITOR [FORMAT]]\n"
                         "       ombrevast_icc_property [--hold] delete [MONITOR]\n");
    return 2;
}

bool number(const char *text, int &value) {
    char *end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!*text || *end || parsed < 0 || parsed > 99)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    const bool hold = argc > 1 && std::string(argv[1]) == "--hold";
    if (hold) {
        --argc;
        ++argv;
    }
    if (argc < 2)
        return usage();
    const std::string action = argv[1];
    const bool set = action == "set";
    if (!set && action != "delete")
        return usage();
    const int first = set ? 3 : 2;
    if (set && argc < 3)
        return usage();
    int monitor = 0;
    int format = 8;
    if (argc > first && !number(argv[first], monitor))
        return usage();
    if (set && argc > first + 1 &&
        (!number(argv[first + 1], format) || (format != 8 && format != 32)))
        return usage();
    if (argc > (set ? first + 2 : first + 1))
        return usage();

    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "ombrevast_icc_property: cannot connect to the X server\n");
        return 1;
    }
    const std::string name = iccPropertyName(monitor);
    std::string error;
    if (set) {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "ombrevast_icc_property: %s cannot be read\n", argv[2]);
            return 1;
        }
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        error = testing::setIccProperty(connection.get(), name, bytes, format);
    } else {
        error = testing::deleteIccProperty(connection.get(), name);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "ombrevast_icc_property: %s: %s\n", name.c_str(), error.c_str());
        return 1;
    }
    if (hold) {
        std::printf("done\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    return 0;
}
