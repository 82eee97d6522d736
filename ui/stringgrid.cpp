#include "ui/stringgrid.h"

#include "ui/windowlayout.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace ombrevast::ui {

namespace {

constexpr int textIndent = 6;

// A header section holds a cell and the grid line after it.
int sectionSize(int col) {
    return layout::gridColumnWidth(col) + layout::gridLine;
}

void drawCellText(QPainter *painter, const QRect &cell, const QString &text) {
    painter->drawText(cell.adjusted(textIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Title cells in the face colour with a grid line right and below, text where
// the answer cells have theirs.
class TitleHeader final : public QHeaderView {
public:
    TitleHeader(Qt::Orientation orientation, QTableWidget *grid)
        : QHeaderView(orientation, grid)
        , m_grid(grid) {
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(0);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override {
        const QPalette &palette = m_grid->palette();
        painter->save();
        const QRect cell = rect.adjusted(0, 0, -layout::gridLine, -layout::gridLine);
        painter->fillRect(cell, palette.color(QPalette::Button));
        painter->setPen(palette.color(QPalette::Light));
        painter->drawLine(cell.topLeft(), cell.topRight());
        painter->drawLine(cell.topLeft(), cell.bottomLeft());
        painter->setPen(palette.color(QPalette::Dark));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(palette.color(QPalette::ButtonText));
        const QString text =
            model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        drawCellText(painter, cell, text);
        painter->restore();
    }

private:
    QTableWidget *m_grid;
};

// Selected cells highlighted, except the current cell while the grid has the
// focus, which gets a focus rectangle instead. The highlight is the same
// whether or not the grid is focused, so the cell under "00" shows from start.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const bool focusCell = view && view->hasFocus() && view->currentIndex() == index;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette &palette = option.palette;
        painter->save();
        if (selected && !focusCell) {
            painter->fillRect(option.rect, palette.color(QPalette::Active, QPalette::Highlight));
            painter->setPen(palette.color(QPalette::Active, QPalette::HighlightedText));
        } else {
            painter->fillRect(option.rect, palette.color(QPalette::Active, QPalette::Base));
            painter->setPen(palette.color(QPalette::Active, QPalette::Text));
        }
        drawCellText(painter, option.rect, index.data(Qt::DisplayRole).toString());
        if (focusCell) {
            QPen dotted(palette.color(QPalette::Active, QPalette::Text));
            dotted.setStyle(Qt::DotLine);
            painter->setPen(dotted);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};

} // namespace

StringGrid::StringGrid(QWidget *parent)
    : QTableWidget(layout::gridRows - 1, layout::gridColumns - 1, parent) {
    setHorizontalHeader(new TitleHeader(Qt::Horizontal, this));
    setVerticalHeader(new TitleHeader(Qt::Vertical, this));
    setItemDelegate(new CellDelegate(this));

    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(layout::gridEdge);
    setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoScroll(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid like any other control.
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setDragEnabled(false);
    setShowGrid(true);

    horizontalHeader()->setFixedHeight(layout::gridRowHeight + layout::gridLine);
    verticalHeader()->setFixedWidth(sectionSize(0));
    verticalHeader()->resizeSection(0, layout::gridRowHeight + layout::gridLine);
    for (int col = 1; col < layout::gridColumns; ++col)
        horizontalHeader()->resizeSection(col - 1, sectionSize(col));

    // The headers' empty area beyond the cells is grid background, as in the body.
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        QPalette palette = header->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        palette.setColor(QPalette::Button, palette.color(QPalette::Base));
        header->setPalette(palette);
    }

    for (int col = 1; col < layout::gridColumns; ++col) {
        auto *title = new QTableWidgetItem;
        setHorizontalHeaderItem(col - 1, title);
        auto *answer = new QTableWidgetItem;
        answer->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(0, col - 1, answer);
    }
    setVerticalHeaderItem(0, new QTableWidgetItem);
    setCurrentCell(0, 0, QItemSelectionModel::ClearAndSelect);
}

void StringGrid::setCell(int col, int row, const QString &text) {
    if (col < 0 || col >= layout::gridColumns || row < 0 || row >= layout::gridRows)
        return;
    if (col == 0 && row == 0)
        m_corner = text;
    else if (row == 0)
        horizontalHeaderItem(col - 1)->setText(text);
    else if (col == 0)
        verticalHeaderItem(0)->setText(text);
    else
        item(0, col - 1)->setText(text);
}

QString StringGrid::cell(int col, int row) const {
    if (col < 0 || col >= layout::gridColumns || row < 0 || row >= layout::gridRows)
        return {};
    if (col == 0 && row == 0)
        return m_corner;
    if (row == 0)
        return horizontalHeaderItem(col - 1)->text();
    if (col == 0)
        return verticalHeaderItem(0)->text();
    return item(0, col - 1)->text();
}

int StringGrid::col() const {
    return currentColumn() + 1;
}

int StringGrid::row() const {
    return currentRow() + 1;
}

QRect StringGrid::cellRect(int col, int row) const {
    return layout::gridCell(col, row);
}

bool StringGrid::isCellSelected(int col, int row) const {
    if (col < 1 || col >= layout::gridColumns || row != 1)
        return false;
    return item(0, col - 1)->isSelected();
}

void StringGrid::focusInEvent(QFocusEvent *event) {
    QTableWidget::focusInEvent(event);
    viewport()->update();
}

void StringGrid::focusOutEvent(QFocusEvent *event) {
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

// A press beside the cells would clear the selection in a Qt view; here it
// only gives the grid the focus.
void StringGrid::mousePressEvent(QMouseEvent *event) {
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    if (!indexAt(event->position().toPoint()).isValid())
        return;
    QTableWidget::mouseDoubleClickEvent(event);
}

} // namespace ombrevast::ui
