// Ombrevast: the window of one colour-constancy experiment.
#include "application.h"
#include "startup.h"

#include <pictureset.h>

#include <QFile>
#include <QIcon>

int main(int, char **argv) {
    ombrevast::app::Application application(argv[0]);
    // The desktop entry that names the program to the window system.
    QGuiApplication::setDesktopFileName(QStringLiteral("ombrevast"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OMBREVAST_VERSION));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 256}) {
        const QString file = QStringLiteral(":/icons/ombrevast-%1.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    return ombrevast::app::run(application, &ombrevast::stimuli::PictureSet::loadEmbedded);
}
