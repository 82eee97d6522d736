#pragma once

#include "fit/fitter.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace ombrevast::fit {

// Where things go on the plot: the axes' ranges and the mapping from (level,
// proportion) to the picture's pixels, for the painter and for tests that
// look for what it drew.
class FitPlotLayout {
public:
    FitPlotLayout(const FitResult &result, QSizeF size);

    QRectF plotArea() const { return m_area; }
    double levelMin() const { return m_levelMin; }
    double levelMax() const { return m_levelMax; }
    QPointF toPixel(double level, double proportion) const;
    // The radius of a data point with n trials: its area is proportional to n.
    double pointRadius(int n) const;

    static QSize defaultSize() { return {1200, 800}; }

private:
    QRectF m_area;
    double m_levelMin = 0;
    double m_levelMax = 1;
    int m_maxTrials = 1;
};

// The plot's colours, named for the tests.
namespace plotcolours {
inline const QColor points{31, 90, 160};
inline const QColor curve{30, 30, 30};
inline const QColor threshold{192, 40, 30};
inline const QColor asymptote{130, 130, 130};
} // namespace plotcolours

// The sizes of the interval bar's marks at the plot's designed scale (800
// pixels high), for the painter and the tests.
namespace plotmarks {
constexpr double capHalfHeight = 9;
constexpr double arrowLength = 24;
constexpr double arrowHalfWidth = 10;
} // namespace plotmarks

// An interval as a bar from `left` to `right`, closed by an end cap, or, at
// an open end, where the interval goes on past the axes, by an arrowhead
// whose point is the axis' edge: a cap there would say the interval ends.
void paintIntervalBar(QPainter &painter, QPointF left, QPointF right, bool leftOpen, bool rightOpen,
                      const QColor &colour, double scale);

// An estimate on a bar that paintIntervalBar drew along the axis from
// `axisLeft` to `axisRight` at height `y`: a filled disc at `at`, unless it
// lies off the axis or its disc would touch an arrowhead; then an open disc
// at the axis's end, beside the arrowhead's base if there is one, labelled
// with `label` on its inner side, above the bar. Returns the disc's centre.
struct EstimateMark {
    double at;
    double axisLeft;
    double axisRight;
    double y;
    bool leftOpen;
    bool rightOpen;
    QString label;
};
QPointF paintEstimateMark(QPainter &painter, const EstimateMark &mark, const QColor &colour,
                          double scale);
constexpr double kEstimateRadius = 7;

void paintFitPlot(QPainter &painter, const FitResult &result, QSizeF size);

// Writes the plot to `path`, as SVG if it ends in .svg and PNG if in .png.
// Returns false with a message in `error` when it cannot.
bool writeFitPlot(const FitResult &result, const QString &path, QString *error);

// Tick spacing of 1, 2 or 5 times a power of ten giving about `count` ticks,
// for the plot and the report alike.
double tickStep(double span, int count);

} // namespace ombrevast::fit
