// Writes the program's stored pictures as binary PPM files, for tests that
// transform them with another implementation:
//   ombrevast_dump_pictures DIR
// makes DIR/reference.ppm and DIR/level1.ppm ... DIR/level13.ppm.
#include "stimuli/levels.h"
#include "stimuli/pictureset.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    using ombrevast::stimuli::PictureSet;
    const PictureSet pictures = PictureSet::loadEmbedded();
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    auto save = [&](const QImage &picture, const QString &name) {
        const QString path = dir.filePath(name + QStringLiteral(".ppm"));
        if (picture.convertToFormat(QImage::Format_RGB888).save(path, "PPM"))
            return true;
        std::fprintf(stderr, "ombrevast_dump_pictures: cannot write %s\n", qPrintable(path));
        return false;
    };
    if (!save(pictures.reference(), QStringLiteral("reference")))
        return 1;
    for (int k = 1; k <= ombrevast::stimuli::kLevelCount; ++k)
        if (!save(pictures.level(k), QStringLiteral("level%1").arg(k)))
            return 1;
    return 0;
}
