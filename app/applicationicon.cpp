#include "app/applicationicon.h"

#include "app/iconsizes.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <utility>

namespace ombrevast::app {

namespace {

struct IconFile {
    QSize size;
    QString path;
    QPixmap decoded;
};

// QIcon::addFile decodes every file as it is added. Under X the window takes
// every size when it is created, so nothing is saved there; a platform that
// takes none (offscreen) decodes no PNG at all.
// Choosing and scaling a size follows QIcon's own file engine.
class LazyIconEngine final : public QIconEngine {
public:
    explicit LazyIconEngine(QList<IconFile> files)
        : m_files(std::move(files)) {}

    QIconEngine *clone() const override { return new LazyIconEngine(*this); }
    bool isNull() override { return m_files.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const IconFile &file : m_files)
            sizes.append(file.size);
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        const IconFile *file = bestMatch(size);
        if (!file)
            return {};
        QSize actual = file->size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        IconFile *file = bestMatch(size);
        if (!file)
            return {};
        if (file->decoded.isNull()) {
            // The files are ours and all PNG: no need to ask every image
            // plugin whether it knows them.
            QImageReader reader(file->path, "png");
            reader.setAutoDetectImageFormat(false);
            file->decoded = QPixmap::fromImage(reader.read());
        }
        QPixmap shown = file->decoded;
        const QSize actual = actualSize(size, mode, state);
        if (!shown.isNull() && shown.size() != actual)
            shown = shown.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && !shown.isNull()) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            shown = QApplication::style()->generatedIconPixmap(mode, shown, &option);
        }
        return shown;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    // The smallest size at least as large as the one asked for, else the largest.
    IconFile *bestMatch(const QSize &size) {
        const qint64 wanted = qint64(size.width()) * size.height();
        IconFile *best = nullptr;
        for (IconFile &file : m_files) {
            if (!best) {
                best = &file;
                continue;
            }
            const qint64 area = qint64(file.size.width()) * file.size.height();
            const qint64 bestArea = qint64(best->size.width()) * best->size.height();
            const bool fits = area >= wanted;
            const bool bestFits = bestArea >= wanted;
            if (fits ? (!bestFits || area < bestArea) : (!bestFits && area > bestArea))
                best = &file;
        }
        return best;
    }

    QList<IconFile> m_files;
};

} // namespace

QIcon applicationIcon(const QString &folder) {
    QList<IconFile> files;
    for (const int size : kIconSizes) {
        const QString path = QStringLiteral("%1/ombrevast-%2.png").arg(folder).arg(size);
        if (QFile::exists(path))
            files.append({QSize(size, size), path, {}});
    }
    if (files.isEmpty())
        return {};
    return QIcon(new LazyIconEngine(std::move(files)));
}

} // namespace ombrevast::app
