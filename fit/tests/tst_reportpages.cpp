// The report holds a study of any size: made from synthetic fit results of
// 1, 40 and 400 groups and read back with pdftotext (poppler-utils), every
// group's row is on a summary page, beside its threshold, and every group
// has its own page after them. Pages are read as text, never as bytes.
#include "fit/plot/reportpdf.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace ombrevast::fit;

namespace {

// Groups on each summary page, as the report lays them out.
constexpr int kPerPage = 15;

// A fit as the fitter would report it, with thresholds spread over the
// levels 0 to 60, and one group in every 17 beyond them (an estimate of
// -7.43, as a participant who answered Y every time gets) and one in every
// 23 not fitted.
GroupFit syntheticGroup(int index) {
    GroupFit fit;
    char label[16];
    std::snprintf(label, sizeof label, "sub-%03d", index + 1);
    fit.group.participant = label;
    fit.group.runs = 20;
    for (int level = 0; level <= 60; level += 5)
        fit.group.pooled.push_back({static_cast<double>(level), 10, 20});
    if (index % 23 == 22) {
        fit.failure = Message::of("all the answers are at one level (%1); a curve needs answers "
                                  "at two or more levels",
                                  {"30"});
        return fit;
    }
    FitResult result;
    result.counts = fit.group.pooled;
    const double threshold = index % 17 == 16 ? -7.43 : 10 + (index * 7) % 41;
    result.map = {threshold, 20, 0.02, 0.03, 0};
    result.parameters[Threshold].estimate = threshold;
    for (auto &range : result.parameters[Threshold].intervals)
        range = {threshold - 3, threshold + (threshold < 0 ? 20 : 3)};
    if (threshold < 0)
        result.parameters[Threshold].intervals[2].first = -40;
    result.parameters[Width].estimate = 20;
    for (auto &range : result.parameters[Width].intervals)
        range = {15, 26};
    result.simulations = 0;
    fit.result = result;
    return fit;
}

GroupTable syntheticTable(int groups) {
    GroupTable table;
    table.by = GroupBy::Participant;
    for (int i = 0; i < groups; ++i)
        table.fits.push_back(syntheticGroup(i));
    return table;
}

} // namespace

class TestReportPages : public QObject {
    Q_OBJECT

private slots:
    void everyGroupOnASummaryPage_data();
    void everyGroupOnASummaryPage();
};

void TestReportPages::everyGroupOnASummaryPage_data() {
    QTest::addColumn<int>("groups");
    for (int groups : {1, 40, 400})
        QTest::newRow(qPrintable(QString::number(groups))) << groups;
}

void TestReportPages::everyGroupOnASummaryPage() {
    QFETCH(int, groups);
    const GroupTable table = syntheticTable(groups);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reportPdf(table));
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForStarted())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(text.waitForFinished(120000));
    QCOMPARE(text.exitCode(), 0);
    // pdftotext gives a font's ligatures as such ("\uFB01" for "fi").
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput())
                            .replace(QChar(0xFB01), QStringLiteral("fi"))
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    const int summaryPages = (groups + kPerPage - 1) / kPerPage;
    QCOMPARE(pages.size(), summaryPages + groups);

    for (int i = 0; i < groups; ++i) {
        const GroupFit &fit = table.fits[static_cast<std::size_t>(i)];
        const QString label = QString::fromStdString(fit.group.label());
        const QString &summary = pages[i / kPerPage];
        // The table's row: the label and, on the same line, the threshold
        // (or that it was not fitted).
        const QString expected =
            fit.result ? QString::number(fit.result->parameters[Threshold].estimate, 'g', 4)
                       : QStringLiteral("not fitted");
        bool found = false;
        for (const QString &line : summary.split(QLatin1Char('\n'))) {
            const QStringList words = line.simplified().split(QLatin1Char(' '));
            const qsizetype at = words.indexOf(label);
            found = found || (at >= 0 && line.contains(expected));
        }
        QVERIFY2(found, qPrintable(QStringLiteral("%1 (%2) not on summary page %3")
                                       .arg(label, expected)
                                       .arg(i / kPerPage + 1)));
        // Its own page, in the order of the groups.
        QVERIFY2(pages[summaryPages + i].trimmed().startsWith(label),
                 qPrintable(pages[summaryPages + i].left(80)));
        // An estimate off the axis is marked and labelled on the summary
        // page's plot: its value appears twice there (the mark and the table).
        if (fit.result && fit.result->parameters[Threshold].estimate < 0)
            QVERIFY2(summary.count(QStringLiteral("-7.43")) >= 2, qPrintable(label));
    }
}

QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
