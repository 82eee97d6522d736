// The fit command on its own, the same runFitMain that `ombrevast-lab fit`
// runs, without the lab edition's pictures and window: the tests call it as
// `ombrevast_fit_driver fit [options] FILE...`.
#include "fit/cli/fitcommand.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    if (argc < 2 || std::strcmp(argv[1], "fit") != 0) {
        std::fprintf(stderr, "usage: %s fit [options] FILE...\n", argv[0]);
        return 2;
    }
    return ombrevast::fit::runFitMain(argc, argv);
}
