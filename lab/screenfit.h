#pragma once

#include <QString>

class QWidget;

namespace ombrevast::lab {

// Why the window does not fit the screen it opens on at its scale (a scale
// factor too large for the screen, say), in the experimenter's language:
// part of it is then cut off or scrolls. Empty when it fits.
QString windowFitWarning(const QWidget &window);

} // namespace ombrevast::lab
