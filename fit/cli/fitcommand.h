#pragma once

#include <QStringList>

namespace ombrevast::fit {

// Every name of every option of the command, long and short, as its help
// lists them.
QStringList commandOptionNames();

// `ombrevast-lab fit [options] FILE...`: argv[0] is the program, argv[1] is
// "fit". Creates its own application object unless one exists (on the
// offscreen platform when none is set, so that it runs without a display).
// It speaks the experimenter's language: --language's, else the locale's,
// else English; what scripts read (the JSON, the TSV table) stays English.
// Returns the exit status: 0 done, 1 the plot could not be written, 2 a
// usage or input error.
int runFitMain(int argc, char **argv);

} // namespace ombrevast::fit
