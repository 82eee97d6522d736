#include "bench/probe/probe.h"

#include <QLabel>
#include <QWidget>

namespace ombrevast::bench {

QWidget *probeTarget(QWidget *window) {
    return window ? window->findChild<QLabel *>() : nullptr;
}

bool driveRuns(QWidget *, int) {
    return false;
}

} // namespace ombrevast::bench
