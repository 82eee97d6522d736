// The photograph importer behind -DOMBREVAST_REFERENCE, run as the build
// runs it, on small pictures made here.
#include "stimuli/bmpfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace ombrevast::stimuli;

namespace {

// The exit code stays -1 when the tool does not finish or does not exit normally, so a check for 0
// or 1 fails in those cases too.
struct Run {
    int exitCode = -1;
    QString errors;
};

// Starts the tool built at OMBREVAST_IMPORT_TOOL and waits up to a minute. If it is still running,
// the result is the default Run: exit code -1 and no messages. If it crashed, the code is -1 but
// its stderr is kept.
Run importTool(const QStringList &args) {
    QProcess process;
    process.start(QStringLiteral(OMBREVAST_IMPORT_TOOL), args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Address of the RGB triple at column x and row y, counted from the top. The layout is row-major
// with three bytes a pixel, so (1, 0) is at byte 3.
const std::uint8_t *pixel(const RgbImage &image, int x, int y) {
    return &image.rgb[static_cast<std::size_t>(y * image.width + x) * 3];
}

// The bytes are promoted to int before subtracting, so a channel below the expected value gives a
// negative difference, not a wrapped one.
bool near(const std::uint8_t *p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

// PNG bytes built in memory, for the bad-input rows that need a real PNG: one cut short, one that
// decodes but is too small.
QByteArray pngBytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class ReferenceImport : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    // The photograph is 1500 x 1000. Its centre square is columns 250 to 1249, exactly the
    // coloured part, so a crop shifted sideways would pull black into the checked edge columns.
    void landscapeJpegIsCroppedToItsCentre() {
        // Black bands left and right must fall outside the crop; the
        // square between is red over blue, which must stay the right way up.
        QImage photo(1500, 1000, QImage::Format_RGB32);
        photo.fill(Qt::black);
        for (int y = 0; y < 1000; ++y)
            for (int x = 250; x < 1250; ++x)
                photo.setPixel(x, y, y < 500 ? qRgb(200, 30, 40) : qRgb(30, 60, 190));
        const QString in = m_dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(photo.save(in, "JPEG", 95));
        const QString out = m_dir.filePath(QStringLiteral("Image100.bmp"));

        const Run run = importTool({in, out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
        // 54 header bytes plus 857 rows of 2572 bytes (857 x 3 = 2571, padded to a multiple of
        // four) gives 2,204,258.
        QCOMPARE(QFileInfo(out).size(), 2204258);
        const RgbImage image = readBmpFile(out.toStdString());
        // JPEG blurs colour over a block or two at the band's edge.
        for (int x : {24, 428, 832}) {
            // The square's 1000 rows map to 857, so the colour boundary lands near row 428. Row 24
            // lies well inside the red half and row 832 well inside the blue half, at the left
            // edge, centre and right edge.
            QVERIFY(near(pixel(image, x, 24), 200, 30, 40, 10));
            QVERIFY(near(pixel(image, x, 832), 30, 60, 190, 10));
        }
    }

    // This photograph is 300 x 500. Its centre square is rows 100 to 399, the filled part. The
    // 300-pixel side is at least kMinimumSide but below the picture size, so it is scaled up.
    void pngIsScaledUpAndHueRotated() {
        // Portrait: rows above and below the centre square are cut off.
        QImage photo(300, 500, QImage::Format_RGB32);
        photo.fill(Qt::black);
        for (int y = 100; y < 400; ++y)
            for (int x = 0; x < 300; ++x)
                photo.setPixel(x, y, x < 150 ? qRgb(210, 20, 30) : qRgb(255, 255, 255));
        const QString in = m_dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(photo.save(in, "PNG"));
        const QString out = m_dir.filePath(QStringLiteral("Image100.bmp"));

        const Run run = importTool({QStringLiteral("--hue-rotate"), in, out});
        QCOMPARE(run.exitCode, 0);
        // A scaled-up photograph is still accepted, with exit code 0, but the warning must appear
        // on stderr.
        QVERIFY2(run.errors.contains(QStringLiteral("scaled up")), qPrintable(run.errors));
        const RgbImage image = readBmpFile(out.toStdString());
        // Red turns the opposite cyan with the same lightness; white stays white.
        for (int y : {0, 428, 856}) {
            // A 180-degree hue turn that keeps lightness maps each channel to max + min minus that
            // channel: here 210 + 20 = 230, so (210, 20, 30) becomes (20, 210, 200). Column 100 is
            // in the red left half, column 756 in the white half.
            QVERIFY(near(pixel(image, 100, y), 20, 210, 200, 2));
            QVERIFY(near(pixel(image, 756, y), 255, 255, 255, 1));
        }
    }

    void scalingAveragesLight() {
        // A one-pixel checkerboard halved in size is half the light: sRGB 188,
        // where averaging the encoded values would give 128.
        QImage photo(1714, 1714, QImage::Format_RGB32);
        // 1714 is twice 857, so this is an exact halving. Pixel (3, 850) sits near the left and
        // bottom borders, where the filter's taps are cut off and renormalised; it must still come
        // out at half the light.
        for (int y = 0; y < 1714; ++y)
            for (int x = 0; x < 1714; ++x)
                photo.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        const QString in = m_dir.filePath(QStringLiteral("checks.png"));
        QVERIFY(photo.save(in, "PNG"));
        const QString out = m_dir.filePath(QStringLiteral("Image100.bmp"));
        QCOMPARE(importTool({in, out}).exitCode, 0);
        const RgbImage image = readBmpFile(out.toStdString());
        QVERIFY(near(pixel(image, 428, 428), 188, 188, 188, 1));
        QVERIFY(near(pixel(image, 3, 850), 188, 188, 188, 1));
    }

    // A null content means no file is created (the missing row). An empty but non-null QByteArray
    // creates a zero-byte file.
    void badPhotographIsRefusedAndLeavesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: do not create
        QTest::addColumn<QString>("fault");

        QImage small(40, 300, QImage::Format_RGB32);
        small.fill(Qt::red);
        QImage good(100, 100, QImage::Format_RGB32);
        good.fill(Qt::red);

        QTest::newRow("missing") << "absent.jpg" << QByteArray() << "no such file";
        QTest::newRow("empty") << "empty.png" << QByteArray("") << "empty file";
        QTest::newRow("text") << "notes.jpg" << QByteArray("these are not pixels\n")
                              << "not a picture";
        // The first 60 bytes keep the PNG signature, so the format check passes and the failure
        // comes from decoding.
        QTest::newRow("truncated png")
            << "cut.png" << pngBytes(good).left(60) << "cannot be decoded";
        // The shorter side, 40, is under kMinimumSide.
        QTest::newRow("too narrow") << "narrow.png" << pngBytes(small) << "too small: 40 x 300";
    }

    void badPhotographIsRefusedAndLeavesNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, fault);
        const QString in = m_dir.filePath(name);
        if (!content.isNull()) {
            QFile file(in);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // A picture left by an earlier good import must not survive either.
        QDir().mkpath(m_dir.filePath(QStringLiteral("out")));
        // The out folder must be empty afterwards. That also proves the tool leaves no temporary
        // file of its own behind.
        const QString out = m_dir.filePath(QStringLiteral("out/Image100.bmp"));
        {
            QFile stale(out);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("stale");
        }

        const Run run = importTool({in, out});
        // The tool returns 1 for a bad photograph, distinct from 2 for wrong usage.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(in + QStringLiteral(": ") + fault), qPrintable(run.errors));
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("out"))).isEmpty());
    }

    void directoryIsRefused() {
        const QString out = m_dir.filePath(QStringLiteral("Image100.bmp"));
        // The temporary directory itself is passed as the photograph.
        const Run run = importTool({m_dir.path(), out});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(m_dir.path() + QStringLiteral(": not a file")),
                 qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(out));
    }

private:
    // Created once with the object. init only checks that it exists. It is removed with the
    // object, so the tests share it and each reuses names such as Image100.bmp.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(ReferenceImport)
#include "tst_reference_import.moc"
