// `ombrevast-lab fit` end to end, through the tests' driver: the readable
// table, the JSON, the plot files, the record filters and the refusals, each
// with its exit status.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run runFit(const QStringList &arguments, const QByteArray &input = {},
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(OMBREVAST_FIT_DRIVER),
                  QStringList{QStringLiteral("fit")} + arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

const char *const kSummary = "level\tyes\tn\n0\t0\t20\n5\t1\t20\n10\t1\t20\n15\t1\t20\n20\t1\t20\n"
                             "25\t4\t20\n30\t11\t20\n35\t15\t20\n40\t18\t20\n45\t19\t20\n"
                             "50\t20\t20\n55\t20\t20\n60\t20\t20\n";

// A lab record: two participants, p1 with runs 1 and 2 (threshold near 30),
// p2 with one run that answers Y everywhere.
QByteArray labRecord() {
    QByteArray text = "participant_id\tsession\tlaunch\trun\tposition\tlevel\tstim_file\tresponse\t"
                      "key\tonset\tresponse_time\n";
    const auto add = [&](const char *who, int run, int level, const char *response) {
        text += "sub-" + QByteArray(who) + "\t1\t2026-12-01T10:00:00+09:00\t" +
                QByteArray::number(run) + "\t1\t" + QByteArray::number(level) + "\tlevel.bmp\t" +
                response + "\ty\t1.0\t0.5\n";
    };
    for (int run = 1; run <= 2; ++run) {
        for (int level = 0; level <= 60; level += 5)
            add("p1", run, level, level >= 30 ? "Y" : "N");
    }
    add("p1", 2, 30, "n/a");
    for (int level = 0; level <= 60; level += 5)
        add("p2", 1, level, "Y");
    return text;
}

} // namespace

class TestFitCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tableAndJson();
    void jsonInADecimalCommaLocale();
    void plotFiles_data();
    void plotFiles();
    void recordFilters_data();
    void recordFilters();
    void refusals_data();
    void refusals();
    void help();

private:
    QTemporaryDir m_dir;
    QString m_summary;
    QString m_record;
};

void TestFitCommand::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_summary = m_dir.filePath(QStringLiteral("summary.tsv"));
    m_record = m_dir.filePath(QStringLiteral("sub-p1_ses-1_task-colourconstancy_beh.tsv"));
    QFile summary(m_summary);
    QVERIFY(summary.open(QIODevice::WriteOnly));
    summary.write(kSummary);
    QFile record(m_record);
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write(labRecord());
}

void TestFitCommand::tableAndJson() {
    const Run table = runFit({QStringLiteral("--simulations"), QStringLiteral("50"), m_summary});
    QCOMPARE(table.status, 0);
    QVERIFY(table.out.contains(QLatin1String("threshold")));
    QVERIFY(table.out.contains(QLatin1String("95 % interval")));
    QVERIFY(table.out.contains(QLatin1String("deviance")));

    // Standard input, and the keys another program reads.
    const Run json = runFit({QStringLiteral("--json"), QStringLiteral("--simulations"),
                             QStringLiteral("50"), QStringLiteral("-")},
                            kSummary);
    QCOMPARE(json.status, 0);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    for (const char *key : {"threshold", "width", "lapse", "guess", "eta"}) {
        const QJsonObject p = o.value(QLatin1String(key)).toObject();
        QVERIFY2(p.value(QLatin1String("estimate")).isDouble(), key);
        double previous = -1;
        for (const char *ci : {"ci68", "ci90", "ci95"}) {
            const QJsonArray a = p.value(QLatin1String(ci)).toArray();
            QCOMPARE(a.size(), 2);
            QVERIFY(a[0].toDouble() <= a[1].toDouble());
            // Each wider interval holds the narrower one.
            QVERIFY(a[1].toDouble() - a[0].toDouble() >= previous);
            previous = a[1].toDouble() - a[0].toDouble();
        }
    }
    const double threshold =
        o.value(QLatin1String("threshold")).toObject().value(QLatin1String("estimate")).toDouble();
    QVERIFY(threshold > 27 && threshold < 34);
    QVERIFY(o.value(QLatin1String("deviance")).isDouble());
    const double p = o.value(QLatin1String("deviance_p")).toDouble();
    QVERIFY(p > 0 && p <= 1);
    QCOMPARE(o.value(QLatin1String("sigmoid")).toString(), QStringLiteral("norm"));
    const QJsonArray levels = o.value(QLatin1String("levels")).toArray();
    QCOMPARE(levels.size(), 13);
    QCOMPARE(levels[6].toObject().value(QLatin1String("level")).toDouble(), 30.0);
    QCOMPARE(levels[6].toObject().value(QLatin1String("yes")).toInt(), 11);
    QCOMPARE(levels[6].toObject().value(QLatin1String("n")).toInt(), 20);
}

// The application object takes the user's locale; a decimal comma in it
// must not reach the JSON, which is the same as in the C locale.
void TestFitCommand::jsonInADecimalCommaLocale() {
    // Made here, as the machine may have no such locale installed.
    const QString locales = m_dir.filePath(QStringLiteral("locales"));
    QVERIFY(QDir().mkpath(locales));
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), locales + QStringLiteral("/de_DE.UTF-8")});
    localedef.waitForFinished(120000);
    if (!QDir(locales + QStringLiteral("/de_DE.UTF-8")).exists())
        QSKIP("localedef cannot make de_DE.UTF-8 here (the locales package is missing)");
    QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
    german.insert(QStringLiteral("LOCPATH"), locales);
    german.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    plain.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));

    const QStringList options{QStringLiteral("--simulations"), QStringLiteral("0"),
                              QStringLiteral("-")};
    // The readable table follows the locale, which shows that it is in effect.
    const Run table = runFit(options, kSummary, german);
    QCOMPARE(table.status, 0);
    QVERIFY2(table.out.contains(QLatin1String("0,050")), qPrintable(table.out));

    const Run json = runFit(QStringList{QStringLiteral("--json")} + options, kSummary, german);
    QCOMPARE(json.status, 0);
    QJsonParseError error;
    QJsonDocument::fromJson(json.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(json.out,
             runFit(QStringList{QStringLiteral("--json")} + options, kSummary, plain).out);
}

void TestFitCommand::plotFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << QStringLiteral("fit.png");
    QTest::newRow("svg") << QStringLiteral("fit.svg");
}

void TestFitCommand::plotFiles() {
    QFETCH(QString, name);
    const QString path = m_dir.filePath(name);
    const Run run =
        runFit({QStringLiteral("--simulations"), QStringLiteral("0"), QStringLiteral("--sigmoid"),
                QStringLiteral("logistic"), QStringLiteral("--plot"), path, m_summary});
    QCOMPARE(run.status, 0);
    if (name.endsWith(QLatin1String(".png"))) {
        QVERIFY(!QImage(path).isNull());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<svg"));
    }
}

void TestFitCommand::recordFilters_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("trials");
    QTest::addColumn<bool>("allYesWarning");
    QTest::newRow("everything") << QStringList{} << 39 << false;
    QTest::newRow("participant p1")
        << QStringList{QStringLiteral("--participant"), QStringLiteral("p1")} << 26 << false;
    QTest::newRow("p1, run 2 (one step passed over)")
        << QStringList{QStringLiteral("--participant"), QStringLiteral("p1"),
                       QStringLiteral("--run"), QStringLiteral("2")}
        << 13 << false;
    QTest::newRow("p2 answers Y everywhere")
        << QStringList{QStringLiteral("--participant"), QStringLiteral("p2")} << 13 << true;
    QTest::newRow("runs 1-2 of session 1")
        << QStringList{QStringLiteral("--session"), QStringLiteral("1"), QStringLiteral("--run"),
                       QStringLiteral("1-2")}
        << 39 << false;
}

void TestFitCommand::recordFilters() {
    QFETCH(QStringList, options);
    QFETCH(int, trials);
    QFETCH(bool, allYesWarning);
    const Run run = runFit(QStringList{QStringLiteral("--json"), QStringLiteral("--simulations"),
                                       QStringLiteral("0")} +
                           options + QStringList{m_record});
    QCOMPARE(run.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
    int n = 0;
    for (const QJsonValue level : o.value(QLatin1String("levels")).toArray())
        n += level.toObject().value(QLatin1String("n")).toInt();
    QCOMPARE(n, trials);
    QCOMPARE(run.err.contains(QLatin1String("every answer is Y")), allYesWarning);
}

void TestFitCommand::refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("/nonexistent/summary.tsv");
    QTest::newRow("missing file") << QStringList{missing} << QByteArray() << 2
                                  << missing + QStringLiteral(": cannot be opened");
    QTest::newRow("bad number, with its line")
        << QStringList{QStringLiteral("-")} << QByteArray("level,yes,n\n0,1,5\n5,x,5\n") << 2
        << QStringLiteral("standard input:3: yes 'x'");
    QTest::newRow("missing column")
        << QStringList{QStringLiteral("-")} << QByteArray("level,n\n0,5\n") << 2
        << QStringLiteral("no column 'yes'");
    QTest::newRow("yes above n") << QStringList{QStringLiteral("-")}
                                 << QByteArray("level\tyes\tn\n0\t6\t5\n") << 2
                                 << QStringLiteral("more than n");
    QTest::newRow("no data") << QStringList{QStringLiteral("-")} << QByteArray("level\tyes\tn\n")
                             << 2 << QStringLiteral("no answers");
    QTest::newRow("one level") << QStringList{QStringLiteral("-")}
                               << QByteArray("level\tyes\tn\n30\t6\t10\n") << 2
                               << QStringLiteral("one level");
    QTest::newRow("weibull with level 0")
        << QStringList{QStringLiteral("--sigmoid"), QStringLiteral("weibull"), QStringLiteral("-")}
        << QByteArray(kSummary) << 2 << QStringLiteral("above 0");
    QTest::newRow("unknown sigmoid")
        << QStringList{QStringLiteral("--sigmoid"), QStringLiteral("probit"), QStringLiteral("-")}
        << QByteArray(kSummary) << 2 << QStringLiteral("--sigmoid");
    QTest::newRow("plot type") << QStringList{QStringLiteral("--plot"), QStringLiteral("a.pdf"),
                                              QStringLiteral("-")}
                               << QByteArray(kSummary) << 2 << QStringLiteral(".svg or .png");
    QTest::newRow("bad run list") << QStringList{QStringLiteral("--run"), QStringLiteral("3-1"),
                                                 QStringLiteral("-")}
                                  << QByteArray(kSummary) << 2 << QStringLiteral("--run");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << QByteArray()
                                    << 2 << QStringLiteral("frobnicate");
    QTest::newRow("no file") << QStringList{} << QByteArray() << 2
                             << QStringLiteral("no input file");
    QTest::newRow("filters leave nothing")
        << QStringList{QStringLiteral("--participant"), QStringLiteral("nobody"),
                       QStringLiteral("RECORD")}
        << QByteArray() << 2 << QStringLiteral("no answers are left");
    QTest::newRow("plot cannot be written")
        << QStringList{QStringLiteral("--simulations"), QStringLiteral("0"),
                       QStringLiteral("--plot"), QStringLiteral("/nonexistent/fit.png"),
                       QStringLiteral("-")}
        << QByteArray(kSummary) << 1 << QStringLiteral("cannot be written");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << QByteArray() << 0
                          << QString();
}

void TestFitCommand::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    arguments.replaceInStrings(QStringLiteral("RECORD"), m_record);
    const Run run = runFit(arguments, input);
    QCOMPARE(run.status, status);
    if (!message.isEmpty())
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    if (status == 2)
        QVERIFY(run.out.isEmpty());
}

void TestFitCommand::help() {
    const Run run = runFit({QStringLiteral("--help")});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith(QLatin1String("Usage: ombrevast-lab fit [options] FILE...\n")),
             qPrintable(run.out.left(80)));
    for (const char *option : {"--sigmoid", "--json", "--plot", "--participant", "--session",
                               "--launch", "--run", "--simulations", "--seed"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
}

QTEST_GUILESS_MAIN(TestFitCommand)
#include "tst_fitcommand.moc"
