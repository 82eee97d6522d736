#pragma once

#include "stimuli/levels.h"

#include <QRect>
#include <QSize>

#include <array>

// Where every control of the window lies, in client-area pixels at the design
// density of 96 pixels per inch: the one home of the window's geometry. The
// window places its controls from here, the answer grid sizes its cells from
// here, and the tests and the soak's model aim their clicks from here (the
// shell tests through ombrevast_layout, which prints these as assignments).
namespace ombrevast::ui::layout {

// The window's client area as it opens.
inline constexpr QSize clientSize(1264, 1009);

// The stimulus view (ImageV): exactly one picture, unscaled.
inline constexpr QRect stimulusView(211, 51, stimuli::kPictureSize, stimuli::kPictureSize);

// The fourteen hidden picture holders sit in two columns of eight 105-pixel
// squares, 111 pixels apart: slot 0 is the reference picture's, then the
// levels from the strongest share of the picture down.
inline constexpr int holderSlots = stimuli::kLevelCount + 1;
constexpr QRect pictureHolder(int slot) {
    return {8 + 111 * (slot / 8), 8 + 111 * (slot % 8), 105, 105};
}

// The labels, at their designed rectangles; each is then sized to its text
// and keeps its top-left corner.
inline constexpr std::array<QRect, stimuli::kLevelCount> orderLabels{
    QRect(368, 951, 31, 13), QRect(405, 950, 31, 13), QRect(445, 950, 31, 13),
    QRect(482, 950, 31, 13), QRect(519, 950, 31, 13), QRect(556, 950, 31, 13),
    QRect(593, 950, 31, 13), QRect(630, 950, 31, 13), QRect(667, 950, 31, 13),
    QRect(704, 950, 37, 13), QRect(747, 950, 37, 13), QRect(790, 950, 37, 13),
    QRect(833, 950, 37, 13)};
inline constexpr QRect stepLabel(211, 914, 6, 13);
inline constexpr QRect yesInstruction(8, 8, 318, 13);
inline constexpr QRect noInstruction(8, 27, 330, 13);
inline constexpr QRect saveNotice(570, 992, 91, 13);

// The buttons. The next-run button covers the start button completely.
inline constexpr QRect closeButton(1168, 951, 75, 35);
inline constexpr QSize closeGlyph(18, 18);
inline constexpr QRect startButton(38, 945, 91, 41);
inline constexpr QRect resetButton(38, 896, 91, 25);
inline constexpr QRect nextRunButton(38, 942, 91, 44);

// The answer grid and its cells: 14 columns by 2 rows, the title row and
// column first, inside a sunken edge, every cell followed by a grid line.
inline constexpr QRect answerGrid(328, 935, 597, 51);
inline constexpr int gridColumns = stimuli::kLevelCount + 1;
inline constexpr int gridRows = 2;
inline constexpr int gridEdge = 2;
inline constexpr int gridLine = 1;
inline constexpr int gridRowHeight = 20;
// The column titled "20" (column 5) is narrower than the others.
constexpr int gridColumnWidth(int col) {
    return col == 5 ? 34 : 40;
}
// Where a cell is drawn, in the grid's own pixels, without its grid line.
constexpr QRect gridCell(int col, int row) {
    int left = gridEdge;
    for (int c = 0; c < col; ++c)
        left += gridColumnWidth(c) + gridLine;
    return {left, gridEdge + row * (gridRowHeight + gridLine), gridColumnWidth(col), gridRowHeight};
}

// Below and right of this the client area scrolls: the close button's right
// edge and the save notice's bottom edge.
inline constexpr QSize scrollExtent(closeButton.x() + closeButton.width(),
                                    saveNotice.y() + saveNotice.height());

} // namespace ombrevast::ui::layout
