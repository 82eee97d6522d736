#pragma once

class QWidget;

// A probe linked into a copy of a program's own main(): it starts with the
// application object (Q_COREAPP_STARTUP_FUNCTION), so the program's code runs
// unchanged. OMBREVAST_PROBE in the environment says what to do once the
// target widget has painted its first frame:
//   startup  print the time of that frame and exit at once;
//   memory   print the private memory in that state, then after one and after
//            101 complete runs (where the harness can drive runs), and exit.
namespace ombrevast::bench {

// Each harness supplies these two for its program.
//
// The widget whose first painted frame counts as "ready", or nullptr if
// `window` is not the program's window.
QWidget *probeTarget(QWidget *window);
// Drives `runs` complete runs through real input events; false where the
// program has no runs (the baseline).
bool driveRuns(QWidget *window, int runs);

} // namespace ombrevast::bench
