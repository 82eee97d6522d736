#include "lab/sidecarinfo.h"

#include <QTest>

class SidecarInfoTest : public QObject {
    Q_OBJECT

private slots:
    void checksumIsSha256OfTheRgbBytes_data();
    void checksumIsSha256OfTheRgbBytes();
};

void SidecarInfoTest::checksumIsSha256OfTheRgbBytes_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("sha256");

    // The pixel 0x61 0x62 0x63 is the message "abc" of FIPS 180-2's first example.
    QImage abc(1, 1, QImage::Format_RGB32);
    abc.setPixel(0, 0, qRgb(0x61, 0x62, 0x63));
    QTest::newRow("abc") << abc
                         << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // Rows are summed without their padding: 3 bytes per pixel, nothing else.
    // Three rows of one pixel each give "abcabcabc" (sha256sum of those 9 bytes).
    QImage column(1, 3, QImage::Format_RGB32);
    column.fill(qRgb(0x61, 0x62, 0x63));
    QTest::newRow("abc three times")
        << column << "76b99ab4be8521d78b19bcff7d1078aabeb477bd134f404094c92cd39f051c3e";
}

void SidecarInfoTest::checksumIsSha256OfTheRgbBytes() {
    QFETCH(QImage, picture);
    QFETCH(QString, sha256);
    QCOMPARE(ombrevast::lab::pixelChecksum(picture), sha256);
}

QTEST_GUILESS_MAIN(SidecarInfoTest)
#include "tst_lab_sidecarinfo.moc"
