#pragma once

#include <QIcon>
#include <QString>

namespace ombrevast::app {

// The application icon from whichever of its drawn sizes (kIconSizes,
// ombrevast-<size>.png in folder) exist; a null icon if none does.
// A size is decoded only when something asks for it, so a start where the
// window system takes no icon pixels decodes none.
QIcon applicationIcon(const QString &folder = QStringLiteral(":/icons"));

} // namespace ombrevast::app
