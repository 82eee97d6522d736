// Ombrevast, lab edition: the experiment of ombrevast, every answer recorded.
// It starts as the plain program does (app/startup.h), with a hook that reads
// the command line first and opens the record before the window shows
// (lab/labstartup.h).
#include "lab/labstartup.h"

#include "app/startup.h"
#include "fit/cli/fitcommand.h"
#include "record/launchtime.h"

#include <cstring>

namespace {

// "ombrevast-lab fit ..." is the fitting tool, which needs nothing of the window.
bool isFitCommand(int argc, char **argv) {
    return argc > 1 && std::strcmp(argv[1], "fit") == 0;
}

} // namespace

int main(int argc, char **argv) {
    using namespace ombrevast;
    // Onsets count from here.
    const record::Launch launch = record::Launch::now();
    if (isFitCommand(argc, argv))
        return fit::runFitMain(argc, argv);
    lab::LabStartup lab(launch);
    return app::startProgram(argc, argv, QStringLiteral("ombrevast-lab"), lab);
}
