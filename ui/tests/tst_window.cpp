// The window as it opens and through one run, driven as a participant
// drives it: keys and clicks go to the window through Qt's input path, never
// to the handlers. Where each control lies comes from windowlayout.h.
#include "ui/tests/windowfixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include <numeric>

using namespace ombrevast::ui;
using ombrevast::stimuli::kLevelCount;
using namespace ombrevast::ui::testing;

// Qt Test runs each private slot below as one test function, initTestCase first. Every test
// function builds its own WindowFixture, so no window, step or answer carries over from one test
// to the next.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void startScreen();
    void orderLabelsNeverShow();
    void layout_data();
    void layout();
    void creationOrder();
    void windowScrollsBelowControlExtent();
    void fontIsTahomaWithGothicFallback();
    void endOfRun();
    void answersLandInTheLevelsColumn();
};

// Checks the window as the fixture opens it, before any input: the texts, the two hidden buttons,
// the focus on the start button at step 0, the empty answer row, and an order that uses each level
// exactly once.
void TestWindow::startScreen() {
    WindowFixture f;
    QVERIFY(f.active());
    MainWindow &form = f.mainWindow();
    // The title is compared exactly, including the ideographic space U+3000, so an ordinary space
    // in its place fails the test.
    QCOMPARE(form.windowTitle(), QStringLiteral(u"Ombrevast\u3000Quellinor 2017/4/16"));
    QCOMPARE(form.stepLabel()->text(), QStringLiteral(u"元の画像"));
    QCOMPARE(
        form.yesInstruction()->text(),
        QStringLiteral(u"イチゴがシアン色（水色）に見える場合は、 Y\u3000のキーを押して下さい。"));
    QCOMPARE(form.noInstruction()->text(),
             QStringLiteral(
                 u"イチゴがシアン色（水色）に見えない場合は、 N\u3000のキーを押して下さい。"));
    QCOMPARE(form.saveNotice()->text(), QStringLiteral(u"自動保存機能なし"));
    QCOMPARE(form.closeButton()->text(), QStringLiteral(u"閉じる(&C)"));
    QCOMPARE(form.startButton()->text(), QStringLiteral(u"試行スタート"));
    QCOMPARE(form.nextRunButton()->text(), QStringLiteral(u"次の試行をやる"));
    QCOMPARE(form.resetButton()->text(), QStringLiteral(u"刺激のリセット"));
    QVERIFY(!form.nextRunButton()->isVisible());
    QVERIFY(!form.resetButton()->isVisible());
    // The close button is neither default nor auto-default. The key table expects Enter to close
    // the window only while the close button itself has the focus.
    QVERIFY(!form.closeButton()->isDefault() && !form.closeButton()->autoDefault());
    // QIcon::pixmap never returns a pixmap larger than the size asked for, so an exact match shows
    // the icon can fill the whole glyph size and is not a smaller image.
    QCOMPARE(form.closeButton()->icon().pixmap(layout::closeGlyph).size(), layout::closeGlyph);

    QCOMPARE(f.focus(), form.startButton());
    QCOMPARE(f.step(), 0);

    // cell() takes the column first and the row second. Row 0 holds the column titles, row 1 the
    // answers, and column 0 the row title, so answer columns run from 1 to kLevelCount.
    StringGrid &grid = *form.answerGrid();
    QCOMPARE(grid.cell(0, 0), QString());
    QCOMPARE(grid.cell(0, 1), QStringLiteral(u"反応"));
    // There is one title per level, in steps of five from "00" to "60". Column col reads
    // titles[col - 1] because column 0 holds no level, so column 1 shows "00". The list must hold
    // kLevelCount entries or the loop reads past its end.
    const QStringList titles{"00", "05", "10", "15", "20", "25", "30",
                             "35", "40", "45", "50", "55", "60"};
    for (int col = 1; col <= kLevelCount; ++col) {
        QCOMPARE(grid.cell(col, 0), titles[col - 1]);
        QCOMPARE(grid.cell(col, 1), QString());
    }
    QCOMPARE(grid.col(), 1);
    QCOMPARE(grid.row(), 1);
    QVERIFY(grid.isCellSelected(1, 1));

    QList<int> order;
    for (int p = 1; p <= kLevelCount; ++p) {
        QCOMPARE(form.orderLabel(p)->text(), QString::number(f.order(p)));
        order.append(f.order(p));
    }
    // Sorted, the orders must equal 1, 2, ... kLevelCount. With thirteen levels, a repeated 4 or a
    // missing 9 leaves the sorted list unequal to {1, ..., 13}.
    std::sort(order.begin(), order.end());
    QList<int> everyLevel(kLevelCount);
    std::iota(everyLevel.begin(), everyLevel.end(), 1);
    QCOMPARE(order, everyLevel);

    // Equal cache keys mean both pixmaps share the same data. Before the run, the view therefore
    // holds the reference holder's own picture, not just an image that looks the same.
    QCOMPARE(form.stimulusView()->picture().cacheKey(),
             form.referenceHolder()->picture().cacheKey());
}

// The labels that hold the order lie under the grid: a grab of the window
// shows the grid's pixels where they are.
void TestWindow::orderLabelsNeverShow() {
    WindowFixture f;
    MainWindow &form = f.mainWindow();
    const QImage window = form.grab().toImage();
    const QImage grid = form.answerGrid()->grab().toImage();
    for (int p = 1; p <= kLevelCount; ++p) {
        QLabel *label = form.orderLabel(p);
        // The labels are shown and hold text, so what keeps them out of sight is the stacking, not
        // hiding or an empty string.
        QVERIFY(label->isVisible());
        QVERIFY(!label->text().isEmpty());
        // This is the label's rectangle in window coordinates; subtracting the grid's origin moves
        // it into the grid's grab. For example, a label at (300, 200) under a grid at (280, 190)
        // maps to (20, 10).
        const QRect inWindow(label->mapTo(&form, QPoint(0, 0)), label->size());
        const QRect inGrid = inWindow.translated(-form.answerGrid()->mapTo(&form, QPoint(0, 0)));
        // The label must lie wholly inside the grid, or the grid's grab would have no pixels to
        // compare at that place.
        QVERIFY(form.answerGrid()->rect().contains(inGrid));
        // The window's pixels there match the grid's own grab, so the grid is painted over the
        // label. creationOrder checks that the grid is created after the labels.
        QCOMPARE(window.copy(inWindow), grid.copy(inGrid));
        // The label would show something of its own if it were on top.
        QVERIFY(label->grab().toImage() != grid.copy(inGrid));
    }
}

// Columns: the control's object name, its rectangle, whether it shows when the window opens, and
// whether only its top-left corner is fixed while its size follows its text.
void TestWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("sizedByText");

    QTest::newRow("ImageV") << "ImageV" << layout::stimulusView << true << false;
    // The reference's holder in the first slot, then the levels from 60 down
    // to 00, eight to a column.
    QTest::newRow("Image100") << "Image100" << layout::pictureHolder(0) << false << false;
    // Slots count down the first column from 0. Slot 1 holds 60 and slot 7 holds 30. Slot 8, the
    // ninth, starts the second column with 25, and slot 13 holds 00.
    QTest::newRow("Image30") << "Image30" << layout::pictureHolder(7) << false << false;
    QTest::newRow("Image25") << "Image25" << layout::pictureHolder(8) << false << false;
    QTest::newRow("Image00") << "Image00" << layout::pictureHolder(13) << false << false;
    // Label1 onward are the order labels, at orderLabels[p - 1] for position p. They are shown and
    // sized to their text.
    for (int p = 1; p <= kLevelCount; ++p) {
        const QByteArray name = "Label" + QByteArray::number(p);
        QTest::newRow(name.constData())
            << QString::fromLatin1(name) << layout::orderLabels[p - 1] << true << true;
    }
    QTest::newRow("Label14") << "Label14" << layout::stepLabel << true << true;
    QTest::newRow("Label15") << "Label15" << layout::yesInstruction << true << true;
    QTest::newRow("Label16") << "Label16" << layout::noInstruction << true << true;
    QTest::newRow("Label17") << "Label17" << layout::saveNotice << true << true;
    QTest::newRow("BitBtn1") << "BitBtn1" << layout::closeButton << true << false;
    QTest::newRow("BitBtn2") << "BitBtn2" << layout::startButton << true << false;
    QTest::newRow("Button1") << "Button1" << layout::resetButton << false << false;
    QTest::newRow("StringGrid1") << "StringGrid1" << layout::answerGrid << true << false;
    QTest::newRow("BitBtn3") << "BitBtn3" << layout::nextRunButton << false << false;
}

// Looks only among the client area's direct children, so a control nested one level deeper is not
// found and fails the QVERIFY. If two children share a name, the later one is kept.
void TestWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    QFETCH(bool, sizedByText);
    WindowFixture f;
    QWidget *widget = nullptr;
    for (QObject *child : f.mainWindow().client()->children())
        if (child->objectName() == name)
            widget = qobject_cast<QWidget *>(child);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), f.mainWindow().client());
    QCOMPARE(widget->isVisible(), shown);
    if (sizedByText) {
        // Sized to the text, the left and top edges kept.
        QCOMPARE(widget->pos(), geometry.topLeft());
        // The size is checked against sizeHint, so it follows the text and font in force rather
        // than a size stored in the layout.
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
}

// Creation order is stacking order: a later control lies above an earlier one.
void TestWindow::creationOrder() {
    // children() lists children in the order they were added, so comparing names checks the
    // creation sequence.
    WindowFixture f;
    QStringList names;
    for (QObject *child : f.mainWindow().client()->children())
        if (child->isWidgetType())
            names << child->objectName();
    // Thirty-seven widgets: the view, fourteen picture holders, seventeen labels and five
    // controls. The grid follows the order labels, which puts it over them. BitBtn3 follows
    // BitBtn2, which puts the next-run button over the start button.
    const QStringList expected{
        "ImageV",  "Image100", "Image60", "Image55",     "Image50", "Image45", "Image40", "Image35",
        "Image30", "Image25",  "Image20", "Image15",     "Image10", "Image05", "Image00", "Label1",
        "Label2",  "Label3",   "Label4",  "Label5",      "Label6",  "Label7",  "Label8",  "Label9",
        "Label10", "Label11",  "Label12", "Label13",     "Label14", "Label15", "Label16", "Label17",
        "BitBtn1", "BitBtn2",  "Button1", "StringGrid1", "BitBtn3"};
    QCOMPARE(names, expected);
}

// Checks that the window opens at the client size with no scroll bars, that enlarging it moves no
// control, and that scroll bars appear exactly when the window is smaller than the controls'
// extent.
void TestWindow::windowScrollsBelowControlExtent() {
    WindowFixture f;
    MainWindow &form = f.mainWindow();
    QCOMPARE(form.size(), layout::clientSize);
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    QScrollArea *area = form.scrollArea();
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());

    const QRect closeButton = form.closeButton()->geometry();
    // This size is well past the controls' extent. The close button keeps its rectangle and its
    // place in the window, so controls sit at fixed coordinates and do not stretch.
    form.resize(1600, 1200);
    // QTRY_COMPARE keeps processing events until the comparison holds or times out, since the
    // resize reaches the scroll area through events.
    QTRY_COMPARE(form.scrollArea()->viewport()->size(), QSize(1600, 1200));
    QCOMPARE(form.closeButton()->geometry(), closeButton);
    // Mapped into the window, the button's corner equals its geometry's corner, so the scrolled
    // content starts at the window's origin with no offset.
    QCOMPARE(form.closeButton()->mapTo(&form, QPoint(0, 0)), closeButton.topLeft());

    // Down to the close button's right edge and the save notice's bottom
    // edge nothing scrolls; one pixel less in either direction scrolls.
    const QSize extent = layout::scrollExtent;
    // QRect::right() is left + width - 1, hence the + 1. A button from x 500 with width 75 has
    // right() 574 and needs 575 pixels.
    QCOMPARE(extent.width(), layout::closeButton.right() + 1);
    QCOMPARE(extent.height(), layout::saveNotice.bottom() + 1);
    form.resize(extent);
    QTRY_COMPARE(form.scrollArea()->viewport()->size(), extent);
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());

    // The window is one pixel too narrow. The extra 95 pixels of height leave room for the
    // horizontal bar itself, so its arrival cannot also bring a vertical bar.
    form.resize(extent.width() - 1, extent.height() + 95);
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    // The extra 57 pixels of width do the same for the vertical bar, so only the height decides.
    form.resize(extent.width() + 57, extent.height() - 1);
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
}

// Each of the six controls must use an 11-pixel font whose first family is the one named here. The
// fallback family is only checked where that first face is installed.
void TestWindow::fontIsTahomaWithGothicFallback() {
    WindowFixture f;
    MainWindow &form = f.mainWindow();
    const QList<QWidget *> controls{form.stepLabel(),   form.yesInstruction(),
                                    form.closeButton(), form.startButton(),
                                    form.answerGrid(),  form.nextRunButton()};
    for (QWidget *control : controls) {
        // pixelSize() gives -1 for a size set in points, so this also requires the size to be set
        // in pixels, independent of screen resolution.
        QCOMPARE(control->font().pixelSize(), 11);
        QCOMPARE(control->font().families().value(0), QStringLiteral("Tahoma"));
    }
    // QFontInfo reports the face actually matched; if the named face is absent, the test skips
    // instead of failing.
    if (QFontInfo(form.yesInstruction()->font()).family() != QLatin1String("Tahoma"))
        QSKIP("No Tahoma face on this machine");
    QVERIFY(form.yesInstruction()->font().families().contains(QStringLiteral("IPAGothic")));
}

// Drives one full run from the keyboard, then checks the end-of-run screen. It also checks that an
// answer key there changes nothing, and that Enter on the next-run button starts the next run at
// step 1.
void TestWindow::endOfRun() {
    WindowFixture f;
    MainWindow &form = f.mainWindow();
    f.type('y'); // starts the run, records nothing
    // Odd steps answer with 'Y' and even ones with 'n', so both cases are accepted. After
    // kLevelCount answers the step is kLevelCount + 1, the over state.
    for (int step = 1; step <= kLevelCount; ++step)
        f.type(step % 2 ? 'Y' : 'n');
    QCOMPARE(f.step(), kLevelCount + 1);
    QCOMPARE(form.stepLabel()->text(), QStringLiteral(u"１試行終わり"));
    QCOMPARE(form.startButton()->text(), QStringLiteral(u"試行スタート"));
    QVERIFY(form.nextRunButton()->isVisible());
    QCOMPARE(f.focus(), form.nextRunButton());
    QCOMPARE(form.stimulusView()->picture().cacheKey(),
             form.referenceHolder()->picture().cacheKey());
    // The next-run button covers the start button completely and lies above it.
    const QRect covered = form.startButton()->geometry();
    QVERIFY(form.nextRunButton()->geometry().contains(covered));
    // childAt() returns the topmost child at a point, so the next-run button must answer at all
    // four corners and at the centre of the start button's rectangle.
    for (const QPoint corner : {covered.topLeft(), covered.topRight(), covered.bottomLeft(),
                                covered.bottomRight(), covered.center()})
        QCOMPARE(form.client()->childAt(corner), form.nextRunButton());

    const QString answers = f.answers();
    f.type('Y');
    // The answers taken before the extra key are unchanged, so a key pressed after the run is over
    // records nothing.
    QCOMPARE(f.step(), kLevelCount + 1);
    QCOMPARE(f.answers(), answers);

    // Return goes to the focused next-run button. The step jumps straight to 1, not 0, and every
    // answer resets to '-'.
    f.key(Qt::Key_Return);
    QCOMPARE(f.step(), 1);
    QCOMPARE(f.answers(), QStringLiteral("-------------"));
    QCOMPARE(form.answerGrid()->cell(0, 1), QStringLiteral(u"反応"));
    QVERIFY(!form.nextRunButton()->isVisible());
    // With the next-run button hidden, the start button is topmost again, takes the focus and
    // shows its running text.
    QCOMPARE(form.client()->childAt(covered.center()), form.startButton());
    QCOMPARE(f.focus(), form.startButton());
    QCOMPARE(form.startButton()->text(), QStringLiteral(u"試行中"));
}

// Answers yes at every step except multiples of three (3, 6, 9 and 12 with thirteen levels). Each
// answer must land in the column of the level shown, order(step), not in the column of the step:
// if order(1) is 9, the first answer goes to index 8.
void TestWindow::answersLandInTheLevelsColumn() {
    WindowFixture f;
    f.key(Qt::Key_Return);
    // '-' marks a column with no answer. Lower-case 'y' is expected to be stored as 'Y'.
    QString expected(kLevelCount, u'-');
    for (int step = 1; step <= kLevelCount; ++step) {
        const bool yes = step % 3 != 0;
        expected[f.order(step) - 1] = yes ? u'Y' : u'N';
        f.type(yes ? 'y' : 'N');
    }
    QCOMPARE(f.answers(), expected);
}

// QTEST_MAIN supplies main(), creating the application object and running the test functions. The
// moc include builds the meta-object for a Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
