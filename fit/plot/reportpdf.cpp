/*
 * Renders a group table as an A4 landscape PDF into a byte array: summary pages first, then one
 * page for each group. Each summary page takes a Rows slice of the fits, and both paintThresholds
 * and paintTable draw that same slice, so a group's mark and its table row share a page. Layout is
 * in device pixels at kResolution per inch, while fonts are given in points. Row heights and fonts
 * are sized for a full page of rows (perPage), so a short last page matches the others. Group
 * pages draw the fit plot with a parameter table beside it, then wrapped notes.
 */
#include "fit/plot/reportpdf.h"

#include "fit/plot/fitplot.h"

#include "fit/fitreport.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace ombrevast::fit {

namespace {

// Device pixels per inch of the pages: fine enough for the plots' lines.
constexpr int kResolution = 300;
// Page margin in device pixels, the same on every side: 0.45 inch × 300 = 135 pixels.
constexpr double kMargin = 0.45 * kResolution;

QString text(const std::string &s) {
    return QString::fromStdString(s);
}

// Uses 'g' format with `digits` significant digits, so 0.123456 becomes "0.1235" at the default 4.
QString number(double value, int digits = 4) {
    return QString::number(value, 'g', digits);
}

// Formats as "low to high", so {1.5, 2.25} becomes "1.5 to 2.25".
QString interval(const std::pair<double, double> &range, int digits = 4) {
    return QStringLiteral("%1 to %2")
        .arg(number(range.first, digits), number(range.second, digits));
}

// Default family at a fractional point size; device resolution turns points into pixels when
// measured or drawn.
QFont font(double points, bool bold = false) {
    QFont f;
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Columns of a table: header, share of the width, right-aligned or not.
struct Column {
    QString header;
    // Fraction of the table's width; each cell is drawn 1 % of the table width narrower than its
    // share, leaving a gap before the next column.
    double share;
    bool right;
};

// Draws a table's rows in `area` with a rule under the header; the font
// shrinks (to no less than 5 points) until every row fits. Returns the
// height used.
double paintTable(QPainter &painter, const QRectF &area, const std::vector<Column> &columns,
                  const std::vector<QStringList> &rows, double points) {
    // Tries sizes in half-point steps down from `points`, with a line pitch of 1.35 font heights,
    // and keeps the first size at which the header plus every row fits. For example, 15 rows need
    // 16 lines, so the pitch must be at most area.height() / 16.
    double size = points;
    double line = 0;
    for (; size > 5; size -= 0.5) {
        line = QFontMetricsF(font(size), painter.device()).height() * 1.35;
        if (line * static_cast<double>(rows.size() + 1) <= area.height())
            break;
    }
    // Lays cells out left to right, each vertically centred in one line of height; a row with
    // fewer strings than columns leaves the trailing cells blank.
    const auto paintRow = [&](const QStringList &cells, double y, bool bold) {
        painter.setFont(font(size, bold));
        double x = area.left();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double width = columns[c].share * area.width();
            const QRectF cell(x, y, width - 0.01 * area.width(), line);
            painter.drawText(cell,
                             (columns[c].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             c < static_cast<std::size_t>(cells.size()) ? cells[c] : QString());
            x += width;
        }
    };
    painter.setPen(Qt::black);
    QStringList headers;
    for (const Column &column : columns)
        headers << column.header;
    paintRow(headers, area.top(), true);
    // A 2-pixel rule along the bottom of the header line; the pen is reset afterwards so the body
    // text is drawn with the default width.
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(area.left(), area.top() + line),
                     QPointF(area.right(), area.top() + line));
    painter.setPen(Qt::black);
    for (std::size_t r = 0; r < rows.size(); ++r)
        paintRow(rows[r], area.top() + line * static_cast<double>(r + 1), false);
    // Header plus rows at the chosen pitch; callers add this to their y to place what comes below.
    return line * static_cast<double>(rows.size() + 1);
}

// Wrapped paragraphs from `top` down, in `width`; returns the y below them.
double paintParagraphs(QPainter &painter, double left, double top, double width, double bottom,
                       const QStringList &paragraphs, double points) {
    // Each paragraph is measured wrapped to `width` before drawing. One that would pass `bottom`
    // is replaced by an ellipsis, and it and every later paragraph are dropped. Paragraphs are
    // separated by 0.3 of a line.
    painter.setFont(font(points));
    const QFontMetricsF metrics(painter.font(), painter.device());
    double y = top;
    for (const QString &paragraph : paragraphs) {
        const QRectF bounds =
            metrics.boundingRect(QRectF(left, y, width, bottom - y), Qt::TextWordWrap, paragraph);
        if (y + bounds.height() > bottom) {
            painter.drawText(QPointF(left, y + metrics.ascent()), QStringLiteral("\u2026"));
            return bottom;
        }
        painter.drawText(QRectF(left, y, width, bounds.height()), Qt::TextWordWrap, paragraph);
        y += bounds.height() + 0.3 * metrics.height();
    }
    return y;
}

// The heading follows how the fits were grouped; a GroupBy value outside these three cases gives
// an empty title.
QString title(const GroupTable &table) {
    switch (table.by) {
    case GroupBy::None:
        return QStringLiteral("Threshold of the answers pooled");
    case GroupBy::Participant:
        return QStringLiteral("Thresholds by participant");
    case GroupBy::ParticipantSession:
        return QStringLiteral("Thresholds by participant and session");
    }
    return {};
}

// Totals trials, runs and cut-short runs over every fit, fitted or not, and picks singular words
// for counts of 1. This gives, after the sigmoid's title, for example "2 fits, 2 groups, 120
// trials from 4 runs (1 cut short)".
QString summary(const GroupTable &table) {
    int trials = 0;
    int runs = 0;
    int cutShort = 0;
    for (const GroupFit &fit : table.fits) {
        trials += fit.group.trials();
        runs += fit.group.runs;
        cutShort += static_cast<int>(fit.group.cutShort.size());
    }
    QString s =
        QStringLiteral("%1 fits, %2 %3, %4 %5 from %6 %7")
            .arg(text(sigmoidTitle(table.sigmoid)))
            .arg(table.fits.size())
            .arg(table.fits.size() == 1 ? QStringLiteral("group") : QStringLiteral("groups"))
            .arg(trials)
            .arg(trials == 1 ? QStringLiteral("trial") : QStringLiteral("trials"))
            .arg(runs)
            .arg(runs == 1 ? QStringLiteral("run") : QStringLiteral("runs"));
    if (cutShort > 0)
        s += QStringLiteral(" (%1 cut short)").arg(cutShort);
    return s;
}

// The levels every fit was tested at, from the lowest to the highest.
std::pair<double, double> testedRange(const GroupTable &table) {
    // Unfitted groups are skipped. Each fit's first and last count are taken as its lowest and
    // highest level. With no fitted group the result is {0, 1}; with a single level, say 3, it
    // widens to {2, 4}, so the axis never has zero span.
    double lo = INFINITY;
    double hi = -INFINITY;
    for (const GroupFit &fit : table.fits) {
        if (!fit.result)
            continue;
        lo = std::min(lo, fit.result->counts.front().level);
        hi = std::max(hi, fit.result->counts.back().level);
    }
    if (!(lo < hi)) {
        lo = std::isfinite(lo) ? lo - 1 : 0;
        hi = std::isfinite(hi) ? hi + 1 : 1;
    }
    return {lo, hi};
}

// The groups of one summary page: from `first`, `count` of them, laid out
// as for `perPage` so that every page's rows are alike.
struct Rows {
    std::size_t first = 0;
    std::size_t count = 0;
    // Divides the plot height into rows even when `count` is smaller, so the last page's spacing
    // matches full pages.
    std::size_t perPage = 1;
};

// Groups on a summary page: the thresholds' rows and the table's stay
// readable (the table's font at 7 points or more).
constexpr std::size_t kGroupsPerPage = 15;

// The axis of levels the thresholds are drawn on.
struct LevelAxis {
    QRectF plot;
    double min = 0;
    double max = 1;
    // Linear map from level to device x. With min 0, max 10 and a plot 1000 pixels wide, level 2.5
    // lands 250 pixels right of the plot's left edge.
    double x(double level) const {
        return plot.left() + (level - min) / (max - min) * plot.width();
    }
};

// The tested range shaded, the axis with its ticks, and its title.
void paintLevelAxis(QPainter &painter, const LevelAxis &axis, double lo, double hi,
                    const QRectF &area) {
    // Shades only the tested span [lo, hi] in light grey, while ticks run over the whole axis
    // span. The 1e-9 slack keeps the tick at max from being lost to rounding, and the title sits
    // on the area's bottom edge, below the tick labels.
    const QRectF &plot = axis.plot;
    painter.fillRect(QRectF(QPointF(axis.x(lo), plot.top()), QPointF(axis.x(hi), plot.bottom())),
                     QColor(236, 236, 236));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.setFont(font(8));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double step = tickStep(axis.max - axis.min, 8);
    for (double t = std::ceil(axis.min / step) * step; t <= axis.max + 1e-9; t += step) {
        painter.drawLine(QPointF(axis.x(t), plot.bottom()), QPointF(axis.x(t), plot.bottom() + 15));
        // Repeated adding of `step` can leave a tiny nonzero value where 0 belongs; it is printed
        // as 0.
        const QString label = QString::number(std::abs(t) < 1e-12 ? 0.0 : t);
        painter.drawText(QPointF(axis.x(t) - metrics.horizontalAdvance(label) / 2,
                                 plot.bottom() + 20 + metrics.ascent()),
                         label);
    }
    const QString axisTitle = QStringLiteral(
        "threshold: level (percent of the photograph); shaded: the levels tested; bar: 95 % "
        "interval, an arrow where it goes on past the axis");
    painter.drawText(QPointF(plot.left(), area.bottom()), axisTitle);
}

void paintThresholdMarks(QPainter &painter, const GroupTable &table, const LevelAxis &axis,
                         const Rows &rows, double rowHeight) {
    // Mark size follows the row height, with 40 pixels giving 1: a row of 80 pixels gives 2, and
    // the result is clamped to 0.6–3.
    const double scale = std::clamp(rowHeight / 40, 0.6, 3.0);
    const double axisMin = axis.min;
    const double axisMax = axis.max;
    // Clipped to the plot, plus 2 pixels each side, so bars and marks stop at the axis ends
    // without cutting the arrowheads' edge.
    painter.setClipRect(axis.plot.adjusted(-2, 0, 2, 0));
    for (std::size_t i = 0; i < rows.count; ++i) {
        const GroupFit &fit = table.fits[rows.first + i];
        // Each mark sits at the middle of its row, matching the vertically centred label drawn
        // later.
        const double y = axis.plot.top() + (static_cast<double>(i) + 0.5) * rowHeight;
        if (!fit.result)
            continue;
        const ParameterEstimate &t = fit.result->parameters[Threshold];
        const double low = std::clamp(t.ci95().first, axisMin, axisMax);
        const double high = std::clamp(t.ci95().second, axisMin, axisMax);
        // The negated comparisons also set the flag when a bound is NaN, so the arrow is drawn in
        // that case too.
        const bool pastLeft = !(t.ci95().first >= axisMin);
        const bool pastRight = !(t.ci95().second <= axisMax);
        paintIntervalBar(painter, QPointF(axis.x(low), y), QPointF(axis.x(high), y), pastLeft,
                         pastRight, plotcolours::threshold, scale);
        // The estimate is limited to one axis span beyond either end before mapping; the mark also
        // receives the axis ends, the overflow flags and its value to 3 significant digits.
        paintEstimateMark(painter,
                          {axis.x(std::clamp(t.estimate, axisMin - (axisMax - axisMin),
                                             axisMax + (axisMax - axisMin))),
                           axis.x(axisMin), axis.x(axisMax), y, pastLeft, pastRight,
                           number(t.estimate, 3)},
                          plotcolours::threshold, scale);
    }
    // Clipping is turned off so the labels, which lie left of the plot, are not cut.
    painter.setClipping(false);
}

// Every group's threshold on one axis of levels, a row each: the tested
// range shaded, the 95 % interval as a bar (an arrow where it leaves the
// axis) and the estimate as a dot.
void paintThresholds(QPainter &painter, const GroupTable &table, const QRectF &area,
                     const Rows &rows) {
    const auto [lo, hi] = testedRange(table);
    // The axis runs 12 % of the tested span beyond each end: tested 20 to 70 gives 14 to 76. The
    // left 20 % of the width holds the labels, and the bottom 12 % of the height holds the ticks
    // and the title.
    const double margin = 0.12 * (hi - lo);
    const double labelWidth = 0.2 * area.width();
    const LevelAxis axis{QRectF(area.left() + labelWidth, area.top(), area.width() - labelWidth,
                                area.height() - 0.12 * area.height()),
                         lo - margin, hi + margin};
    const double rowHeight = axis.plot.height() / static_cast<double>(rows.perPage);

    paintLevelAxis(painter, axis, lo, hi, area);
    paintThresholdMarks(painter, table, axis, rows, rowHeight);

    painter.setPen(Qt::black);
    // Row height is converted to points (pixels / 300 × 72) and scaled by 0.55, then clamped to
    // 5–10. A 100-pixel row gives 13.2, so 10 is used.
    painter.setFont(font(std::clamp(rowHeight / kResolution * 72 * 0.55, 5.0, 10.0)));
    for (std::size_t i = 0; i < rows.count; ++i) {
        const GroupFit &fit = table.fits[rows.first + i];
        // The label rectangle starts at the row top and spans one row height, so its vertical
        // centre matches the mark's y.
        const double y = axis.plot.top() + static_cast<double>(i) * rowHeight;
        QString label = text(fit.group.label());
        if (!fit.result)
            label += QStringLiteral(" (not fitted)");
        painter.drawText(QRectF(area.left(), y, labelWidth - 20, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
}

// The summary table's rows for the page's groups.
std::vector<QStringList> summaryCells(const GroupTable &table, const Rows &rows) {
    // One row per group in the slice, with nine cells matching the summary columns; an unfitted
    // group gets "not fitted" and three blanks, but still shows its counts.
    std::vector<QStringList> cells;
    for (std::size_t i = rows.first; i < rows.first + rows.count; ++i) {
        const GroupFit &fit = table.fits[i];
        const FitGroup &g = fit.group;
        QStringList row{text(g.label())};
        if (fit.result) {
            const ParameterEstimate &t = fit.result->parameters[Threshold];
            const ParameterEstimate &w = fit.result->parameters[Width];
            row << number(t.estimate) << interval(t.ci95()) << number(w.estimate)
                << interval(w.ci95());
        } else {
            row << QStringLiteral("not fitted") << QString() << QString() << QString();
        }
        row << QString::number(g.trials()) << QString::number(g.runs)
            << QString::number(g.cutShort.size()) << QString::number(groupWarnings(fit).size());
        cells.push_back(row);
    }
    return cells;
}

// A summary page: the title, what was fitted, then the thresholds and the
// table of the page's groups, each group's row on the same page in both.
void paintSummaryPage(QPainter &painter, const GroupTable &table, const QRectF &page,
                      const Rows &rows) {
    painter.setPen(Qt::black);
    painter.setFont(font(18, true));
    const QFontMetricsF titleMetrics(painter.font(), painter.device());
    painter.drawText(QPointF(page.left(), page.top() + titleMetrics.ascent()), title(table));
    painter.setFont(font(10));
    const QFontMetricsF metrics(painter.font(), painter.device());
    double y = page.top() + titleMetrics.height() * 1.2;
    QString line = summary(table);
    // The page range is added only when the groups are split, and it is 1-based: with 20 groups
    // and 15 per page, the second page reads "groups 16 to 20".
    if (rows.count < table.fits.size())
        line += QStringLiteral("; on this page groups %1 to %2")
                    .arg(rows.first + 1)
                    .arg(rows.first + rows.count);
    painter.drawText(QPointF(page.left(), y + metrics.ascent()), line);
    y += metrics.height() * 1.8;

    // The threshold plot takes 42 % of the page height; the table gets what remains after it and
    // any notes.
    const double plotHeight = 0.42 * page.height();
    paintThresholds(painter, table, QRectF(page.left(), y, page.width(), plotHeight), rows);
    y += plotHeight + metrics.height();

    const std::vector<Column> columns{
        {QStringLiteral("group"), 0.2, false},         {QStringLiteral("threshold"), 0.08, true},
        {QStringLiteral("95 % interval"), 0.15, true}, {QStringLiteral("width"), 0.07, true},
        {QStringLiteral("95 % interval"), 0.15, true}, {QStringLiteral("trials"), 0.07, true},
        {QStringLiteral("runs"), 0.06, true},          {QStringLiteral("cut short"), 0.08, true},
        {QStringLiteral("warnings"), 0.08, true},
    };
    const std::vector<QStringList> cells = summaryCells(table, rows);
    // The input's warnings under the first page's table.
    const bool notes = rows.first == 0 && !table.inputWarnings.empty();
    const double notesHeight = notes ? 0.1 * page.height() : 0;
    const double tableHeight = page.bottom() - y - notesHeight;
    // Room for a full page of rows, so every page's font is the same.
    const double rowRoom =
        tableHeight * static_cast<double>(rows.count + 1) / static_cast<double>(rows.perPage + 1);
    y += paintTable(painter, QRectF(page.left(), y, page.width(), rowRoom), columns, cells, 10);
    if (notes) {
        QStringList notes;
        for (const Message &warning : table.inputWarnings)
            notes << QStringLiteral("warning: ") + text(warning.english());
        paintParagraphs(painter, page.left(), y + metrics.height() * 0.5, page.width(),
                        page.bottom(), notes, 7);
    }
}

// A fitted group's curve, with its parameters and facts beside it, from
// `y` down; returns the height it took.
double paintFittedGroup(QPainter &painter, const GroupFit &fit, const QRectF &page, double y) {
    // The plot is 56 % of the page width at a 3:2 aspect ratio. It is drawn with the origin moved
    // to (left, y) and then restored. The numbers column starts after a 3 % gap and is as tall as
    // the plot.
    const FitGroup &g = fit.group;
    const double plotWidth = 0.56 * page.width();
    const QSizeF plotSize(plotWidth, plotWidth * 2 / 3);
    painter.save();
    painter.translate(page.left(), y);
    paintFitPlot(painter, *fit.result, plotSize);
    painter.restore();

    const FitResult &r = *fit.result;
    const QRectF numbers(page.left() + plotWidth + 0.03 * page.width(), y,
                         page.width() - plotWidth - 0.03 * page.width(), plotSize.height());
    const std::vector<Column> columns{{QStringLiteral("parameter"), 0.2, false},
                                      {QStringLiteral("estimate"), 0.18, true},
                                      {QStringLiteral("68 % interval"), 0.31, true},
                                      {QStringLiteral("95 % interval"), 0.31, true}};
    std::vector<QStringList> rows;
    // One row for each parameter: intervals[0] fills the "68 % interval" column and ci95() the "95
    // % interval" column, each at 3 significant digits.
    for (int d = 0; d < kParameterCount; ++d) {
        const ParameterEstimate &p = r.parameters[d];
        rows.push_back({text(parameterName(d)), number(p.estimate, 3), interval(p.intervals[0], 3),
                        interval(p.ci95(), 3)});
    }
    // The parameter table may use only the top half of the numbers column; the facts go 40 pixels
    // below it, bounded by the plot's bottom.
    double below = numbers.top() + paintTable(painter,
                                              QRectF(numbers.topLeft(),
                                                     QSizeF(numbers.width(), numbers.height() / 2)),
                                              columns, rows, 9);
    // The p-value is added only when simulations were run, for example "deviance 12.34, p = 0.210
    // (1000 simulated data sets)".
    QStringList facts{QStringLiteral("deviance %1%2")
                          .arg(QString::number(r.deviance, 'f', 2),
                               r.simulations > 0
                                   ? QStringLiteral(", p = %1 (%2 simulated data sets)")
                                         .arg(QString::number(r.devianceP, 'f', 3))
                                         .arg(r.simulations)
                                   : QString()),
                      QStringLiteral("%1 %2 at %3 levels, from %4 %5")
                          .arg(g.trials())
                          .arg(g.trials() == 1 ? QStringLiteral("trial") : QStringLiteral("trials"))
                          .arg(r.counts.size())
                          .arg(g.runs)
                          .arg(g.runs == 1 ? QStringLiteral("run") : QStringLiteral("runs")),
                      QStringLiteral("curve: %1").arg(text(sigmoidTitle(r.sigmoid)))};
    below = paintParagraphs(painter, numbers.left(), below + 40, numbers.width(), numbers.bottom(),
                            facts, 9);
    // Only the plot's height is returned, and the caller moves y by it.
    return plotSize.height();
}

// The heading is the group label in 16-point bold. A fitted group gets the plot block; an unfitted
// one gets its failure and counts as text. Cut-short runs, indented, and then the fit's warnings
// follow as 9-point paragraphs down to the page bottom.
void paintGroupPage(QPainter &painter, const GroupFit &fit, const QRectF &page) {
    const FitGroup &g = fit.group;
    painter.setPen(Qt::black);
    painter.setFont(font(16, true));
    const QFontMetricsF headingMetrics(painter.font(), painter.device());
    painter.drawText(QPointF(page.left(), page.top() + headingMetrics.ascent()), text(g.label()));
    double y = page.top() + headingMetrics.height() * 1.4;

    QStringList notes;
    if (fit.result) {
        y += paintFittedGroup(painter, fit, page, y) + headingMetrics.height() * 0.5;
    } else {
        notes << QStringLiteral("Not fitted: ") + text(fit.failure.english());
        notes << QStringLiteral("%1 %2 from %3 %4")
                     .arg(g.trials())
                     .arg(g.trials() == 1 ? QStringLiteral("trial") : QStringLiteral("trials"))
                     .arg(g.runs)
                     .arg(g.runs == 1 ? QStringLiteral("run") : QStringLiteral("runs"));
    }

    if (!g.cutShort.empty()) {
        notes << QStringLiteral("Runs cut short (fewer than %1 positions recorded):")
                     .arg(kPositionsPerRun);
        for (const RunInfo &run : g.cutShort)
            notes << QStringLiteral("    ") + text(describeCutShort(run));
    }
    if (fit.result) {
        for (const Message &warning : fit.result->warnings)
            notes << QStringLiteral("Warning: ") + text(warning.english());
    }
    paintParagraphs(painter, page.left(), y, page.width(), page.bottom(), notes, 9);
}

} // namespace

// The inner block destroys the painter, then the writer, before `bytes` is returned, which
// finishes the PDF output into the buffer.
QByteArray reportPdf(const GroupTable &table) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(title(table));
        writer.setCreator(QStringLiteral("ombrevast-lab fit"));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF page = QRectF(0, 0, writer.width(), writer.height())
                                .adjusted(kMargin, kMargin, -kMargin, -kMargin);
        // The summary pages, as many as the groups need, then a page a group.
        const std::size_t perPage = std::clamp<std::size_t>(table.fits.size(), 1, kGroupsPerPage);
        // Runs at least once, so an empty table still gets a summary page. 31 fits give pages
        // starting at 0, 15 and 30, with 15, 15 and 1 groups.
        for (std::size_t first = 0; first == 0 || first < table.fits.size(); first += perPage) {
            if (first > 0)
                writer.newPage();
            paintSummaryPage(painter, table, page,
                             {first, std::min(perPage, table.fits.size() - first), perPage});
        }
        // Every group, fitted or not, gets its own page after the summaries.
        for (const GroupFit &fit : table.fits) {
            writer.newPage();
            paintGroupPage(painter, fit, page);
        }
    }
    return bytes;
}

} // namespace ombrevast::fit
