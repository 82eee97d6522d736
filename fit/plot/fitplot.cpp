#include "fit/plot/fitplot.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace ombrevast::fit {

namespace {

constexpr double kMaxPointRadius = 16;
constexpr double kProportionMin = -0.04;
constexpr double kProportionMax = 1.04;

QString number(double value) {
    return QString::number(value, 'g', 3);
}

QFont font(double pixels, bool bold = false) {
    QFont f;
    f.setPixelSize(static_cast<int>(pixels));
    f.setBold(bold);
    return f;
}

} // namespace

FitPlotLayout::FitPlotLayout(const FitResult &result, QSizeF size) {
    const double lo = result.counts.front().level;
    const double hi = result.counts.back().level;
    const double margin = 0.12 * (hi - lo);
    m_levelMin = lo - margin;
    m_levelMax = hi + margin;
    if (result.sigmoid == SigmoidKind::Weibull)
        m_levelMin = std::max(m_levelMin, lo / 2);
    for (const LevelCount &c : result.counts)
        m_maxTrials = std::max(m_maxTrials, c.n);
    const double scale = size.height() / 800;
    m_area = QRectF(QPointF(110 * scale, 150 * scale),
                    QPointF(size.width() - 40 * scale, size.height() - 100 * scale));
}

QPointF FitPlotLayout::toPixel(double level, double proportion) const {
    const double x =
        m_area.left() + (level - m_levelMin) / (m_levelMax - m_levelMin) * m_area.width();
    const double y = m_area.bottom() - (proportion - kProportionMin) /
                                           (kProportionMax - kProportionMin) * m_area.height();
    return {x, y};
}

double FitPlotLayout::pointRadius(int n) const {
    return kMaxPointRadius * std::sqrt(static_cast<double>(n) / m_maxTrials);
}

namespace {

// What every part of the drawing needs: the fit, where things go, and the
// scale of the picture against the 800 pixels high it is designed for.
struct Plot {
    const FitResult &result;
    FitPlotLayout layout;
    QSizeF size;
    double scale = 1;

    double guess() const { return result.map[Guess]; }
    double top() const { return 1 - result.map[Lapse]; }
};

// The pens and fill of each thing drawn, shared with its sample in the legend.
QPen dataPen(double scale) {
    return QPen(plotcolours::points.darker(130), 1.5 * scale);
}

QColor dataFill() {
    QColor fill = plotcolours::points;
    fill.setAlpha(200);
    return fill;
}

QPen curvePen(double scale) {
    return QPen(plotcolours::curve, 3 * scale);
}

QPen thresholdPen(double scale) {
    return QPen(plotcolours::threshold, 4 * scale, Qt::SolidLine, Qt::FlatCap);
}

QPen asymptotePen(double scale) {
    return QPen(plotcolours::asymptote, 2 * scale, Qt::DotLine);
}

// Axes, ticks with their labels, and the axis titles.
void paintAxes(QPainter &painter, const Plot &plot) {
    const FitPlotLayout &layout = plot.layout;
    const QRectF area = layout.plotArea();
    const double scale = plot.scale;
    painter.setPen(QPen(Qt::black, 1.5 * scale));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.setFont(font(18 * scale));
    const QFontMetricsF metrics(painter.font());
    const double step = tickStep(layout.levelMax() - layout.levelMin(), 8);
    for (double t = std::ceil(layout.levelMin() / step) * step; t <= layout.levelMax() + 1e-9;
         t += step) {
        const double x = layout.toPixel(t, 0).x();
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 8 * scale));
        const QString label = number(std::abs(t) < 1e-12 ? 0.0 : t);
        painter.drawText(QPointF(x - metrics.horizontalAdvance(label) / 2,
                                 area.bottom() + 10 * scale + metrics.ascent()),
                         label);
    }
    for (double p : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const double y = layout.toPixel(0, p).y();
        painter.drawLine(QPointF(area.left() - 8 * scale, y), QPointF(area.left(), y));
        const QString label = QString::number(p);
        painter.drawText(QPointF(area.left() - 14 * scale - metrics.horizontalAdvance(label),
                                 y + metrics.ascent() / 2 - 2 * scale),
                         label);
    }
    painter.setFont(font(20 * scale));
    const QFontMetricsF titleMetrics(painter.font());
    const QString xTitle = QStringLiteral("level (percent of the photograph in the picture)");
    painter.drawText(QPointF(area.center().x() - titleMetrics.horizontalAdvance(xTitle) / 2,
                             plot.size.height() - 30 * scale),
                     xTitle);
    const QString yTitle = QStringLiteral("proportion of \u201cY\u201d answers");
    painter.save();
    painter.translate(36 * scale, area.center().y() + titleMetrics.horizontalAdvance(yTitle) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), yTitle);
    painter.restore();
}

// The guess and lapse asymptotes, dotted across the plot.
void paintAsymptotes(QPainter &painter, const Plot &plot) {
    painter.setPen(asymptotePen(plot.scale));
    for (double y : {plot.guess(), plot.top()})
        painter.drawLine(plot.layout.toPixel(plot.layout.levelMin(), y),
                         plot.layout.toPixel(plot.layout.levelMax(), y));
}

// The fitted curve: solid over the tested levels, dashed beyond them.
void paintCurve(QPainter &painter, const Plot &plot) {
    const auto curve = [&plot](double from, double to) {
        QPainterPath path;
        const int samples = 200;
        for (int i = 0; i <= samples; ++i) {
            const double level = from + (to - from) * i / samples;
            const QPointF point = plot.layout.toPixel(level, plot.result.psi(level));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        return path;
    };
    const double lo = plot.result.counts.front().level;
    const double hi = plot.result.counts.back().level;
    painter.setPen(QPen(plotcolours::curve, 2.5 * plot.scale, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve(plot.layout.levelMin(), lo));
    painter.drawPath(curve(hi, plot.layout.levelMax()));
    painter.setPen(curvePen(plot.scale));
    painter.drawPath(curve(lo, hi));
}

// The answers at each level, a disc whose area is proportional to the trials.
void paintData(QPainter &painter, const Plot &plot) {
    painter.setPen(dataPen(plot.scale));
    painter.setBrush(dataFill());
    for (const LevelCount &c : plot.result.counts) {
        const double r = plot.layout.pointRadius(c.n) * plot.scale;
        painter.drawEllipse(plot.layout.toPixel(c.level, static_cast<double>(c.yes) / c.n), r, r);
    }
}

// The threshold with its 95 % interval, at half height between the asymptotes.
void paintThreshold(QPainter &painter, const Plot &plot) {
    const FitPlotLayout &layout = plot.layout;
    const double scale = plot.scale;
    const ParameterEstimate &threshold = plot.result.parameters[Threshold];
    const double half = plot.guess() + (plot.top() - plot.guess()) / 2;
    const double low = std::max(threshold.ci95().first, layout.levelMin());
    const double high = std::min(threshold.ci95().second, layout.levelMax());
    const bool pastLeft = threshold.ci95().first < layout.levelMin();
    const bool pastRight = threshold.ci95().second > layout.levelMax();
    paintIntervalBar(painter, layout.toPixel(low, half), layout.toPixel(high, half), pastLeft,
                     pastRight, plotcolours::threshold, scale);
    const double y = layout.toPixel(layout.levelMin(), half).y();
    // Off the axes the estimate is toPixel's extrapolation, which the mark
    // only compares with the ends.
    paintEstimateMark(painter,
                      {layout.toPixel(threshold.estimate, half).x(),
                       layout.toPixel(layout.levelMin(), half).x(),
                       layout.toPixel(layout.levelMax(), half).x(), y, pastLeft, pastRight,
                       number(threshold.estimate)},
                      plotcolours::threshold, scale);
}

// The threshold and its interval in words, above the plot.
void paintHeading(QPainter &painter, const Plot &plot) {
    const ParameterEstimate &threshold = plot.result.parameters[Threshold];
    painter.setPen(Qt::black);
    painter.setFont(font(24 * plot.scale, true));
    // Decimals to one tenth of the interval's order of magnitude, the same for all three.
    const double spread = threshold.ci95().second - threshold.ci95().first;
    const int decimals =
        spread > 0 ? std::clamp(1 - static_cast<int>(std::floor(std::log10(spread))), 0, 9) : 2;
    const auto fixed = [decimals](double v) { return QString::number(v, 'f', decimals); };
    const QString heading = QStringLiteral("threshold %1 (95 %: %2 to %3)")
                                .arg(fixed(threshold.estimate), fixed(threshold.ci95().first),
                                     fixed(threshold.ci95().second));
    painter.drawText(QPointF(plot.layout.plotArea().left(), 44 * plot.scale), heading);
}

// Whether the fitted curve or an answer's disc passes through `box`, in pixels.
bool curveCrosses(const Plot &plot, const QRectF &box) {
    const FitPlotLayout &layout = plot.layout;
    for (const LevelCount &c : plot.result.counts) {
        const double r = layout.pointRadius(c.n) * plot.scale;
        if (box.adjusted(-r, -r, r, r)
                .contains(layout.toPixel(c.level, static_cast<double>(c.yes) / c.n)))
            return true;
    }
    const double span = layout.levelMax() - layout.levelMin();
    const QRectF area = layout.plotArea();
    for (int i = 0; i <= 200; ++i) {
        const double level = layout.levelMin() + span * i / 200;
        const QPointF p = layout.toPixel(level, plot.result.psi(level));
        if (box.adjusted(-3 * plot.scale, -3 * plot.scale, 3 * plot.scale, 3 * plot.scale)
                .contains(p) &&
            p.x() >= area.left() && p.x() <= area.right())
            return true;
    }
    return false;
}

// A label on an asymptote, in the first of its corners (left or right end)
// that the curve and the answers leave free, else the first;
// painted over a white box, so that nothing drawn before shows through.
void paintAsymptoteLabel(QPainter &painter, const Plot &plot, const QString &label,
                         double proportion, bool rightFirst, bool below) {
    const FitPlotLayout &layout = plot.layout;
    const double scale = plot.scale;
    const QFontMetricsF metrics(painter.font());
    const QSizeF size(metrics.horizontalAdvance(label) + 8 * scale, metrics.height());
    const double line = layout.toPixel(layout.levelMin(), proportion).y();
    const double y = below ? line + 4 * scale : line - 4 * scale - size.height();
    const QRectF left(QPointF(layout.plotArea().left() + 8 * scale, y), size);
    const QRectF right(QPointF(layout.plotArea().right() - 8 * scale - size.width(), y), size);
    const QRectF candidates[] = {rightFirst ? right : left, rightFirst ? left : right};
    QRectF box = candidates[0];
    for (const QRectF &candidate : candidates) {
        if (!curveCrosses(plot, candidate)) {
            box = candidate;
            break;
        }
    }
    painter.fillRect(box, Qt::white);
    painter.drawText(box, Qt::AlignCenter, label);
}

// The asymptotes' values, at the ends a rising curve leaves empty: top left
// and bottom right, or wherever the curve leaves room.
void paintAsymptoteLabels(QPainter &painter, const Plot &plot) {
    painter.setFont(font(16 * plot.scale));
    painter.setPen(plotcolours::asymptote.darker(130));
    paintAsymptoteLabel(painter, plot,
                        QStringLiteral("1 \u2212 lapse rate = %1").arg(number(plot.top())),
                        plot.top(), false, true);
    paintAsymptoteLabel(painter, plot, QStringLiteral("guess rate = %1").arg(number(plot.guess())),
                        plot.guess(), true, false);
}

// What each mark means, in two columns under the heading, clear of the data.
void paintLegend(QPainter &painter, const Plot &plot) {
    const QRectF area = plot.layout.plotArea();
    const double scale = plot.scale;
    painter.setFont(font(17 * scale));
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height() * 1.35;
    int mostTrials = 0;
    for (const LevelCount &c : plot.result.counts)
        mostTrials = std::max(mostTrials, c.n);
    const QStringList texts{
        QStringLiteral("answers at a level (area: trials, up to %1)").arg(mostTrials),
        QStringLiteral("fitted %1 (dashed beyond the levels)")
            .arg(QString::fromStdString(sigmoidTitle(plot.result.sigmoid))),
        QStringLiteral("threshold with its 95 % credible interval"),
        QStringLiteral("guess and lapse asymptotes")};
    const double column = (area.width() - 20 * scale) / 2;
    for (int i = 0; i < texts.size(); ++i) {
        const QPointF at(area.left() + 10 * scale + (i % 2) * column, 78 * scale + (i / 2) * line);
        switch (i) {
        case 0:
            painter.setPen(dataPen(scale));
            painter.setBrush(dataFill());
            painter.drawEllipse(at + QPointF(18 * scale, 0), 9 * scale, 9 * scale);
            break;
        case 1:
            painter.setPen(curvePen(scale));
            painter.drawLine(at, at + QPointF(36 * scale, 0));
            break;
        case 2:
            painter.setPen(thresholdPen(scale));
            painter.drawLine(at, at + QPointF(36 * scale, 0));
            break;
        default:
            painter.setPen(asymptotePen(scale));
            painter.drawLine(at, at + QPointF(36 * scale, 0));
        }
        painter.setPen(Qt::black);
        painter.drawText(at + QPointF(50 * scale, metrics.ascent() / 2 - 2 * scale), texts[i]);
    }
}

} // namespace

void paintIntervalBar(QPainter &painter, QPointF left, QPointF right, bool leftOpen, bool rightOpen,
                      const QColor &colour, double scale) {
    painter.save();
    const double length = plotmarks::arrowLength * scale;
    const double width = plotmarks::arrowHalfWidth * scale;
    const double cap = plotmarks::capHalfHeight * scale;
    // The bar stops where an arrowhead begins, so its flat end does not
    // show past the point.
    const QPointF from = leftOpen ? left + QPointF(length, 0) : left;
    const QPointF to = rightOpen ? right - QPointF(length, 0) : right;
    painter.setPen(QPen(colour, 4 * scale, Qt::SolidLine, Qt::FlatCap));
    if (to.x() > from.x())
        painter.drawLine(from, to);
    if (!leftOpen)
        painter.drawLine(left + QPointF(0, -cap), left + QPointF(0, cap));
    if (!rightOpen)
        painter.drawLine(right + QPointF(0, -cap), right + QPointF(0, cap));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (leftOpen)
        painter.drawPolygon(
            QPolygonF{left, left + QPointF(length, -width), left + QPointF(length, width)});
    if (rightOpen)
        painter.drawPolygon(
            QPolygonF{right, right + QPointF(-length, -width), right + QPointF(-length, width)});
    painter.restore();
}

QPointF paintEstimateMark(QPainter &painter, const EstimateMark &mark, const QColor &colour,
                          double scale) {
    const double r = kEstimateRadius * scale;
    const double gap = 3 * scale;
    const double arrow = plotmarks::arrowLength * scale;
    // The disc's centre may come no nearer an end than this.
    const double first = mark.axisLeft + (mark.leftOpen ? arrow + gap + r : 0);
    const double last = mark.axisRight - (mark.rightOpen ? arrow + gap + r : 0);
    painter.save();
    painter.setPen(QPen(colour.darker(140), 1.5 * scale));
    if (std::isfinite(mark.at) && mark.at >= first && mark.at <= last) {
        painter.setBrush(colour);
        const QPointF centre(mark.at, mark.y);
        painter.drawEllipse(centre, r, r);
        painter.restore();
        return centre;
    }
    const bool left = !(mark.at > last) || std::isnan(mark.at);
    const QPointF centre(
        left ? std::max(first, mark.axisLeft + r) : std::min(last, mark.axisRight - r), mark.y);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, r, r);
    QFont small = painter.font();
    small.setPixelSize(std::max(1, static_cast<int>(std::lround(2.2 * r))));
    painter.setFont(small);
    const QFontMetricsF metrics(small);
    const double width = metrics.horizontalAdvance(mark.label);
    const double x = left ? centre.x() + r + gap : centre.x() - r - gap - width;
    painter.setPen(colour.darker(140));
    painter.drawText(QPointF(x, mark.y - 2 * scale - gap - metrics.descent()), mark.label);
    painter.restore();
    return centre;
}

void paintFitPlot(QPainter &painter, const FitResult &result, QSizeF size) {
    const Plot plot{result, FitPlotLayout(result, size), size, size.height() / 800};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    paintAxes(painter, plot);

    // Inside the plot area, with room for the largest points at its edges.
    const double room = kMaxPointRadius * plot.scale;
    painter.setClipRect(plot.layout.plotArea().adjusted(-room, -2 * room, room, 0));
    paintAsymptotes(painter, plot);
    paintCurve(painter, plot);
    paintData(painter, plot);
    paintThreshold(painter, plot);
    painter.setClipping(false);

    paintHeading(painter, plot);
    paintAsymptoteLabels(painter, plot);
    paintLegend(painter, plot);
    painter.restore();
}

namespace {

// In the experimenter's language, where the command has installed a translation.
QString cannotBeWritten(const QString &path) {
    return QCoreApplication::translate("ombrevast::fit::FitPlot", "%1: cannot be written")
        .arg(path);
}

} // namespace

bool writeFitPlot(const FitResult &result, const QString &path, QString *error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QSize size = FitPlotLayout::defaultSize();
    if (suffix == QLatin1String("svg")) {
        QSvgGenerator generator;
        generator.setFileName(path);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(QStringLiteral("Psychometric fit"));
        QPainter painter;
        if (!painter.begin(&generator)) {
            *error = cannotBeWritten(path);
            return false;
        }
        paintFitPlot(painter, result, size);
        painter.end();
        if (!QFileInfo(path).exists()) {
            *error = cannotBeWritten(path);
            return false;
        }
        return true;
    }
    if (suffix == QLatin1String("png")) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintFitPlot(painter, result, size);
        painter.end();
        if (!image.save(path, "PNG")) {
            *error = cannotBeWritten(path);
            return false;
        }
        return true;
    }
    *error = QCoreApplication::translate("ombrevast::fit::FitPlot",
                                         "%1: the plot's file name must end in .svg or .png")
                 .arg(path);
    return false;
}

// Tick spacing of 1, 2 or 5 times a power of ten giving about `count` ticks.
double tickStep(double span, int count) {
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw)
            return m * power;
    }
    return 10 * power;
}

} // namespace ombrevast::fit
