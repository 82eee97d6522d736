// Ombrevast: the window of one colour-constancy experiment. The start-up it
// shares with the lab edition is app/startup.h; the window and the path of a
// key press through it are ui/mainwindow.h.
#include "app/startup.h"

int main(int argc, char **argv) {
    ombrevast::app::StartupHook nothingToAdd;
    return ombrevast::app::startProgram(argc, argv, QStringLiteral("ombrevast"), nothingToAdd);
}
