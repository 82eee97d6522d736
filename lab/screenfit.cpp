/*
 * Compares the window's size with the available area of the screen it is on, and returns a
 * translated warning naming both sizes and the scale when the window exceeds that area in either
 * dimension. It returns empty when the window fits or has no screen.
 */
#include "lab/screenfit.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>

namespace ombrevast::lab {

QString windowFitWarning(const QWidget &window) {
    const QScreen *screen = window.screen();
    if (!screen)
        return {};
    // Both in the window's own pixels, so the scale is in each alike.
    const QSize size = window.size();
    const QSize room = screen->availableGeometry().size();
    // For example, a 1200 × 900 window fits a 1920 × 1040 room, while a 2000 × 900 window fails on
    // width alone.
    if (size.width() <= room.width() && size.height() <= room.height())
        return {};
    // The scale is used only in the message; the comparison uses the unscaled sizes.
    const double scale = window.devicePixelRatioF();
    return QCoreApplication::translate(
               "ombrevast::lab::ScreenFit",
               "the window (%1 × %2 at scale %3) is larger than the room on the screen "
               "(%4 × %5): part of it is cut off or has to be scrolled; use a smaller scale "
               "factor (QT_SCALE_FACTOR) or a larger screen")
        .arg(size.width())
        .arg(size.height())
        .arg(scale)
        .arg(room.width())
        .arg(room.height());
}

} // namespace ombrevast::lab
