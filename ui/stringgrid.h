#pragma once

#include <QString>
#include <QTableWidget>

namespace ombrevast::ui {

// The answer grid (object name StringGrid1): 14 columns by 2 rows of text,
// sized as windowlayout.h says. Row 0 and column 0 are the title cells; they
// are the view's headers, so no key or click can make one current or
// selected. The answer cells (columns 1..13 of row 1) are the one row of the
// table body. Addresses are the grid's own: column first, then row.
class StringGrid final : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StringGrid)

public:
    explicit StringGrid(QWidget *parent);

    void setCell(int col, int row, const QString &text);
    QString cell(int col, int row) const;

    // The current cell.
    int col() const;
    int row() const;
    // Where a cell is drawn, in the grid's own coordinates, without its grid line.
    QRect cellRect(int col, int row) const;
    bool isCellSelected(int col, int row) const;

protected:
    // Typed letters must not move the current cell: the grid takes no text.
    void keyboardSearch(const QString &) override {}
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_corner; // cell (0, 0), which nothing draws
};

} // namespace ombrevast::ui
