#include "lab/sidecarinfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QScreen>

namespace ombrevast::lab {

QString pixelChecksum(const QImage &picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto rowBytes = static_cast<qsizetype>(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(
            QByteArrayView(reinterpret_cast<const char *>(rgb.constScanLine(y)), rowBytes));
    return QString::fromLatin1(hash.result().toHex());
}

record::SidecarInfo sidecarInfo(const QImage &reference, const QScreen *screen,
                                const QString &instructions) {
    record::SidecarInfo info;
    info.programName = "ombrevast-lab";
    info.programVersion = QCoreApplication::applicationVersion().toStdString();
    info.referenceChecksumAlgorithm = "SHA-256";
    info.referenceChecksum = pixelChecksum(reference).toStdString();
    info.referenceChecksumOf =
        "the reference picture's pixels (" + std::to_string(reference.width()) + " x " +
        std::to_string(reference.height()) +
        ") as 8-bit R, G, B bytes, rows top to bottom, without any file header; for the "
        "picture file the same as: convert Image100.bmp -depth 8 rgb:- | sha256sum";
    if (screen) {
        info.screenWidth = screen->size().width();
        info.screenHeight = screen->size().height();
        info.devicePixelRatio = screen->devicePixelRatio();
    }
    info.instructions = instructions.toStdString();
    return info;
}

} // namespace ombrevast::lab
