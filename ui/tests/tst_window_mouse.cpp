// The buttons under the mouse: which press focuses, what a click and a
// double click do.
#include "ui/tests/windowfixture.h"

using namespace ombrevast::ui;
using namespace ombrevast::ui::testing;
using ombrevast::stimuli::kLevelCount;

class TestWindowMouse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void mousePressFocusesButton();
    void onlyPrimaryPressFocusesButton_data();
    void onlyPrimaryPressFocusesButton();
    void doubleClickCountsTwice_data();
    void doubleClickCountsTwice();
    void closeButtonClickCloses();
};

void TestWindowMouse::mousePressFocusesButton() {
    WindowFixture f;
    MainWindow &form = f.mainWindow();
    QTest::mousePress(f.window(), Qt::LeftButton, {}, f.at(form.closeButton()));
    QCOMPARE(f.focus(), form.closeButton());
    // Released beside the button: no click, the window stays.
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, f.at(form.closeButton(), QPoint(-20, -20)));
    QVERIFY(form.isVisible());
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.cellCentre(3, 1));
    QCOMPARE(f.focus(), form.answerGrid());
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.at(form.startButton()));
    QCOMPARE(f.focus(), form.startButton());
    QCOMPARE(f.step(), 1);
}

void TestWindowMouse::onlyPrimaryPressFocusesButton_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("focuses");
    QTest::newRow("primary") << int(Qt::LeftButton) << true;
    QTest::newRow("secondary") << int(Qt::RightButton) << false;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false;
    QTest::newRow("back") << int(Qt::BackButton) << false;
}

// A press of another mouse button on the close button leaves the focus on the
// start button, so the Enter that follows starts the run instead of closing.
void TestWindowMouse::onlyPrimaryPressFocusesButton() {
    QFETCH(int, button);
    QFETCH(bool, focuses);
    WindowFixture f;
    MainWindow &form = f.mainWindow();
    const auto mouseButton = static_cast<Qt::MouseButton>(button);
    QTest::mousePress(f.window(), mouseButton, {}, f.at(form.closeButton()));
    QCOMPARE(f.focus(), focuses ? form.closeButton() : form.startButton());
    // Released away from the button, so that the primary press clicks nothing.
    QTest::mouseRelease(f.window(), mouseButton, {}, f.at(form.closeButton(), QPoint(-20, -20)));
    f.key(Qt::Key_Return);
    QCOMPARE(form.isVisible(), !focuses);
    if (!focuses)
        QCOMPARE(f.step(), 1);
}

void TestWindowMouse::doubleClickCountsTwice_data() {
    QTest::addColumn<int>("stepsBefore");
    QTest::addColumn<int>("nnAfter");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("on start passes the first level") << 0 << 2 << "BitBtn2";
    QTest::newRow("mid-run passes two levels") << 5 << 7 << "BitBtn2";
    // The second press lands on the next-run button, just shown, and starts
    // the next run.
    QTest::newRow("on the last level lands on the next-run button")
        << kLevelCount << 1 << "BitBtn2";
}

void TestWindowMouse::doubleClickCountsTwice() {
    QFETCH(int, stepsBefore);
    QFETCH(int, nnAfter);
    QFETCH(QString, focusAfter);
    WindowFixture f;
    for (int step = 0; step < stepsBefore; ++step)
        f.key(Qt::Key_Return);
    f.doubleClick(f.mainWindow().startButton());
    QCOMPARE(f.step(), nnAfter);
    QCOMPARE(nameOf(f.focus()), focusAfter);
}

void TestWindowMouse::closeButtonClickCloses() {
    WindowFixture f;
    f.key(Qt::Key_Return);
    f.click(f.mainWindow().closeButton());
    QVERIFY(!f.mainWindow().isVisible());
}

QTEST_MAIN(TestWindowMouse)
#include "tst_window_mouse.moc"
