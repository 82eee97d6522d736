// The plot as a reader sees it: each answer where its level and proportion
// put it, sized by its trials, the curve solid and dashed, the threshold bar
// at half height (an arrow where it leaves the axis), the dotted asymptotes
// and the axis titles. Checked in the SVG's elements and in the PNG's decoded
// pixels, never in file bytes.
#include "fit/plot/fitplot.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

using namespace ombrevast::fit;

namespace {

// Each (sigmoid, levels) fitted once for all the tests that draw it.
const FitResult &fitted(SigmoidKind sigmoid, const std::vector<LevelCount> &counts) {
    static std::map<std::pair<SigmoidKind, double>, FitResult> fits;
    const auto key = std::make_pair(sigmoid, counts.front().level);
    auto it = fits.find(key);
    if (it == fits.end()) {
        FitOptions options;
        options.sigmoid = sigmoid;
        options.simulations = 0;
        it = fits.emplace(key, fitPsychometric(counts, options)).first;
    }
    return it->second;
}

std::vector<LevelCount> session(int firstLevel) {
    // Trials differ between levels so that the point sizes do.
    const int yes[13] = {0, 1, 1, 1, 1, 4, 11, 15, 18, 19, 20, 20, 20};
    std::vector<LevelCount> counts;
    for (int i = 0; i < 13; ++i)
        counts.push_back({static_cast<double>(firstLevel + 5 * i), yes[i], i == 6 ? 30 : 20});
    counts[6].yes = 16;
    return counts;
}

int distance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// The points' fill (alpha 200) over what lies beneath: white, or the curve
// where it runs through a point.
QColor pointFill(QColor beneath) {
    const auto mix = [](int c, int under) { return (c * 200 + under * 55) / 255; };
    return QColor(mix(plotcolours::points.red(), beneath.red()),
                  mix(plotcolours::points.green(), beneath.green()),
                  mix(plotcolours::points.blue(), beneath.blue()));
}

} // namespace

class TestFitPlot : public QObject {
    Q_OBJECT

private slots:
    void svgElements_data();
    void svgElements();
    void pngPixels_data();
    void pngPixels();
    void openIntervalsEndInArrows();
    void refusesOtherFileTypes();
};

void TestFitPlot::svgElements_data() {
    QTest::addColumn<int>("sigmoid");
    QTest::addColumn<int>("firstLevel");
    QTest::newRow("norm") << static_cast<int>(SigmoidKind::Norm) << 0;
    QTest::newRow("logistic") << static_cast<int>(SigmoidKind::Logistic) << 0;
    QTest::newRow("weibull") << static_cast<int>(SigmoidKind::Weibull) << 5;
}

void TestFitPlot::svgElements() {
    QFETCH(int, sigmoid);
    QFETCH(int, firstLevel);
    const std::vector<LevelCount> counts = session(firstLevel);
    const FitResult &result = fitted(static_cast<SigmoidKind>(sigmoid), counts);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fit.svg"));
    QString error;
    QVERIFY2(writeFitPlot(result, path, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    struct Circle {
        double x, y, r;
    };
    QList<Circle> circles;
    QStringList texts;
    QStringList dashedStrokes;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("circle"))
            circles.append({attributes.value(QLatin1String("cx")).toDouble(),
                            attributes.value(QLatin1String("cy")).toDouble(),
                            attributes.value(QLatin1String("r")).toDouble()});
        else if (xml.name() == QLatin1String("text"))
            texts << xml.readElementText().trimmed();
        else if (xml.name() == QLatin1String("g") &&
                 attributes.hasAttribute(QLatin1String("stroke-dasharray")))
            dashedStrokes << attributes.value(QLatin1String("stroke")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    const FitPlotLayout layout(result, FitPlotLayout::defaultSize());
    for (const LevelCount &c : counts) {
        const QPointF at = layout.toPixel(c.level, static_cast<double>(c.yes) / c.n);
        const bool found = std::any_of(circles.begin(), circles.end(), [&](const Circle &k) {
            return std::abs(k.x - at.x()) < 0.5 && std::abs(k.y - at.y()) < 0.5 &&
                   std::abs(k.r - layout.pointRadius(c.n)) < 0.05;
        });
        QVERIFY2(found, qPrintable(QStringLiteral("no point for level %1").arg(c.level)));
    }
    // Area proportional to n: 30 trials against 20.
    QCOMPARE(qRound(100 * std::pow(layout.pointRadius(30) / layout.pointRadius(20), 2)), 150);
    // The threshold's dot at half height.
    const double half = result.map[Guess] + (1 - result.map[Guess] - result.map[Lapse]) / 2;
    const QPointF centre = layout.toPixel(result.parameters[Threshold].estimate, half);
    QVERIFY(std::any_of(circles.begin(), circles.end(), [&](const Circle &k) {
        return std::abs(k.x - centre.x()) < 0.5 && std::abs(k.y - centre.y()) < 0.5;
    }));
    QVERIFY(dashedStrokes.contains(plotcolours::curve.name()));     // curve beyond the levels
    QVERIFY(dashedStrokes.contains(plotcolours::asymptote.name())); // asymptotes
    QVERIFY(texts.contains(QStringLiteral("level (percent of the photograph in the picture)")));
    QVERIFY(texts.contains(QStringLiteral("proportion of \u201cY\u201d answers")));
    QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QString &t) {
        return t.startsWith(QLatin1String("threshold "));
    }));
}

void TestFitPlot::pngPixels_data() {
    QTest::addColumn<int>("sigmoid");
    QTest::newRow("norm") << static_cast<int>(SigmoidKind::Norm);
    QTest::newRow("logistic") << static_cast<int>(SigmoidKind::Logistic);
}

void TestFitPlot::pngPixels() {
    QFETCH(int, sigmoid);
    const std::vector<LevelCount> counts = session(0);
    const FitResult &result = fitted(static_cast<SigmoidKind>(sigmoid), counts);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fit.png"));
    QString error;
    QVERIFY2(writeFitPlot(result, path, &error), qPrintable(error));
    const QImage image(path);
    QCOMPARE(image.size(), FitPlotLayout::defaultSize());

    // Anti-aliasing and font rendering differ between machines; the centres of
    // filled shapes do not, beyond rounding: 45 of 255 per channel is allowed.
    const int tolerance = 45;
    const FitPlotLayout layout(result, image.size());
    for (const LevelCount &c : counts) {
        const QPoint at = layout.toPixel(c.level, static_cast<double>(c.yes) / c.n).toPoint();
        const QColor seen = image.pixelColor(at);
        QVERIFY2(std::min(distance(seen, pointFill(Qt::white)),
                          distance(seen, pointFill(plotcolours::curve))) <= tolerance,
                 qPrintable(
                     QStringLiteral("level %1: %2").arg(c.level).arg(image.pixelColor(at).name())));
    }
    const ParameterEstimate &t = result.parameters[Threshold];
    const double half = result.map[Guess] + (1 - result.map[Guess] - result.map[Lapse]) / 2;
    const QPoint onBar = layout.toPixel((t.ci95().first + t.estimate) / 2 - 0.3, half).toPoint();
    QVERIFY2(distance(image.pixelColor(onBar), plotcolours::threshold) <= tolerance,
             qPrintable(image.pixelColor(onBar).name()));
    // Half height at the right-hand edge, far from curve and points: background.
    const QPoint empty = layout.toPixel(layout.levelMax() - 1, 0.5).toPoint();
    QVERIFY(distance(image.pixelColor(empty), Qt::white) <= tolerance);
    QCOMPARE(image.pixelColor(3, image.height() - 3), QColor(Qt::white));
}

// Answers that pin nothing down: about half Y at every level. The interval
// goes on past both ends of the axis, so each end is an arrowhead whose
// point is the edge, and no end cap stands there as if it ended.
void TestFitPlot::openIntervalsEndInArrows() {
    const int yes[13] = {10, 9, 11, 10, 10, 9, 11, 10, 10, 11, 9, 10, 10};
    std::vector<LevelCount> counts;
    for (int i = 0; i < 13; ++i)
        counts.push_back({5.0 * i + 1000, yes[i], 20}); // a key of its own in fitted()
    const FitResult &result = fitted(SigmoidKind::Norm, counts);
    const FitPlotLayout layout(result, FitPlotLayout::defaultSize());
    const ParameterEstimate &t = result.parameters[Threshold];
    QVERIFY2(t.ci95().first < layout.levelMin() && t.ci95().second > layout.levelMax(),
             qPrintable(QStringLiteral("%1 to %2").arg(t.ci95().first).arg(t.ci95().second)));

    QImage image(FitPlotLayout::defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintFitPlot(painter, result, image.size());
    painter.end();
    const int tolerance = 45;
    const double half = result.map[Guess] + (1 - result.map[Guess] - result.map[Lapse]) / 2;
    const auto isThreshold = [&](QPointF at) {
        return distance(image.pixelColor(at.toPoint()), plotcolours::threshold) <= tolerance;
    };
    for (const double edge : {layout.levelMin(), layout.levelMax()}) {
        const QPointF tip = layout.toPixel(edge, half);
        const double inward = edge == layout.levelMin() ? 1 : -1;
        const double length = plotmarks::arrowLength;
        const double width = plotmarks::arrowHalfWidth;
        // The arrowhead's body, wider than the bar (4 pixels thick)...
        QVERIFY(isThreshold(tip + QPointF(inward * 0.8 * length, 0.5 * width)));
        QVERIFY(isThreshold(tip + QPointF(inward * 0.8 * length, -0.5 * width)));
        QVERIFY(isThreshold(tip + QPointF(inward * 0.5 * length, 0)));
        // ...and nothing at the edge where a cap would be.
        QVERIFY(!isThreshold(tip + QPointF(inward * 1, 0.8 * plotmarks::capHalfHeight)));
        QVERIFY(!isThreshold(tip + QPointF(inward * 1, -0.8 * plotmarks::capHalfHeight)));
    }
}

void TestFitPlot::refusesOtherFileTypes() {
    const FitResult &result = fitted(SigmoidKind::Norm, session(0));
    QTemporaryDir dir;
    QString error;
    QVERIFY(!writeFitPlot(result, dir.filePath(QStringLiteral("fit.pdf")), &error));
    QVERIFY(error.contains(QLatin1String(".svg or .png")));
    QVERIFY(!writeFitPlot(result, dir.filePath(QStringLiteral("missing/fit.png")), &error));
    QVERIFY(error.contains(QLatin1String("cannot be written")));
}

QTEST_MAIN(TestFitPlot)
#include "tst_fitplot.moc"
