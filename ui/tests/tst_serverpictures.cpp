// The stimulus view on a real X server: the pictures it keeps there are shown as the
// server's copies, pixel for pixel (presented at the next refresh, as Xvfb
// has the Present extension), and every other picture is painted as before. Run under Xvfb on the
// xcb platform, once at a scale factor of 1 and once at 2, where nothing may go to the server.
#include "ui/tests/windowfixture.h"

#include "present/presentnotifier.h"
#include "ui/pictureview.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using ombrevast::present::Mode;
using ombrevast::present::Presentation;
using ombrevast::stimuli::kLevelCount;
using ombrevast::stimuli::kPictureSize;
using ombrevast::ui::PictureView;
using ombrevast::ui::testing::pictures;

namespace {

QImage uniform(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestServerPictures : public QObject {
    Q_OBJECT

private:
    QWidget *m_host = nullptr;
    PictureView *m_view = nullptr;

    // What the X server holds in the view's rectangle of the screen.
    QImage onScreen() const {
        const QPoint at = m_view->mapToGlobal(QPoint(0, 0));
        return m_view->screen()
            ->grabWindow(0, at.x(), at.y(), m_view->width(), m_view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // What painting the control would show.
    QImage painted() const {
        return m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    bool settlesOn(const QImage &expected) const {
        return QTest::qWaitFor([&] { return onScreen() == expected; }, 3000);
    }
    bool atScaleOne() const { return m_view->devicePixelRatio() == 1.0; }

private slots:
    void init() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X server");
        m_host = new QWidget;
        m_host->resize(kPictureSize + 20, kPictureSize + 20);
        m_view = new PictureView(m_host);
        m_view->setGeometry(10, 10, kPictureSize, kPictureSize);
        m_view->keepOnServer(pictures().all());
        m_view->setPicture(pictures().reference());
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host));
    }
    void cleanup() {
        delete m_host;
        m_host = nullptr;
    }

    void keptPicturesAreTheServersCopies() {
        if (!atScaleOne())
            QSKIP("at a scale factor of 1 only");
        QVERIFY(QTest::qWaitFor([&] { return m_view->keptOnServer(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return m_view->presentsAtRefresh(); }, 5000));
        QSignalSpy presented(m_view, &PictureView::presented);
        for (const QImage &picture : pictures().all()) {
            m_view->setPicture(picture);
            QVERIFY(m_view->shownFromServer());
            QVERIFY(m_view->paintedAt().has_value());
            const std::optional<std::uint32_t> serial = m_view->presentation();
            QVERIFY(serial.has_value());
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return std::any_of(presented.begin(), presented.end(), [&](const auto &args) {
                        return args.at(0).template value<Presentation>().serial == *serial;
                    });
                },
                3000));
            // Exact: the server copies the picture's pixels without arithmetic.
            QCOMPARE(onScreen(), picture);
        }
        for (const QList<QVariant> &args : presented) {
            const auto presentation = args.at(0).value<Presentation>();
            QCOMPARE(modeName(presentation.mode), modeName(Mode::Copy));
        }
    }

    // An exposure repaints the picture from the window's background, which
    // is the picture last presented.
    void exposedPictureRepaints() {
        if (!atScaleOne())
            QSKIP("at a scale factor of 1 only");
        QVERIFY(QTest::qWaitFor([&] { return m_view->presentsAtRefresh(); }, 5000));
        m_view->setPicture(pictures().level(5));
        QVERIFY(settlesOn(pictures().level(5)));
        // A window of another client over the view and away again.
        auto *cover = new QWidget(nullptr, Qt::X11BypassWindowManagerHint);
        cover->setGeometry(QRect(m_view->mapToGlobal(QPoint(0, 0)), m_view->size()));
        cover->setAutoFillBackground(true);
        cover->setPalette(QPalette(Qt::black));
        cover->show();
        QVERIFY(QTest::qWaitForWindowExposed(cover));
        QVERIFY(settlesOn(uniform(m_view->size(), qRgb(0, 0, 0))));
        delete cover;
        QVERIFY(settlesOn(pictures().level(5)));
    }

    void otherPicturesArePainted_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addRow("a picture not kept")
            << uniform(QSize(kPictureSize, kPictureSize), qRgb(12, 200, 90));
        QTest::addRow("a smaller picture") << uniform(QSize(400, 300), qRgb(200, 40, 7));
        QTest::addRow("no picture") << QImage();
    }
    void otherPicturesArePainted() {
        QFETCH(QImage, picture);
        if (!atScaleOne())
            QSKIP("at a scale factor of 1 only");
        QVERIFY(QTest::qWaitFor([&] { return m_view->keptOnServer(); }, 5000));
        m_view->setPicture(pictures().level(7));
        QVERIFY(m_view->shownFromServer());
        QVERIFY(settlesOn(pictures().level(7)));

        m_view->setPicture(picture);
        QVERIFY(!m_view->shownFromServer());
        QVERIFY(settlesOn(painted()));
        if (!picture.isNull() && picture.size() == m_view->size())
            QCOMPARE(onScreen(), picture);

        // And a kept picture goes back to the server's copy.
        m_view->setPicture(pictures().level(3));
        QVERIFY(m_view->shownFromServer());
        QVERIFY(settlesOn(pictures().level(3)));
    }

    void scaledDesktopPaintsEveryPicture() {
        if (atScaleOne())
            QSKIP("on a scaled desktop only");
        // Time for an upload, were one to start.
        QTest::qWait(500);
        QVERIFY(!m_view->keptOnServer());
        QVERIFY(!m_view->presentsAtRefresh());
        for (int level : {1, kLevelCount}) {
            m_view->setPicture(pictures().level(level));
            QVERIFY(!m_view->shownFromServer());
            QVERIFY(settlesOn(painted()));
        }
    }
};

QTEST_MAIN(TestServerPictures)
#include "tst_serverpictures.moc"
