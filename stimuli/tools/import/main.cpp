// Makes the reference picture from an experimenter's photograph, for a build
// configured with -DOMBREVAST_REFERENCE=<photo>:
//     ombrevast_import_reference [--hue-rotate] <photo> <out.bmp>
// On any fault it names the photograph and the fault, exits 1 and leaves no
// output file behind, so the build stops instead of using a stale picture.
#include "files/atomicwrite.h"
#include "stimuli/tools/import/photoimport.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>

using namespace ombrevast::stimuli;
using ombrevast::files::writeFileAtomically;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool rotateHue = args.removeAll(QStringLiteral("--hue-rotate")) > 0;
    if (args.size() != 2 || args[0].startsWith(QLatin1Char('-')) ||
        args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr,
                     "usage: ombrevast_import_reference [--hue-rotate] <photo> <out.bmp>\n");
        return 2;
    }
    const QString output = args[1];
    try {
        const import::ImportedPhoto photo = import::importPhoto(args[0], rotateHue);
        if (photo.upscaled)
            std::fprintf(stderr,
                         "ombrevast_import_reference: warning: %s: %d x %d is smaller than %d x "
                         "%d; scaled up, it will "
                         "look soft\n",
                         qPrintable(args[0]), photo.sourceWidth, photo.sourceHeight, kPictureSize,
                         kPictureSize);
        writeFileAtomically(output.toStdString(), encodeBmp(photo.image, kReferencePixelsPerMetre));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ombrevast_import_reference: error: %s\n", e.what());
        // Whatever an earlier import left must not stand in for this photograph.
        QFile::remove(output);
        return 1;
    }
    return 0;
}
