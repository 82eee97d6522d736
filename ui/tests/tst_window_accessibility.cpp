// What assistive technology is told of the window: names, roles, the order
// labels kept hidden, the grid as a table with its headers.
#include "ui/tests/windowfixture.h"

#include <QAccessible>

using namespace ombrevast::ui;
using namespace ombrevast::ui::testing;
using ombrevast::stimuli::kLevelCount;

namespace {

// Qt hands out table header cells without keeping them: the caller frees them.
void releaseAll(const QList<QAccessibleInterface *> &cells) {
    // deleteAccessibleInterface works on an id, so each cell is first registered to obtain one and
    // then deleted through it.
    for (QAccessibleInterface *cell : cells)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cell));
}

} // namespace

class TestWindowAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void accessibleNamesAndRoles();
};

// Checks what assistive technology receives: roles and names of the buttons, the view and the
// labels, the order labels reported invisible with no name, and the grid exposed as a table whose
// headers are the grid's title cells.
void TestWindowAccessibility::accessibleNamesAndRoles() {
    WindowFixture f;
    MainWindow &form = f.mainWindow();
    auto iface = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w); };

    QCOMPARE(iface(form.closeButton())->role(), QAccessible::Button);
    // The accessible name leaves out the ampersand that marks the close button's accelerator.
    QCOMPARE(iface(form.closeButton())->text(QAccessible::Name), QStringLiteral(u"閉じる(C)"));
    QCOMPARE(iface(form.startButton())->text(QAccessible::Name), QStringLiteral(u"試行スタート"));
    QCOMPARE(iface(form.stimulusView())->role(), QAccessible::Graphic);
    QCOMPARE(iface(form.stimulusView())->text(QAccessible::Name), QStringLiteral("Stimulus"));
    QCOMPARE(iface(form.stepLabel())->text(QAccessible::Name), QStringLiteral(u"元の画像"));
    QCOMPARE(iface(form.stepLabel())->text(QAccessible::Description),
             QStringLiteral("Step counter"));
    QCOMPARE(iface(form.yesInstruction())->text(QAccessible::Name), form.yesInstruction()->text());
    for (int p = 1; p <= kLevelCount; ++p) {
        QAccessibleInterface *label = iface(form.orderLabel(p));
        // On screen these labels are visible, though under the grid. To assistive technology they
        // are invisible and nameless, so the order is never read out.
        QVERIFY(label->state().invisible);
        QCOMPARE(label->text(QAccessible::Name), QString());
    }

    QAccessibleInterface *grid = iface(form.answerGrid());
    QCOMPARE(grid->role(), QAccessible::Table);
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    // The title row and title column become headers rather than cells, so table cell (0, col - 1)
    // is grid column col of the answer row.
    QCOMPARE(table->columnCount(), kLevelCount);
    QCOMPARE(table->rowCount(), 1);
    for (int col = 1; col <= kLevelCount; ++col) {
        QAccessibleTableCellInterface *cell = table->cellAt(0, col - 1)->tableCellInterface();
        const QList<QAccessibleInterface *> headers = cell->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.front()->text(QAccessible::Name), form.answerGrid()->cell(col, 0));
        // The headers are freed right after each check, so no pass leaves a header interface
        // behind.
        releaseAll(headers);
    }
    const QList<QAccessibleInterface *> rowHeaders =
        table->cellAt(0, 0)->tableCellInterface()->rowHeaderCells();
    QCOMPARE(rowHeaders.size(), 1);
    QCOMPARE(rowHeaders.front()->text(QAccessible::Name), QStringLiteral(u"反応"));
    releaseAll(rowHeaders);
}

QTEST_MAIN(TestWindowAccessibility)
#include "tst_window_accessibility.moc"
