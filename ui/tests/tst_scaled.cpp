// On a desktop scaled to twice the density the whole window is enlarged as
// one, and the stimulus by whole-pixel replication: every 2 x 2 block on
// screen is one pixel of the picture, with no colour mixed in.
#include "ui/tests/windowfixture.h"

using ombrevast::stimuli::kPictureSize;
using ombrevast::ui::testing::WindowFixture;

class TestScaled : public QObject {
    Q_OBJECT

private slots:
    void stimulusReplicatesWholePixels();
};

void TestScaled::stimulusReplicatesWholePixels() {
    if (qgetenv("QT_SCALE_FACTOR") != "2")
        QSKIP("Needs QT_SCALE_FACTOR=2");
    WindowFixture f;
    ombrevast::ui::MainWindow &form = f.mainWindow();
    QCOMPARE(form.devicePixelRatio(), 2.0);
    QCOMPARE(form.stimulusView()->size(), QSize(kPictureSize, kPictureSize));
    for (const bool running : {false, true}) {
        if (running)
            f.key(Qt::Key_Return);
        const QImage picture = form.stimulusView()->picture().convertToFormat(QImage::Format_RGB32);
        const QImage shown =
            form.stimulusView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(2 * kPictureSize, 2 * kPictureSize));
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const auto *source = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            const auto *top = reinterpret_cast<const QRgb *>(shown.constScanLine(2 * y));
            const auto *bottom = reinterpret_cast<const QRgb *>(shown.constScanLine(2 * y + 1));
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = source[x];
                wrong += top[2 * x] != p || top[2 * x + 1] != p || bottom[2 * x] != p ||
                         bottom[2 * x + 1] != p;
            }
        }
        QCOMPARE(wrong, 0);
    }
}

QTEST_MAIN(TestScaled)
#include "tst_scaled.moc"
