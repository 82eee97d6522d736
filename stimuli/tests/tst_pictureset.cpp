/*
 * Checks, under Qt Test, the picture set built from the embedded display pictures. One load in
 * initTestCase serves every test. It is compared pixel by pixel with the picture files as read
 * both by Qt and by readBmpFile. The tests then check that QImage copies share the stored pixels
 * until one is written, that a second load reuses them, and that every stored page was mapped by
 * the load. Damaged or cut blobs must throw PictureError naming the holder.
 */
#include "stimuli/bmpfile.h"
#include "stimuli/displaypicture.h"
#include "stimuli/embeddedpictures.h"
#include "stimuli/levels.h"
#include "stimuli/pictureset.h"

#include <QPainter>
#include <QTest>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using namespace ombrevast::stimuli;

namespace {

// The reference picture and the level pictures come from separate locations set at build time; a
// level file is named holder + ".bmp".
QString pictureFile(std::string_view holder) {
    if (holder == kReferenceHolder)
        return QString::fromUtf8(OMBREVAST_REFERENCE_BMP);
    return QString::fromUtf8(OMBREVAST_PICTURES_DIR) + '/' +
           QString::fromUtf8(holder.data(), static_cast<qsizetype>(holder.size())) + ".bmp";
}

// Pages of the stored pictures not mapped in this process: bit 63 of a page's
// /proc/self/pagemap entry is clear. -1 where the kernel gives no pagemap.
int unmappedStoredPages() {
    const int pagemap = open("/proc/self/pagemap", O_RDONLY);
    if (pagemap < 0)
        return -1;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    int unmapped = 0;
    for (const EmbeddedPicture &picture : kEmbeddedPictures) {
        const auto first = reinterpret_cast<std::uintptr_t>(picture.begin) / page;
        // end - 1 is used so that a picture ending exactly on a page boundary does not count the
        // following page.
        const auto last = (reinterpret_cast<std::uintptr_t>(picture.end) - 1) / page;
        for (std::uintptr_t p = first; p <= last; ++p) {
            std::uint64_t entry = 0;
            // Each pagemap entry is 8 bytes, indexed by virtual page number.
            const auto at = static_cast<off_t>(p * sizeof entry);
            // A failed or short read also counts the page as unmapped.
            unmapped +=
                pread(pagemap, &entry, sizeof entry, at) != sizeof entry || (entry >> 63) == 0;
        }
    }
    close(pagemap);
    return unmapped;
}

} // namespace

class PictureSetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_set = PictureSet::loadEmbedded();
        // Measured right after the load, before any test touches a pixel, so only the load can
        // have mapped the pages.
        m_unmappedAfterLoad = unmappedStoredPages();
    }

    void storedPicturesEqualThePictureFiles_data() {
        QTest::addColumn<int>("levelIndex"); // 0 for the reference picture
        // One row per level, named by its holder, plus the reference under index 0, which levelAt
        // never takes.
        for (const StimulusLevel &level : kLevels)
            QTest::newRow(level.holder.data()) << level.index;
        QTest::newRow("Image100") << 0;
    }

    void storedPicturesEqualThePictureFiles() {
        QFETCH(int, levelIndex);
        const QImage &stored = levelIndex == 0 ? m_set.reference() : m_set.level(levelIndex);
        const std::string_view holder =
            levelIndex == 0 ? kReferenceHolder : levelAt(levelIndex).holder;
        QCOMPARE(stored.size(), QSize(857, 857));
        QCOMPARE(stored.format(), QImage::Format_RGB32);

        // Qt's own file reader, independent of the program's.
        const QImage fromFile = QImage(pictureFile(holder)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(fromFile.size(), QSize(857, 857));
        // QImage equality compares the pixels of the two RGB32 images.
        QVERIFY(stored == fromFile);

        // The program's own decoder, compared through qRgb, which sets alpha to 0xff.
        const RgbImage decoded = readBmpFile(pictureFile(holder).toStdString());
        int differences = 0;
        for (int y = 0; y < 857; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(stored.constScanLine(y));
            for (int x = 0; x < 857; ++x) {
                const std::uint8_t *rgb = decoded.rgb.data() + 3 * (std::size_t(y) * 857 + x);
                differences += line[x] != qRgb(rgb[0], rgb[1], rgb[2]);
            }
        }
        QCOMPARE(differences, 0);
    }

    void levelZeroIsUniformRed() {
        // Level index 1 has value 0, where mixing gives red 255 and green and blue 0 for every
        // byte.
        const QImage &image = m_set.level(1);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 0, 0))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 not pure red").arg(x).arg(y)));
    }

    // What showing does: the visible image takes an implicitly shared copy.
    void showingSharesTheHolderPixels() {
        const QImage holder = m_set.level(8);
        const uchar *bits = holder.constBits();
        const qint64 key = holder.cacheKey();
        // A deep copy, so content checks do not depend on the shared buffer.
        const QImage snapshot = holder.copy();

        QImage visible = m_set.reference();
        visible = holder;
        // Assignment shares the buffer: the visible image's bits are the holder's own.
        QCOMPARE(visible.constBits(), bits);
        visible = m_set.level(3);
        visible = holder;
        QCOMPARE(visible.constBits(), bits);
        QVERIFY(visible == snapshot);

        // Painting the shown image onto a screen-like device reads it in place.
        QImage screen(857, 857, QImage::Format_RGB32);
        screen.fill(Qt::black);
        {
            QPainter painter(&screen);
            painter.drawImage(0, 0, visible);
        }
        QVERIFY(screen == snapshot);
        // Drawing only read the image: no detach happened, and the cache key is unchanged.
        QCOMPARE(visible.constBits(), bits);
        QCOMPARE(holder.constBits(), bits);
        QCOMPARE(holder.cacheKey(), key);
        QCOMPARE(m_set.level(8).constBits(), bits);
        QVERIFY(m_set.level(8) == snapshot);
    }

    void aSecondLoadSharesTheSameStoredPixels() {
        const PictureSet again = PictureSet::loadEmbedded();
        // Equal addresses mean the second load wraps the same stored pixels instead of copying
        // them.
        QCOMPARE(again.level(5).constBits(), m_set.level(5).constBits());
        QCOMPARE(again.reference().constBits(), m_set.reference().constBits());
    }

    void writingToACopyLeavesTheHolderAlone() {
        const uchar *stored = m_set.level(13).constBits();
        const QRgb before = m_set.level(13).pixel(0, 0);
        QImage copy = m_set.level(13);
        // setPixel detaches the copy onto its own buffer; the stored image keeps both its address
        // and its pixel.
        copy.setPixel(0, 0, qRgb(1, 2, 3));
        QVERIFY(copy.constBits() != stored);
        QCOMPARE(m_set.level(13).constBits(), stored);
        QCOMPARE(m_set.level(13).pixel(0, 0), before);
    }

    // No step may wait for paging: right after the load (in initTestCase,
    // before any test reads a pixel) every page of every stored picture was
    // mapped in this process.
    void everyStoredPageIsMappedByTheLoad() {
        // -1 means the pagemap could not be opened.
        if (m_unmappedAfterLoad < 0)
            QSKIP("no /proc/self/pagemap");
        QCOMPARE(m_unmappedAfterLoad, 0);
    }

    void levelIndexOutsideTheTableIsRefused() {
        // 0 marks the reference only in the data table; level() itself refuses it.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_set.level(0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_set.level(14));
    }

    void damagedStoredPictureNamesTheHolder() {
        const RgbImage grey{857, 857, std::vector<std::uint8_t>(857 * 857 * 3, 128)};
        std::vector<std::uint8_t> blob = encodeDisplayPicture(grey, "Image35");
        // Grey 128 comes through encoding and wrapping unchanged at the last pixel.
        QCOMPARE(wrapDisplayPicture(blob, "Image35").pixel(856, 856), qRgb(128, 128, 128));
        // Byte 1000 lies past the 64-byte header, inside the pixels.
        blob[1000] ^= 1;
        try {
            wrapDisplayPicture(blob, "Image35");
            QFAIL("damaged picture accepted");
        } catch (const PictureError &e) {
            QVERIFY2(QByteArray(e.what()).startsWith("Image35: damaged pixels: checksum"),
                     e.what());
        }
        try {
            // Only 100 bytes are passed, and the message gives the full 2,937,860 bytes expected.
            wrapDisplayPicture(std::span(blob).first(100), "Image35");
            QFAIL("cut picture accepted");
        } catch (const PictureError &e) {
            QCOMPARE(QByteArray(e.what()),
                     QByteArray("Image35: truncated: 100 of 2,937,860 bytes"));
        }
    }

private:
    PictureSet m_set;
    // Stays -1 until initTestCase measures it.
    int m_unmappedAfterLoad = -1;
};

QTEST_GUILESS_MAIN(PictureSetTest)
#include "tst_pictureset.moc"
