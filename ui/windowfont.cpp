#include "ui/windowfont.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace ombrevast::ui {

namespace {

// fonts-wine installs a Tahoma with the same metrics in a folder that
// fontconfig does not scan.
constexpr auto unlistedTahoma = "/usr/share/wine/fonts/tahoma.ttf";

void loadUnlistedTahoma() {
    static const bool loaded = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            return true;
        const QString path = QString::fromLatin1(unlistedTahoma);
        return QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
    }();
    (void)loaded;
}

} // namespace

QFont windowFont() {
    loadUnlistedTahoma();
    QFont font;
    // Never a serif face: the Gothic faces come before any system fallback.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("IPAGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

} // namespace ombrevast::ui
