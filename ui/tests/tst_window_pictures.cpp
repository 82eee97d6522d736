// The stimulus view: the pictures shown pixel for pixel and shared with their
// holders, and the view opaque only while a picture covers it.
#include "ui/tests/windowfixture.h"

#include <QPainter>

using namespace ombrevast::ui;
using namespace ombrevast::ui::testing;
using ombrevast::stimuli::kPictureSize;

class TestWindowPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void picturesShownPixelForPixel();
    void pictureViewOpaqueOnlyWhenCovered_data();
    void pictureViewOpaqueOnlyWhenCovered();
};

void TestWindowPictures::picturesShownPixelForPixel() {
    WindowFixture f;
    MainWindow &form = f.mainWindow();
    const QSize pictureSize(kPictureSize, kPictureSize);
    QCOMPARE(form.stimulusView()->size(), pictureSize);
    QCOMPARE(rgb32(form.stimulusView()->grab().toImage()),
             rgb32(form.referenceHolder()->picture()));
    f.key(Qt::Key_Return);
    const QImage shown = rgb32(
        form.grab(QRect(form.stimulusView()->mapTo(&form, QPoint(0, 0)), pictureSize)).toImage());
    QCOMPARE(shown, rgb32(form.levelHolder(f.order(1))->picture()));
    // Showing shares the holder's pixels; the holder's picture never changes.
    QCOMPARE(form.stimulusView()->picture().constBits(),
             form.levelHolder(f.order(1))->picture().constBits());
}

void TestWindowPictures::pictureViewOpaqueOnlyWhenCovered_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("opaque");
    auto filled = [](QSize size, QImage::Format format, QColor colour) {
        QImage image(size, format);
        image.fill(colour);
        return image;
    };
    QTest::newRow("no picture") << QImage() << false;
    QTest::newRow("opaque, same size") << filled({40, 30}, QImage::Format_RGB32, Qt::blue) << true;
    QTest::newRow("opaque, larger") << filled({50, 40}, QImage::Format_RGB32, Qt::blue) << true;
    QTest::newRow("opaque, narrower") << filled({39, 30}, QImage::Format_RGB32, Qt::blue) << false;
    QTest::newRow("opaque, shorter") << filled({40, 29}, QImage::Format_RGB32, Qt::blue) << false;
    QTest::newRow("translucent, same size")
        << filled({40, 30}, QImage::Format_ARGB32, QColor(0, 0, 255, 100)) << false;
    QImage dense = filled({80, 60}, QImage::Format_RGB32, Qt::blue);
    dense.setDevicePixelRatio(2);
    QTest::newRow("opaque, same size at density 2") << dense << true;
}

// An opaque control that does not cover itself would show stale pixels where
// the background should be; one that does must look exactly as before.
void TestWindowPictures::pictureViewOpaqueOnlyWhenCovered() {
    QFETCH(QImage, picture);
    QFETCH(bool, opaque);
    QWidget window;
    window.setFixedSize(60, 50);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::green);
    window.setPalette(palette);
    PictureView view(&window);
    view.setGeometry(0, 0, 40, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // First a covering picture, so a control left opaque would keep it.
    view.setPicture(QImage(QSize(40, 30), QImage::Format_RGB32));
    view.setPicture(picture);
    QCOMPARE(view.testAttribute(Qt::WA_OpaquePaintEvent), opaque);

    QImage expected(window.size(), QImage::Format_RGB32);
    expected.fill(Qt::green);
    {
        QPainter painter(&expected);
        painter.setClipRect(view.geometry());
        if (!picture.isNull())
            painter.drawImage(QPoint(0, 0), picture);
    }
    QCOMPARE(rgb32(window.grab().toImage()), expected);

    // Grown beyond every picture above, the control leaves some of itself bare.
    view.resize(60, 50);
    QVERIFY(!view.testAttribute(Qt::WA_OpaquePaintEvent));
}

QTEST_MAIN(TestWindowPictures)
#include "tst_window_pictures.moc"
