// Checks the committed icon files: that the drawing tool draws them today (as
// pictures, within a small tolerance: its anti-aliased edges may come out a
// step different on another processor), that the .ico is exactly what the
// tool makes from the committed PNGs, that it is laid out as Windows expects
// (uncompressed bitmaps at the listed sizes and depths) and carries the same
// pictures as the PNGs the icon theme installs, and that the picture is a
// cyan berry with a green top.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include "app/iconsizes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const QString kIconDir = QStringLiteral(OMBREVAST_ICON_DIR);
const QList<int> kPngSizes(ombrevast::kIconSizes.begin(), ombrevast::kIconSizes.end());

QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::uint32_t u32(const QByteArray &b, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}
std::uint16_t u16(const QByteArray &b, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}

QImage loadPng(int size) {
    QImage img(kIconDir + QStringLiteral("/ombrevast-%1.png").arg(size));
    return img.convertToFormat(QImage::Format_ARGB32);
}

struct IcoImage {
    int size = 0;
    int bits = 0;
    QImage image; // decoded colours, alpha from the bitmap (32-bit) or opaque (8-bit)
    std::vector<bool> maskOpaque; // where the AND mask shows the pixel, row by row from the top
};

// Decodes one BITMAPINFOHEADER image of an .ico entry; fails the test on any
// departure from an uncompressed bitmap with its AND mask.
bool decodeEntry(const QByteArray &res, int size, int bits, IcoImage &out) {
    if (res.size() < 40 || res.startsWith("\x89PNG")) {
        qWarning("entry %d px %d bit is not a bitmap", size, bits);
        return false;
    }
    const bool headerOk = u32(res, 0) == 40 && static_cast<int>(u32(res, 4)) == size &&
                          static_cast<int>(u32(res, 8)) == 2 * size && u16(res, 12) == 1 &&
                          u16(res, 14) == bits && u32(res, 16) == 0;
    if (!headerOk) {
        qWarning("entry %d px %d bit: unexpected bitmap header", size, bits);
        return false;
    }
    const qsizetype paletteBytes = bits == 8 ? (u32(res, 32) ? u32(res, 32) : 256) * 4 : 0;
    const qsizetype xorRow = ((size * bits + 31) / 32) * 4;
    const qsizetype andRow = ((size + 31) / 32) * 4;
    if (res.size() != 40 + paletteBytes + xorRow * size + andRow * size) {
        qWarning("entry %d px %d bit: size %lld does not match its header", size, bits,
                 static_cast<long long>(res.size()));
        return false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(res.constData());
    const unsigned char *palette = p + 40;
    const unsigned char *pixels = palette + paletteBytes;
    const unsigned char *mask = pixels + xorRow * size;
    out.size = size;
    out.bits = bits;
    out.image = QImage(size, size, QImage::Format_ARGB32);
    out.maskOpaque.assign(static_cast<std::size_t>(size) * size, false);
    for (int y = 0; y < size; ++y) {
        const int row = size - 1 - y; // bottom-up
        for (int x = 0; x < size; ++x) {
            QRgb c;
            if (bits == 32) {
                const unsigned char *q = pixels + row * xorRow + x * 4;
                c = qRgba(q[2], q[1], q[0], q[3]);
            } else {
                const unsigned char *q = palette + pixels[row * xorRow + x] * 4;
                c = qRgb(q[2], q[1], q[0]);
            }
            out.image.setPixel(x, y, c);
            const bool transparent = mask[row * andRow + x / 8] & (0x80 >> (x % 8));
            out.maskOpaque[static_cast<std::size_t>(y) * size + x] = !transparent;
        }
    }
    return true;
}

std::vector<IcoImage> readIco() {
    const QByteArray ico = readAll(kIconDir + QStringLiteral("/ombrevast.ico"));
    std::vector<IcoImage> images;
    if (ico.size() < 6 || u16(ico, 0) != 0 || u16(ico, 2) != 1)
        return images;
    const int count = u16(ico, 4);
    if (ico.size() < 6 + 16 * count)
        return images;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    for (int i = 0; i < count; ++i) {
        const qsizetype e = 6 + 16 * i;
        const int w = static_cast<unsigned char>(ico[e]);
        const int h = static_cast<unsigned char>(ico[e + 1]);
        const int size = w == 0 ? 256 : w;
        const int bits = u16(ico, e + 6);
        const std::uint32_t bytes = u32(ico, e + 8);
        const std::uint32_t offset = u32(ico, e + 12);
        IcoImage img;
        if (h != w || u16(ico, e + 4) != 1 ||
            offset + std::uint64_t(bytes) > std::uint64_t(ico.size()) ||
            !decodeEntry(ico.mid(offset, bytes), size, bits, img))
            return {};
        ranges.emplace_back(offset, offset + bytes);
        images.push_back(img);
    }
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].second)
            return {};
    return images;
}

// The most a colour or alpha value of a pixel, premultiplied (as the desktop
// composites it), may be off in a drawing of the same icon on another machine:
// a change of the drawing moves edges by whole pixels or colours by more.
constexpr int kDrawingTolerance = 3;

// Premultiplied with exact integer rounding, so the yardstick itself does not
// depend on the processor.
QImage premultiplied(const QImage &image) {
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(straight.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < straight.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
        auto *pm = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const int a = qAlpha(in[x]);
            auto channel = [a](int c) { return (c * a + 127) / 255; };
            pm[x] = qRgba(channel(qRed(in[x])), channel(qGreen(in[x])), channel(qBlue(in[x])), a);
        }
    }
    return out;
}

// Empty when the two premultiplied pictures agree within kDrawingTolerance,
// otherwise what differs most, where, and how many pixels differ at all.
QString drawingDifference(const QImage &want, const QImage &got) {
    if (want.size() != got.size())
        return QStringLiteral("size %1 x %2, expected %3 x %4")
            .arg(got.width())
            .arg(got.height())
            .arg(want.width())
            .arg(want.height());
    int worst = 0, differing = 0;
    QPoint at;
    for (int y = 0; y < want.height(); ++y) {
        const auto *w = reinterpret_cast<const QRgb *>(want.constScanLine(y));
        const auto *g = reinterpret_cast<const QRgb *>(got.constScanLine(y));
        for (int x = 0; x < want.width(); ++x) {
            const int d = std::max(
                {std::abs(qAlpha(w[x]) - qAlpha(g[x])), std::abs(qRed(w[x]) - qRed(g[x])),
                 std::abs(qGreen(w[x]) - qGreen(g[x])), std::abs(qBlue(w[x]) - qBlue(g[x]))});
            differing += d > 0;
            if (d > worst) {
                worst = d;
                at = QPoint(x, y);
            }
        }
    }
    if (worst <= kDrawingTolerance)
        return {};
    return QStringLiteral("off by up to %1 at %2,%3 (tolerance %4); %5 pixels differ")
        .arg(worst)
        .arg(at.x())
        .arg(at.y())
        .arg(kDrawingTolerance)
        .arg(differing);
}

QImage shiftedRight(const QImage &image) {
    QImage out(image.size(), image.format());
    out.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            out.setPixel(x, y, image.pixel(x - 1, y));
    return out;
}

// Adds `by` to every channel of the premultiplied pixels in `area`, staying
// within what premultiplied values allow.
QImage nudged(const QImage &image, QRect area, int by) {
    QImage out = image;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int a = qAlpha(line[x]);
            auto c = [a, by](int v) { return std::clamp(v + by, 0, a); };
            line[x] = qRgba(c(qRed(line[x])), c(qGreen(line[x])), c(qBlue(line[x])), a);
        }
    }
    return out;
}

} // namespace

class IconTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_drawn;

private slots:
    void initTestCase() {
        QVERIFY(m_drawn.isValid());
        QProcess tool;
        tool.start(QStringLiteral(OMBREVAST_MAKEICONS), {m_drawn.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    }

    void toolDrawsTheCommittedPictures_data() {
        QTest::addColumn<int>("size");
        for (int size : kPngSizes)
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
    }

    void toolDrawsTheCommittedPictures() {
        QFETCH(int, size);
        const QString name = QStringLiteral("ombrevast-%1.png").arg(size);
        const QImage drawn(m_drawn.filePath(name));
        QVERIFY2(!drawn.isNull(), qPrintable(name + QStringLiteral(" was not written")));
        const QString difference =
            drawingDifference(premultiplied(loadPng(size)), premultiplied(drawn));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("app/icons/%1 is not what the tool draws now: %2; "
                                           "build the update-icons target and commit the result")
                                .arg(name, difference)));
    }

    // The tolerance lets through what another processor may round
    // differently, and nothing that changes the picture.
    void toleranceTellsRoundingFromChange_data() {
        QTest::addColumn<QImage>("changed");
        QTest::addColumn<bool>("accepted");
        const QImage base = premultiplied(loadPng(48));
        QTest::newRow("every value one step up") << nudged(base, base.rect(), 1) << true;
        QTest::newRow("every value three steps down") << nudged(base, base.rect(), -3) << true;
        QTest::newRow("a 3 x 3 patch of skin four steps up")
            << nudged(base, QRect(20, 30, 3, 3), 4) << false;
        QTest::newRow("shifted right by one pixel") << shiftedRight(base) << false;
    }

    void toleranceTellsRoundingFromChange() {
        QFETCH(QImage, changed);
        QFETCH(bool, accepted);
        const QString difference = drawingDifference(premultiplied(loadPng(48)), changed);
        QVERIFY2(difference.isEmpty() == accepted, qPrintable(difference));
    }

    void icoIsMadeFromTheCommittedPngs() {
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString ico = out.filePath(QStringLiteral("ombrevast.ico"));
        QProcess tool;
        tool.start(QStringLiteral(OMBREVAST_MAKEICONS),
                   {QStringLiteral("--ico-from"), kIconDir, ico});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        QVERIFY2(readAll(ico) == readAll(kIconDir + QStringLiteral("/ombrevast.ico")),
                 "app/icons/ombrevast.ico does not hold exactly the committed PNG files; "
                 "build the update-icons target and commit the result");
        // The tool's own .ico comes from the PNG files it wrote the same way.
        QVERIFY(!readAll(m_drawn.filePath(QStringLiteral("ombrevast.ico"))).isEmpty());
    }

    void toolRefusesMissingFolder() {
        QTemporaryDir parent;
        QProcess tool;
        tool.start(QStringLiteral(OMBREVAST_MAKEICONS),
                   {parent.filePath(QStringLiteral("absent"))});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(tool.readAllStandardError().contains("absent"));
    }

    void pngIsRgbaAndCyan_data() {
        QTest::addColumn<int>("size");
        for (int size : kPngSizes)
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
    }

    void pngIsRgbaAndCyan() {
        QFETCH(int, size);
        const QByteArray png = readAll(kIconDir + QStringLiteral("/ombrevast-%1.png").arg(size));
        // IHDR: width, height, then bit depth 8 and colour type 6 (RGBA).
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n") && png.mid(12, 4) == "IHDR");
        QCOMPARE(qFromBigEndian<std::uint32_t>(png.constData() + 16), std::uint32_t(size));
        QCOMPARE(qFromBigEndian<std::uint32_t>(png.constData() + 20), std::uint32_t(size));
        QCOMPARE(int(png[24]), 8);
        QCOMPARE(int(png[25]), 6);

        const QImage img = loadPng(size);
        for (QPoint corner :
             {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            QCOMPARE(qAlpha(img.pixel(corner)), 0);

        // The lower half is berry skin: on average clearly cyan, not red.
        long r = 0, g = 0, b = 0, n = 0;
        // The upper part holds the calyx: some clearly green pixels.
        int green = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb c = img.pixel(x, y);
                if (qAlpha(c) < 255)
                    continue;
                if (y >= size / 2) {
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                    ++n;
                } else if (y < size * 2 / 5 && qGreen(c) > qRed(c) + 30 &&
                           qGreen(c) > qBlue(c) + 30) {
                    ++green;
                }
            }
        }
        QVERIFY(n > size * size / 6);
        QVERIFY2(g / n > r / n + 80 && b / n > r / n + 80,
                 qPrintable(
                     QStringLiteral("mean skin colour %1,%2,%3").arg(r / n).arg(g / n).arg(b / n)));
        QVERIFY(green >= 3);
    }

    void icoHasTheListedBitmaps() {
        const std::vector<IcoImage> images = readIco();
        QList<QPair<int, int>> layout;
        for (const IcoImage &i : images)
            layout.append({i.size, i.bits});
        // 8-bit below 256 px, then 32-bit at every size; each depth largest first.
        QList<int> largestFirst = kPngSizes;
        std::sort(largestFirst.rbegin(), largestFirst.rend());
        QList<QPair<int, int>> expected;
        for (const int size : largestFirst)
            if (size < 256)
                expected.append({size, 8});
        for (const int size : largestFirst)
            expected.append({size, 32});
        QCOMPARE(layout, expected);
    }

    void icoImagesMatchThePngs() {
        const std::vector<IcoImage> images = readIco();
        QVERIFY(!images.empty());
        for (const IcoImage &ico : images) {
            const QImage png = loadPng(ico.size);
            const QString where = QStringLiteral("%1 px %2 bit").arg(ico.size).arg(ico.bits);
            long error = 0, worst = 0, shown = 0;
            for (int y = 0; y < ico.size; ++y) {
                for (int x = 0; x < ico.size; ++x) {
                    const QRgb want = png.pixel(x, y);
                    const QRgb got = ico.image.pixel(x, y);
                    const bool opaque = ico.maskOpaque[static_cast<std::size_t>(y) * ico.size + x];
                    // The mask is all an 8-bit icon has for transparency, so
                    // it must trace the picture's outline.
                    QVERIFY2(
                        opaque == (qAlpha(want) >= 128),
                        qPrintable(
                            QStringLiteral("%1: mask wrong at %2,%3").arg(where).arg(x).arg(y)));
                    if (ico.bits == 32) {
                        QVERIFY2(
                            got == want,
                            qPrintable(QStringLiteral("%1: pixel %2,%3").arg(where).arg(x).arg(y)));
                    } else if (opaque) {
                        const long d = std::max({std::abs(qRed(got) - qRed(want)),
                                                 std::abs(qGreen(got) - qGreen(want)),
                                                 std::abs(qBlue(got) - qBlue(want))});
                        error += d;
                        worst = std::max(worst, d);
                        ++shown;
                    }
                }
            }
            if (ico.bits == 8) {
                QVERIFY(shown > 0);
                QVERIFY2(worst <= 24 && error <= 3 * shown,
                         qPrintable(QStringLiteral("%1: palette too far off (worst %2, mean %3)")
                                        .arg(where)
                                        .arg(worst)
                                        .arg(double(error) / shown)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(IconTest)
#include "tst_packaging_icons.moc"
