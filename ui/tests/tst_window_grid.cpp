// The answer grid under keys and the mouse: the current cell stays in the
// answer row, typing never moves it, and its cells lie where the layout says.
#include "ui/tests/windowfixture.h"

#include <QHeaderView>
#include <QScrollBar>

using namespace ombrevast::ui;
using namespace ombrevast::ui::testing;
using ombrevast::stimuli::kLevelCount;

class TestWindowGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void gridArrowsStayInAnswerRow();
    void gridTypingDoesNotMoveCurrentCell();
    void gridMouseSelection();
    void gridHighlightAndFocusRectangle();
    void gridGeometry();
};

void TestWindowGrid::gridArrowsStayInAnswerRow() {
    WindowFixture f;
    StringGrid &grid = *f.mainWindow().answerGrid();
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.cellCentre(4, 1));
    QCOMPARE(f.focus(), &grid);
    QCOMPARE(grid.col(), 4);
    for (int i = 0; i < 5; ++i)
        f.key(Qt::Key_Left);
    QCOMPARE(grid.col(), 1);
    QCOMPARE(grid.row(), 1);
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        f.key(key);
        QCOMPARE(grid.row(), 1);
        QCOMPARE(grid.col(), 1);
    }
    for (int i = 0; i < 20; ++i)
        f.key(Qt::Key_Right);
    QCOMPARE(grid.col(), kLevelCount);
    f.key(Qt::Key_Home);
    QCOMPARE(grid.col(), 1);
    f.key(Qt::Key_End);
    QCOMPARE(grid.col(), kLevelCount);
    f.key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(f.focus(), &grid);
    QCOMPARE(grid.row(), 1);
    QVERIFY(!grid.isCellSelected(0, 1));
}

// Qt's keyboard search would jump to the cell whose text starts with the
// typed letter.
void TestWindowGrid::gridTypingDoesNotMoveCurrentCell() {
    WindowFixture f;
    StringGrid &grid = *f.mainWindow().answerGrid();
    f.key(Qt::Key_Return);
    f.type('Y'); // an answer "Y" now sits in column order[1]
    const int answered = f.order(1);
    const int other = answered == kLevelCount ? kLevelCount - 1 : answered + 1;
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.cellCentre(other, 1));
    QCOMPARE(grid.col(), other);
    f.type('Y');
    QCOMPARE(f.step(), 3);
    QCOMPARE(grid.col(), other);
    QCOMPARE(f.focus(), &grid);
    for (const char c : {'a', 'x', '5'})
        f.type(c);
    QCOMPARE(grid.col(), other);
    QCOMPARE(grid.cell(other, 1).isEmpty() || grid.cell(other, 1) == QLatin1String("Y") ||
                 grid.cell(other, 1) == QLatin1String("N"),
             true);
    // No editor opens, whatever is typed or clicked.
    QTest::mouseDClick(f.window(), Qt::LeftButton, {}, f.cellCentre(other, 1));
    QCOMPARE(f.focus(), &grid);
}

void TestWindowGrid::gridMouseSelection() {
    WindowFixture f;
    StringGrid &grid = *f.mainWindow().answerGrid();
    QTest::mousePress(f.window(), Qt::LeftButton, {}, f.cellCentre(2, 1));
    QTest::mouseMove(f.window(), f.cellCentre(4, 1));
    QTest::mouseMove(f.window(), f.cellCentre(5, 1));
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, f.cellCentre(5, 1));
    for (int col = 1; col <= kLevelCount; ++col)
        QCOMPARE(grid.isCellSelected(col, 1), col >= 2 && col <= 5);

    // Title cells take no clicks: selection and current cell stay.
    const int current = grid.col();
    for (const QPoint title : {f.cellCentre(7, 0), f.cellCentre(0, 1), f.cellCentre(0, 0)}) {
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, title);
        QCOMPARE(grid.col(), current);
        QCOMPARE(grid.row(), 1);
        QVERIFY(grid.isCellSelected(2, 1) && grid.isCellSelected(5, 1));
        QVERIFY(!grid.isCellSelected(7, 1));
    }
    // Beside the cells, near the grid's bottom right: the selection stays too.
    const QPoint beside = grid.contentsRect().bottomRight() - QPoint(4, 3);
    QVERIFY(!grid.cellRect(kLevelCount, 1).contains(beside));
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.at(&grid, beside));
    QVERIFY(grid.isCellSelected(2, 1) && grid.isCellSelected(5, 1));
}

// The current cell shows highlighted while a button has the focus, and with
// a focus rectangle instead while the grid has it.
void TestWindowGrid::gridHighlightAndFocusRectangle() {
    WindowFixture f;
    StringGrid &grid = *f.mainWindow().answerGrid();
    const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor base = grid.palette().color(QPalette::Active, QPalette::Base);
    auto pixel = [&](int col, QPoint offset) {
        const QRect cell = grid.cellRect(col, 1);
        return QColor(grid.grab(cell).toImage().pixel(offset));
    };
    QCOMPARE(pixel(1, QPoint(30, 3)), highlight);
    QCOMPARE(pixel(2, QPoint(30, 3)), base);

    f.key(Qt::Key_Tab); // from the start button to the grid
    QCOMPARE(f.focus(), &grid);
    QCOMPARE(pixel(1, QPoint(30, 3)), base);
    const QImage focused = grid.grab(grid.cellRect(1, 1)).toImage();
    bool frameDrawn = false;
    for (int x = 0; x < focused.width(); ++x)
        frameDrawn |= QColor(focused.pixel(x, 0)) != base;
    QVERIFY(frameDrawn);
}

void TestWindowGrid::gridGeometry() {
    WindowFixture f;
    StringGrid &grid = *f.mainWindow().answerGrid();
    // Inside the sunken edge on every side.
    QCOMPARE(grid.frameWidth(), layout::gridEdge);
    QCOMPARE(grid.contentsRect(), QRect(QPoint(0, 0), layout::answerGrid.size())
                                      .adjusted(layout::gridEdge, layout::gridEdge,
                                                -layout::gridEdge, -layout::gridEdge));
    QVERIFY(!grid.horizontalScrollBar()->isVisible());
    QVERIFY(!grid.verticalScrollBar()->isVisible());
    // Every column as wide as the others but the one titled "20", which is narrower.
    const int width = grid.cellRect(1, 1).width();
    for (int col = 0; col < layout::gridColumns; ++col) {
        if (grid.cell(col, 0) == QLatin1String("20"))
            QVERIFY(grid.cellRect(col, 1).width() < width);
        else
            QCOMPARE(grid.cellRect(col, 1).width(), width);
        QCOMPARE(grid.cellRect(col, 1).width(), layout::gridColumnWidth(col));
        if (col > 0)
            QCOMPARE(grid.columnWidth(col - 1), layout::gridColumnWidth(col) + layout::gridLine);
    }
    QCOMPARE(grid.verticalHeader()->width(), layout::gridColumnWidth(0) + layout::gridLine);
    QCOMPARE(grid.horizontalHeader()->height(), layout::gridRowHeight + layout::gridLine);
    QCOMPARE(grid.rowHeight(0), layout::gridRowHeight + layout::gridLine);
    // Qt draws each answer cell where the layout says it is, so a click aimed
    // from the layout lands in its cell.
    for (int col = 1; col <= kLevelCount; ++col) {
        const QRect drawn =
            grid.visualItemRect(grid.item(0, col - 1)).translated(grid.viewport()->pos());
        QCOMPARE(drawn, grid.cellRect(col, 1));
    }
    // The last column ends inside the grid, with the grid's background beyond.
    int cellsWidth = 0;
    for (int col = 0; col < layout::gridColumns; ++col)
        cellsWidth += layout::gridColumnWidth(col) + layout::gridLine;
    QCOMPARE(grid.cellRect(kLevelCount, 1).right() + 1 + layout::gridLine - grid.frameWidth(),
             cellsWidth);
    QVERIFY(cellsWidth < grid.contentsRect().width());
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

QTEST_MAIN(TestWindowGrid)
#include "tst_window_grid.moc"
