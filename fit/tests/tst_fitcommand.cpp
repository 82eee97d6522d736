// `ombrevast-lab fit` end to end, through the tests' driver: the readable
// table, the JSON, the plot files, the record filters, the fits per
// participant of a dataset folder with their table and report, and the
// refusals, each with its exit status; the messages in the experimenter's
// language, as the locale or --language chooses it.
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

#include <cmath>
#include <random>

namespace {

// Outcome of one run of the command. A status of -1 marks a timeout or a crash, and no row expects
// that value, so such a run fails its status comparison. When the run timed out, out and err stay
// empty.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// The machine's environment with the language variables replaced by
// `variables` ("LANG=ja_JP.UTF-8", ...): the locale the command sees.
QProcessEnvironment localeEnvironment(const QStringList &variables) {
    // The copy starts from the machine's environment, so PATH and the rest still reach the driver.
    // Only the message-language variables are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All four are removed before the row's own are added, so nothing from the machine's locale
    // can outrank them. An empty `variables` leaves no locale at all, which is what the "no
    // locale" row relies on.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QLatin1String(name));
    // The name is the text before the first '='. The value is everything after it, since section
    // with no end index runs to the last field. "LANG=ja_JP.UTF-8" gives LANG and ja_JP.UTF-8.
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    return environment;
}

// The tests read the English messages unless they choose another language,
// whatever the machine's locale.
QProcessEnvironment englishEnvironment() {
    // Only LANGUAGE is set, and the rest of the machine's locale is left in place. The tests rely
    // on LANGUAGE choosing the messages ahead of LANG, as the "English first, then Japanese" row
    // of languageFromTheLocale checks.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    return environment;
}

// Runs the driver with "fit" put before `arguments`. `input` goes to the child's standard input,
// where "-" reads it. By default the run gets the English environment, so message checks do not
// depend on the machine.
Run runFit(const QStringList &arguments, const QByteArray &input = {},
           const QProcessEnvironment &environment = englishEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // The driver's path comes from the OMBREVAST_FIT_DRIVER macro, as a string literal.
    process.start(QStringLiteral(OMBREVAST_FIT_DRIVER),
                  QStringList{QStringLiteral("fit")} + arguments);
    // The write is buffered until the process has started, so it may follow start at once. Closing
    // the channel gives the child end of file; without that, a command reading "-" would wait
    // until the timeout.
    process.write(input);
    process.closeWriteChannel();
    // Waits at most 120 s. On a timeout, Run's defaults are returned with status -1.
    if (!process.waitForFinished(120000))
        return {};
    // An exit code means something only after a normal exit, so a crash also maps to -1. Both
    // streams are decoded as UTF-8, which the Japanese checks need.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A summary table of 13 levels, 0 to 60 in steps of 5, each with 20 trials. The yes counts cross
// half between 25 (4 of 20) and 35 (15 of 20). At 30 they are 11 of 20, which tableAndJson checks
// at index 6 of the echoed levels, along with a threshold between 27 and 34.
const char *const kSummary = "level\tyes\tn\n0\t0\t20\n5\t1\t20\n10\t1\t20\n15\t1\t20\n20\t1\t20\n"
                             "25\t4\t20\n30\t11\t20\n35\t15\t20\n40\t18\t20\n45\t19\t20\n"
                             "50\t20\t20\n55\t20\t20\n60\t20\t20\n";

// A lab record: two participants, p1 with runs 1 and 2 (threshold near 30),
// p2 with one run that answers Y everywhere.
QByteArray labRecord() {
    // The same 11 columns as kRecordHeader, so both kinds of record are read alike.
    QByteArray text = "participant_id\tsession\tlaunch\trun\tposition\tlevel\tstim_file\tresponse\t"
                      "key\tonset\tresponse_time\n";
    // Appends one row of session 1 at position 1 with key y. Only the participant, run, level and
    // response vary, which is all the filters and counts in recordFilters look at.
    const auto add = [&](const char *who, int run, int level, const char *response) {
        text += "sub-" + QByteArray(who) + "\t1\t2026-12-01T10:00:00+09:00\t" +
                QByteArray::number(run) + "\t1\t" + QByteArray::number(level) + "\tlevel.bmp\t" +
                response + "\ty\t1.0\t0.5\n";
    };
    // p1 gets 2 runs × 13 levels = 26 rows, with N below 30 and Y from 30 up.
    for (int run = 1; run <= 2; ++run) {
        for (int level = 0; level <= 60; level += 5)
            add("p1", run, level, level >= 30 ? "Y" : "N");
    }
    // An extra p1 run-2 row at level 30 answered n/a. recordFilters expects it to count as no
    // trial: p1 run 2 gives 13 and p1 gives 26, not 14 and 27.
    add("p1", 2, 30, "n/a");
    // 13 rows all answered Y, with which recordFilters expects the "every answer is Y" warning.
    // All together the record has 26 + 13 = 39 answered trials.
    for (int level = 0; level <= 60; level += 5)
        add("p2", 1, level, "Y");
    return text;
}

// The header of every simulated record and of the bad-response record in
// messagesInTheChosenLanguage_data.
const char *const kRecordHeader = "participant_id\tsession\tlaunch\trun\tposition\tlevel\t"
                                  "stim_file\tresponse\tkey\tonset\tresponse_time\n";

// The simulated participants of the dataset: their labels and the thresholds
// their answers are drawn from (cumulative Gaussian, width 20, guess and
// lapse rates 0.03).
const std::vector<std::pair<QString, double>> kParticipants{
    {QStringLiteral("01"), 20}, {QStringLiteral("02"), 30}, {QStringLiteral("03"), 40}};

// `runs` runs of 13 levels in a shuffled order; the run numbered `cutRun`
// stops after 6 positions and is followed by a power cut's fragment.
QByteArray simulatedRuns(const QString &participant, const QString &session, double threshold,
                         int runs, int cutRun, std::mt19937_64 &generator) {
    // Every record of the dataset comes from here. The generator is passed by reference and shared
    // across all calls, so the draws depend on the order in which initTestCase makes them.
    QByteArray text;
    std::vector<int> levels{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};
    for (int run = 1; run <= runs; ++run) {
        // Each run shuffles the same vector again, so the level order changes from run to run, and
        // a cut run holds the first 6 levels of its own shuffle.
        std::shuffle(levels.begin(), levels.end(), generator);
        const int positions = run == cutRun ? 6 : 13;
        // Runs up to and including the cut run, or all runs when cutRun is 0, share the first
        // launch value. The runs after a cut carry a second one: with cutRun 4, runs 1–4 get the
        // first and runs 5–10 the second.
        const QByteArray launch = run <= cutRun || cutRun == 0 ? "2026-12-16T10:00:00.000+09:00"
                                                               : "2026-12-16T10:40:00.000+09:00";
        for (int position = 1; position <= positions; ++position) {
            const int level = levels[position - 1];
            // The level's offset from the threshold is scaled for a width of 20. At level ==
            // threshold, z is 0.
            const double z = (level - threshold) * 3.289707253902945 / 20;
            // 0.5·erfc(−z/√2) is the standard normal distribution function Φ(z). p is 0.03 +
            // 0.94·Φ(z), so it runs from 0.03 to 0.97. At z = 0 it is 0.03 + 0.47 = 0.5.
            const double p = 0.03 + 0.94 * 0.5 * std::erfc(-z / std::sqrt(2.0));
            // A fresh Bernoulli distribution for each row, but drawing from the shared generator,
            // so each row's answer advances the common sequence.
            const bool yes = std::bernoulli_distribution(p)(generator);
            // The response and key columns are written together as "Y\ty" or "N\tn". The onset and
            // response time are fixed.
            text += "sub-" + participant.toUtf8() + "\t" + session.toUtf8() + "\t" + launch + "\t" +
                    QByteArray::number(run) + "\t" + QByteArray::number(position) + "\t" +
                    QByteArray::number(level) + "\tImage.bmp\t" + (yes ? "Y\ty" : "N\tn") +
                    "\t1.000\t0.500\n";
        }
        // The fragment has only 6 fields (participant, session, launch, run, position 7, level 3)
        // against the header's 11. groupsOfADataset expects it skipped with a "row cut short"
        // warning and counted as no answer.
        if (run == cutRun)
            text += "sub-" + participant.toUtf8() + "\t" + session.toUtf8() + "\t" + launch + "\t" +
                    QByteArray::number(run) + "\t7\t3\n";
    }
    return text;
}

// Creates the parent folders first. A failure of mkpath shows up as open failing. It returns true
// only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A parse error is only printed, and an empty object comes back. The test then fails at the first
// missing key rather than here, with the parser's message already in the log.
QJsonObject parsed(const QString &text) {
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    if (error.error != QJsonParseError::NoError)
        qWarning("%s", qPrintable(error.errorString()));
    return o;
}

} // namespace

// All slots share one temporary folder that initTestCase fills. Qt Test runs initTestCase first,
// then each slot in the order declared, feeding a slot the rows of its _data companion.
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
    void groupsOfADataset_data();
    void groupsOfADataset();
    void simulatedParticipantsGetTheirThresholds();
    void tableColumns();
    void reportPages();
    void refusals_data();
    void refusals();
    void help();
    void messagesInTheChosenLanguage_data();
    void messagesInTheChosenLanguage();
    void languageFromTheLocale_data();
    void languageFromTheLocale();

private:
    // Removed with the test object, so every file the tests write lives and dies with it. isValid
    // is checked before anything uses it.
    QTemporaryDir m_dir;
    // Path of the file holding kSummary.
    QString m_summary;
    // Path of the labRecord file, which the refusals rows reach through the RECORD placeholder.
    QString m_record;
    QString m_dataset; // BIDS layout: sub-XX/ses-Y/beh/
    QString m_flat;    // records of version 1.0, side by side
};

void TestFitCommand::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_summary = m_dir.filePath(QStringLiteral("summary.tsv"));
    // Named like a per-session record of participant p1. Its contents still name both p1 and p2.
    m_record = m_dir.filePath(QStringLiteral("sub-p1_ses-1_task-colourconstancy_beh.tsv"));
    QFile summary(m_summary);
    QVERIFY(summary.open(QIODevice::WriteOnly));
    // The write results are not checked. Both files are flushed and closed when their QFile
    // objects go out of scope at the end of this function.
    summary.write(kSummary);
    QFile record(m_record);
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write(labRecord());

    // Three participants, two sessions each; participant 02's first session
    // has run 4 cut short, with the fragment a power cut left after it, and
    // the fragment the lab moved out of another record beside it.
    m_dataset = m_dir.filePath(QStringLiteral("dataset"));
    // The same record files as the dataset, all in one folder without sub-folders, sidecars or
    // top-level files. groupsOfADataset expects the same groups and cut run from it.
    m_flat = m_dir.filePath(QStringLiteral("flat"));
    // A fixed seed makes every run of the tests see the same answers.
    // simulatedParticipantsGetTheirThresholds depends on this.
    std::mt19937_64 generator(20261216);
    // The loop order (01, 02, 03, each with sessions 1 then 2) fixes which draws each record gets.
    // Reordering it changes every answer after the change.
    for (const auto &[participant, threshold] : kParticipants) {
        for (const QString &session : {QStringLiteral("1"), QStringLiteral("2")}) {
            const QString name =
                QStringLiteral("sub-%1_ses-%2_task-colourconstancy_beh").arg(participant, session);
            // Ten runs per session. Only participant 02's session 1 has run 4 cut, so that record
            // holds 9 × 13 + 6 = 123 answered rows plus the fragment, and every other record holds
            // 130.
            const QByteArray rows = simulatedRuns(
                participant, session, threshold, 10,
                participant == QLatin1String("02") && session == QLatin1String("1") ? 4 : 0,
                generator);
            const QString folder =
                QStringLiteral("%1/sub-%2/ses-%3/beh").arg(m_dataset, participant, session);
            QVERIFY(writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".tsv"),
                              kRecordHeader + rows));
            // The sidecar is written only beside the dataset's records. It is not a record and
            // must not be read as one.
            QVERIFY(writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".json"), "{}\n"));
            // The flat copy gets identical rows, not a new draw, so both folders must fit to the
            // same groups.
            QVERIFY(writeFile(m_flat + QLatin1Char('/') + name + QStringLiteral(".tsv"),
                              kRecordHeader + rows));
        }
    }
    // Top-level files of the dataset. groupsOfADataset expects exactly one input warning, so
    // neither may be taken for a record.
    QVERIFY(writeFile(m_dataset + QStringLiteral("/participants.tsv"),
                      "participant_id\nsub-01\nsub-02\nsub-03\n"));
    QVERIFY(writeFile(m_dataset + QStringLiteral("/dataset_description.json"), "{}\n"));
    // A text file holding a partial row, placed among sub-03's records. Its name does not end in
    // .tsv, and the single expected warning names only sub-02's record, so it must be left unread.
    QVERIFY(writeFile(m_dataset + QStringLiteral("/sub-03/ses-1/beh/"
                                                 "sub-03_ses-1_task-colourconstancy_beh_"
                                                 "fragments.txt"),
                      "sub-03\t1\t2026-12-16T10:00"));
}

void TestFitCommand::tableAndJson() {
    // Fifty simulations give the readable table something to show for its intervals and deviance
    // while keeping the run short.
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
    // Each of the five parameters needs a numeric estimate and three intervals of two ordered
    // ends.
    for (const char *key : {"threshold", "width", "lapse", "guess", "eta"}) {
        const QJsonObject p = o.value(QLatin1String(key)).toObject();
        QVERIFY2(p.value(QLatin1String("estimate")).isDouble(), key);
        // Starts at -1 so the first interval's width, already known to be at least 0, passes. Each
        // later width must then be at least the one before.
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
    // The bounds bracket level 30, where 11 of 20 answers are yes.
    QVERIFY(threshold > 27 && threshold < 34);
    QVERIFY(o.value(QLatin1String("deviance")).isDouble());
    // The p-value must lie in (0, 1].
    const double p = o.value(QLatin1String("deviance_p")).toDouble();
    QVERIFY(p > 0 && p <= 1);
    QCOMPARE(o.value(QLatin1String("sigmoid")).toString(), QStringLiteral("norm"));
    const QJsonArray levels = o.value(QLatin1String("levels")).toArray();
    // The levels are echoed in input order, so index 6 is the seventh row: level 30 with 11 of 20.
    QCOMPARE(levels.size(), 13);
    QCOMPARE(levels[6].toObject().value(QLatin1String("level")).toDouble(), 30.0);
    QCOMPARE(levels[6].toObject().value(QLatin1String("yes")).toInt(), 11);
    QCOMPARE(levels[6].toObject().value(QLatin1String("n")).toInt(), 20);
    // How each parameter's intervals were drawn; eta, which piles at 0 in
    // these answers, from its lower end, holding its estimate.
    for (const char *key : {"threshold", "width", "lapse", "guess", "eta"}) {
        const QString kind =
            o.value(QLatin1String(key)).toObject().value(QLatin1String("interval")).toString();
        // Every parameter must name one of the three ways its interval was drawn, whichever way
        // that is.
        QVERIFY2(QStringList({QStringLiteral("central"), QStringLiteral("from_lower"),
                              QStringLiteral("from_upper")})
                     .contains(kind),
                 key);
    }
    const QJsonObject eta = o.value(QLatin1String("eta")).toObject();
    QCOMPARE(eta.value(QLatin1String("interval")).toString(), QStringLiteral("from_lower"));
    // A from_lower interval starts exactly at 0, the lower end of eta.
    QCOMPARE(eta.value(QLatin1String("ci68")).toArray()[0].toDouble(), 0.0);
    QVERIFY(eta.value(QLatin1String("estimate")).toDouble() <=
            eta.value(QLatin1String("ci68")).toArray()[1].toDouble());

    // Without overdispersion eta is held at 0.
    const Run binomial =
        runFit({QStringLiteral("--json"), QStringLiteral("--simulations"), QStringLiteral("0"),
                QStringLiteral("--no-overdispersion"), QStringLiteral("-")},
               kSummary);
    QCOMPARE(binomial.status, 0);
    // Parsed without an error check, unlike the JSON above.
    const QJsonObject fixed = QJsonDocument::fromJson(binomial.out.toUtf8())
                                  .object()
                                  .value(QLatin1String("eta"))
                                  .toObject();
    QCOMPARE(fixed.value(QLatin1String("estimate")).toDouble(), 0.0);
    QCOMPARE(fixed.value(QLatin1String("ci95")).toArray()[1].toDouble(), 0.0);
}

// The application object takes the user's locale; a decimal comma in it
// must not reach the JSON, which is the same as in the C locale.
void TestFitCommand::jsonInADecimalCommaLocale() {
    // Made here, as the machine may have no such locale installed.
    const QString locales = m_dir.filePath(QStringLiteral("locales"));
    // A private folder, so the test needs no write access to the system's locale store.
    QVERIFY(QDir().mkpath(locales));
    QProcess localedef;
    // Compiles de_DE with UTF-8 into that folder. LOCPATH below points the C library at it.
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), locales + QStringLiteral("/de_DE.UTF-8")});
    // Neither the timeout nor the exit status of localedef is checked. Whether the compiled
    // locale's folder exists decides between running and skipping.
    localedef.waitForFinished(120000);
    if (!QDir(locales + QStringLiteral("/de_DE.UTF-8")).exists())
        QSKIP("localedef cannot make de_DE.UTF-8 here (the locales package is missing)");
    // LC_ALL outranks LANG and the LC_* categories, so the German locale governs numbers as well
    // as messages.
    QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
    german.insert(QStringLiteral("LOCPATH"), locales);
    german.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    // The reference run in the C locale, whose output the German JSON must match.
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    plain.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));

    // Zero simulations keep both runs short. The two JSON texts are compared whole, so any
    // difference between them fails.
    const QStringList options{QStringLiteral("--simulations"), QStringLiteral("0"),
                              QStringLiteral("-")};
    // The readable table follows the locale, which shows that it is in effect.
    const Run table = runFit(options, kSummary, german);
    QCOMPARE(table.status, 0);
    // A value printed as "0,050" proves the German number format reached the command. Without it,
    // an equal JSON below would prove nothing.
    QVERIFY2(table.out.contains(QLatin1String("0,050")), qPrintable(table.out));

    const Run json = runFit(QStringList{QStringLiteral("--json")} + options, kSummary, german);
    QCOMPARE(json.status, 0);
    QJsonParseError error;
    QJsonDocument::fromJson(json.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    // The German JSON must equal the C locale's, character for character.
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
    // The extension of the path picks the format. The logistic sigmoid is fitted here, so the plot
    // is also drawn for a sigmoid other than the default.
    const QString path = m_dir.filePath(name);
    const Run run =
        runFit({QStringLiteral("--simulations"), QStringLiteral("0"), QStringLiteral("--sigmoid"),
                QStringLiteral("logistic"), QStringLiteral("--plot"), path, m_summary});
    QCOMPARE(run.status, 0);
    // A PNG must load as an image. An SVG only has to contain an svg element.
    if (name.endsWith(QLatin1String(".png"))) {
        QVERIFY(!QImage(path).isNull());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<svg"));
    }
}

void TestFitCommand::recordFilters_data() {
    // Each row gives filter options for the lab record, the total n expected over all levels, and
    // whether the all-Y warning should appear.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("trials");
    QTest::addColumn<bool>("allYesWarning");
    // 26 from p1 and 13 from p2. The n/a row adds nothing.
    QTest::newRow("everything") << QStringList{} << 39 << false;
    QTest::newRow("participant p1")
        << QStringList{QStringLiteral("--participant"), QStringLiteral("p1")} << 26 << false;
    // Run 2 of p1 has 14 rows, one of them n/a, so only 13 trials are counted.
    QTest::newRow("p1, run 2 (one step passed over)")
        << QStringList{QStringLiteral("--participant"), QStringLiteral("p1"),
                       QStringLiteral("--run"), QStringLiteral("2")}
        << 13 << false;
    QTest::newRow("p2 answers Y everywhere")
        << QStringList{QStringLiteral("--participant"), QStringLiteral("p2")} << 13 << true;
    // Every row of the lab record is session 1 and run 1 or 2, so the range 1-2 keeps all 39.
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
    // The filtered trial count is the sum of n over the echoed levels.
    for (const QJsonValue level : o.value(QLatin1String("levels")).toArray())
        n += level.toObject().value(QLatin1String("n")).toInt();
    QCOMPARE(n, trials);
    // The warning goes to standard error even with --json, and must not appear for the rows whose
    // answers vary.
    QCOMPARE(run.err.contains(QLatin1String("every answer is Y")), allYesWarning);
}

void TestFitCommand::groupsOfADataset_data() {
    // Each row gives the folder to read, the --by value, the expected group names in order, and
    // how many cut runs each group reports.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("by");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QList<int>>("cutShort");
    const QStringList participants{QStringLiteral("sub-01"), QStringLiteral("sub-02"),
                                   QStringLiteral("sub-03")};
    // Participant 02 holds the one cut run, so it is the second group's count.
    QTest::newRow("dataset by participant")
        << QStringLiteral("dataset") << QStringLiteral("participant") << participants
        << QList<int>{0, 1, 0};
    // The flat folder must give the same three groups and the same cut run as the nested one.
    QTest::newRow("records of version 1.0, by participant")
        << QStringLiteral("flat") << QStringLiteral("participant") << participants
        << QList<int>{0, 1, 0};
    // Six groups, sorted by participant, then session. The cut run belongs to the third group,
    // sub-02 session 1.
    QTest::newRow("dataset by participant and session")
        << QStringLiteral("dataset") << QStringLiteral("participant,session")
        << QStringList{QStringLiteral("sub-01, session 1"), QStringLiteral("sub-01, session 2"),
                       QStringLiteral("sub-02, session 1"), QStringLiteral("sub-02, session 2"),
                       QStringLiteral("sub-03, session 1"), QStringLiteral("sub-03, session 2")}
        << QList<int>{0, 0, 1, 0, 0, 0};
}

// Every record below the folder and nothing else is read, split as asked,
// with the run cut short counted in its group and the fragment skipped with
// a warning naming its file and line.
void TestFitCommand::groupsOfADataset() {
    QFETCH(QString, folder);
    QFETCH(QString, by);
    QFETCH(QStringList, groups);
    QFETCH(QList<int>, cutShort);
    const Run run =
        runFit({QStringLiteral("--by"), by, QStringLiteral("--json"),
                QStringLiteral("--simulations"), QStringLiteral("0"), m_dir.filePath(folder)});
    QCOMPARE(run.status, 0);
    const QJsonObject o = parsed(run.out);
    // The JSON echoes the grouping it used.
    QCOMPARE(o.value(QLatin1String("by")).toString(), by);
    const QJsonArray list = o.value(QLatin1String("groups")).toArray();
    QCOMPARE(list.size(), groups.size());
    int trials = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject g = list[i].toObject();
        QCOMPARE(g.value(QLatin1String("group")).toString(), groups[i]);
        // Every group, including the one with the cut run, must have been fitted.
        QVERIFY(g.value(QLatin1String("fitted")).toBool());
        const QJsonArray cut = g.value(QLatin1String("runs_cut_short")).toArray();
        QCOMPARE(cut.size(), cutShort[i]);
        // The cut run is named by participant, session, run number and the positions it reached.
        if (!cut.isEmpty()) {
            const QJsonObject named = cut[0].toObject();
            QCOMPARE(named.value(QLatin1String("participant_id")).toString(),
                     QStringLiteral("sub-02"));
            QCOMPARE(named.value(QLatin1String("session")).toString(), QStringLiteral("1"));
            QCOMPARE(named.value(QLatin1String("run")).toInt(), 4);
            QCOMPARE(named.value(QLatin1String("positions")).toInt(), 6);
        }
        // Summing trials over all groups checks that every record below the folder was read
        // exactly once.
        trials += g.value(QLatin1String("trials")).toInt();
    }
    // The run cut short lost 7 positions; the fragment after it (line 1 +
    // 3 runs + 6 positions + 1) is no answer.
    QCOMPARE(trials, 6 * 10 * 13 - 7);
    // Exactly one warning: the fragment. Sidecars, top-level files and the .txt file add none.
    const QJsonArray inputWarnings = o.value(QLatin1String("input_warnings")).toArray();
    QCOMPARE(inputWarnings.size(), 1);
    QVERIFY2(inputWarnings[0].toString().contains(
                 QStringLiteral("sub-02_ses-1_task-colourconstancy_beh.tsv:47: a row cut short")),
             qPrintable(inputWarnings[0].toString()));
    // The same warning is printed on standard error as well as carried in the JSON.
    QVERIFY(run.err.contains(QLatin1String("a row cut short")));
}

void TestFitCommand::simulatedParticipantsGetTheirThresholds() {
    const Run run =
        runFit({QStringLiteral("--by"), QStringLiteral("participant"), QStringLiteral("--json"),
                QStringLiteral("--simulations"), QStringLiteral("0"), m_dataset});
    QCOMPARE(run.status, 0);
    const QJsonArray list = parsed(run.out).value(QLatin1String("groups")).toArray();
    // Groups come in the order of kParticipants, so index i pairs with that participant's true
    // threshold.
    QCOMPARE(list.size(), static_cast<int>(kParticipants.size()));
    // The draws are fixed by the seed; with intervals that hold the truth
    // 95 % of the time all three hold it in 86 % of seeds.
    for (int i = 0; i < list.size(); ++i) {
        const QJsonArray ci95 = list[i]
                                    .toObject()
                                    .value(QLatin1String("threshold"))
                                    .toObject()
                                    .value(QLatin1String("ci95"))
                                    .toArray();
        const double truth = kParticipants[static_cast<std::size_t>(i)].second;
        // On failure the message names the participant and the interval found.
        QVERIFY2(ci95[0].toDouble() <= truth && truth <= ci95[1].toDouble(),
                 qPrintable(QStringLiteral("sub-%1: %2 to %3")
                                .arg(kParticipants[static_cast<std::size_t>(i)].first)
                                .arg(ci95[0].toDouble())
                                .arg(ci95[1].toDouble())));
        // An interval at least 15 wide would fail even though it holds the truth, so the fit must
        // be reasonably tight.
        QVERIFY(ci95[1].toDouble() - ci95[0].toDouble() < 15);
    }
}

// The TSV table: the documented columns, one row per group, every row as
// wide as the header, numbers where a fit has them and n/a where not.
void TestFitCommand::tableColumns() {
    const QString path = m_dir.filePath(QStringLiteral("thresholds.tsv"));
    // A TSV table per participant and session, written to a file.
    const Run run = runFit({QStringLiteral("--by"), QStringLiteral("participant,session"),
                            QStringLiteral("--simulations"), QStringLiteral("0"),
                            QStringLiteral("--table"), path, m_dataset});
    QCOMPARE(run.status, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList columns{QStringLiteral("group"),
                              QStringLiteral("participant_id"),
                              QStringLiteral("session"),
                              QStringLiteral("trials"),
                              QStringLiteral("runs"),
                              QStringLiteral("runs_cut_short"),
                              QStringLiteral("threshold"),
                              QStringLiteral("threshold_ci68_low"),
                              QStringLiteral("threshold_ci68_high"),
                              QStringLiteral("threshold_ci95_low"),
                              QStringLiteral("threshold_ci95_high"),
                              QStringLiteral("width"),
                              QStringLiteral("width_ci68_low"),
                              QStringLiteral("width_ci68_high"),
                              QStringLiteral("width_ci95_low"),
                              QStringLiteral("width_ci95_high"),
                              QStringLiteral("guess"),
                              QStringLiteral("lapse"),
                              QStringLiteral("eta"),
                              QStringLiteral("deviance"),
                              QStringLiteral("deviance_p"),
                              QStringLiteral("cut_short_runs"),
                              QStringLiteral("warnings")};
    // A header plus six groups, two sessions for each of three participants.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.front().split(QLatin1Char('\t')), columns);
    for (int r = 1; r < lines.size(); ++r) {
        const QStringList fields = lines[r].split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), columns.size());
        // Looks a field up by its header name, so the checks do not depend on column positions.
        const auto value = [&](const char *name) {
            return fields[columns.indexOf(QLatin1String(name))];
        };
        // Rows alternate sessions: odd rows are session 1, even rows session 2.
        QCOMPARE(value("session"), r % 2 == 1 ? QStringLiteral("1") : QStringLiteral("2"));
        bool ok = false;
        const double threshold = value("threshold").toDouble(&ok);
        QVERIFY(ok);
        QVERIFY(value("threshold_ci95_low").toDouble() <= value("threshold_ci68_low").toDouble());
        QVERIFY(value("threshold_ci68_high").toDouble() <= value("threshold_ci95_high").toDouble());
        // The estimate must lie no more than 1 below the lower end of its 95 % interval.
        QVERIFY(threshold > value("threshold_ci95_low").toDouble() - 1);
        QVERIFY(value("width").toDouble(&ok) > 0 && ok);
        QCOMPARE(value("deviance_p"), QStringLiteral("n/a")); // no simulations
        const bool cut = value("runs_cut_short") == QLatin1String("1");
        // Row 3 is sub-02 session 1, the only group with a cut run. Its cut_short_runs field must
        // also describe the run.
        QCOMPARE(cut, r == 3);
        QCOMPARE(value("cut_short_runs").contains(QLatin1String("run 4: 6 of 13 positions")), cut);
    }
}

// The report as pdftoppm renders it: a first page and one per group, none
// of them blank. Pictures are not compared: fonts and rasterisers differ.
void TestFitCommand::reportPages() {
    const QString pdf = m_dir.filePath(QStringLiteral("report.pdf"));
    // Twenty simulations give each page intervals while keeping the run short.
    const Run run = runFit({QStringLiteral("--by"), QStringLiteral("participant"),
                            QStringLiteral("--simulations"), QStringLiteral("20"),
                            QStringLiteral("--report"), pdf, m_dataset});
    QCOMPARE(run.status, 0);
    QTemporaryDir pages;
    QProcess render;
    // 30 dpi keeps the pages small. pdftoppm writes one PNG per page, each named from the "page"
    // prefix.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), pdf,
                  pages.filePath(QStringLiteral("page"))});
    // If the program cannot start, the test is skipped rather than failed.
    if (!render.waitForStarted())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QStringList rendered =
        QDir(pages.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    // One first page plus one page per participant group: 4 in all.
    QCOMPARE(rendered.size(), 1 + static_cast<int>(kParticipants.size()));
    for (const QString &name : rendered) {
        const QImage image(pages.filePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        QVERIFY(image.width() > image.height()); // landscape
        int inked = 0;
        // Counts the pixels darker than grey level 200.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += qGray(image.pixel(x, y)) < 200;
        }
        // Text and a plot on every page: far more than a stray mark.
        QVERIFY2(inked > image.width() * image.height() / 200,
                 qPrintable(QStringLiteral("%1: %2 dark pixels").arg(name).arg(inked)));
    }
}

void TestFitCommand::refusals_data() {
    // Each row gives the arguments, the standard input, the expected status and a fragment of
    // standard error. An empty fragment skips the message check.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("/nonexistent/summary.tsv");
    // Faults in the input or the command line end with status 2. The message carries the system's
    // reason for the failed open.
    QTest::newRow("missing file") << QStringList{missing} << QByteArray() << 2
                                  << missing + QStringLiteral(": cannot be opened: No such file or "
                                                              "directory");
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
    // Extreme and malformed numbers: each refused with the file and the
    // fault, never an abort.
    const struct {
        const char *name;
        const char *table;
        const char *fault;
    } numbers[] = {
        {"level 1e308 beside 0", "level,yes,n\n1e308,1,10\n0,3,10\n",
         "standard input: the levels run from 0"},
        {"levels -1e308 and 1e308", "level,yes,n\n-1e308,1,10\n1e308,3,10\n",
         "too wide or too finely spaced"},
        {"a denormal level", "level,yes,n\n0,1,10\n4.9e-324,3,10\n",
         "too wide or too finely spaced"},
        {"levels a denormal apart", "level,yes,n\n1,1,10\n1.0000000000000002,3,10\n",
         "too wide or too finely spaced"},
        {"a level past the largest double", "level,yes,n\n1e309,1,10\n0,3,10\n",
         "standard input:2: level '1e309' is not a number"},
        {"NaN", "level,yes,n\nnan,1,10\n0,3,10\n", "standard input:2: level 'nan'"},
        {"inf", "level,yes,n\n0,1,10\n-inf,3,10\n", "standard input:3: level '-inf'"},
        {"no trials at all", "level,yes,n\n0,0,0\n5,0,0\n", "no answers to fit"},
        {"negative trials", "level,yes,n\n0,1,-10\n5,3,10\n", "standard input:2: n '-10'"},
        {"negative yes", "level,yes,n\n0,-1,10\n5,3,10\n", "standard input:2: yes '-1'"},
        {"trials past int", "level,yes,n\n0,1,3000000000\n5,3,10\n",
         "standard input:2: n '3000000000'"},
    };
    // A status of 2 means the command refused cleanly; an abort would end with no exit status, and
    // runFit would report -1.
    for (const auto &row : numbers)
        QTest::newRow(row.name) << QStringList{QStringLiteral("--simulations"), QStringLiteral("0"),
                                               QStringLiteral("-")}
                                << QByteArray(row.table) << 2 << QString::fromUtf8(row.fault);
    // kSummary starts at level 0, which the Weibull sigmoid refuses.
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
    // An unknown option is refused with nothing on standard input.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << QByteArray()
                                    << 2 << QStringLiteral("frobnicate");
    QTest::newRow("no file") << QStringList{} << QByteArray() << 2
                             << QStringLiteral("no input file");
    // RECORD is replaced with the lab record's path in refusals. No row of that record belongs to
    // participant "nobody".
    QTest::newRow("filters leave nothing")
        << QStringList{QStringLiteral("--participant"), QStringLiteral("nobody"),
                       QStringLiteral("RECORD")}
        << QByteArray() << 2 << QStringLiteral("no answers are left");
    // Status 1: the input was fitted and only the writing failed.
    QTest::newRow("plot cannot be written")
        << QStringList{QStringLiteral("--simulations"), QStringLiteral("0"),
                       QStringLiteral("--plot"), QStringLiteral("/nonexistent/fit.png"),
                       QStringLiteral("-")}
        << QByteArray(kSummary) << 1 << QStringLiteral("cannot be written");
    QTest::newRow("--by with a summary table")
        << QStringList{QStringLiteral("--by"), QStringLiteral("participant"), QStringLiteral("-")}
        << QByteArray(kSummary) << 2 << QStringLiteral("names no participant");
    // Only "participant" and "participant,session" are accepted by --by.
    QTest::newRow("--by of something else")
        << QStringList{QStringLiteral("--by"), QStringLiteral("session"), QStringLiteral("-")}
        << QByteArray(kSummary) << 2 << QStringLiteral("not participant or participant,session");
    QTest::newRow("--plot with --by")
        << QStringList{QStringLiteral("--by"), QStringLiteral("participant"),
                       QStringLiteral("--plot"), QStringLiteral("a.png"), QStringLiteral("RECORD")}
        << QByteArray() << 2 << QStringLiteral("--report draws one per group");
    QTest::newRow("report not a PDF")
        << QStringList{QStringLiteral("--report"), QStringLiteral("report.png"),
                       QStringLiteral("-")}
        << QByteArray(kSummary) << 2 << QStringLiteral("must end in .pdf");
    // EMPTY is replaced with a folder that refusals creates and leaves empty.
    QTest::newRow("a folder without records")
        << QStringList{QStringLiteral("EMPTY")} << QByteArray() << 2
        << QStringLiteral("holds no records");
    // Also status 1, with the path of the table that could not be written in the message.
    QTest::newRow("table cannot be written")
        << QStringList{QStringLiteral("--simulations"), QStringLiteral("0"),
                       QStringLiteral("--table"), QStringLiteral("/nonexistent/t.tsv"),
                       QStringLiteral("-")}
        << QByteArray(kSummary) << 1 << QStringLiteral("/nonexistent/t.tsv");
    // Help ends with status 0 and no message to check.
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << QByteArray() << 0
                          << QString();
    // Qt's help option brings it, and the command answered it as a fit of no file.
    QTest::newRow("--help-all, which the help does not offer")
        << QStringList{QStringLiteral("--help-all")} << QByteArray() << 2
        << QStringLiteral("Unknown option 'help-all'");
}

void TestFitCommand::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Placeholders are swapped for real paths only here, since the data rows cannot see the test
    // object's folder.
    arguments.replaceInStrings(QStringLiteral("RECORD"), m_record);
    const QString empty = m_dir.filePath(QStringLiteral("empty"));
    // mkpath also succeeds when the folder already exists, so every row may create it again.
    QVERIFY(QDir().mkpath(empty));
    arguments.replaceInStrings(QStringLiteral("EMPTY"), empty);
    const Run run = runFit(arguments, input);
    QCOMPARE(run.status, status);
    if (!message.isEmpty())
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refusal with status 2 must print nothing on standard output. Status 1 rows may already
    // have written their results.
    if (status == 2)
        QVERIFY(run.out.isEmpty());
}

void TestFitCommand::help() {
    const Run run = runFit({QStringLiteral("--help")});
    QCOMPARE(run.status, 0);
    // The usage line must open the help exactly, and the first 80 characters are shown on failure.
    QVERIFY2(run.out.startsWith(QLatin1String("Usage: ombrevast-lab fit [options] FILE...\n")),
             qPrintable(run.out.left(80)));
    // Every option named here must appear somewhere in the help.
    for (const char *option :
         {"--sigmoid", "--json", "--plot", "--by", "--table", "--report", "--participant",
          "--session", "--launch", "--run", "--simulations", "--seed", "--threads"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
}

// Input faults, command-line faults (the command's and Qt's parser's), the
// warnings of answers that pin nothing down, and the help, in English and in
// Japanese. Each row names fragments that carry the message's meaning, with
// its file, line, option and column names and numbers as given; the first
// English fragment must be gone in Japanese. `machine` is what a script
// reads on standard output, English in both.
void TestFitCommand::messagesInTheChosenLanguage_data() {
    // Each case becomes two rows, one for "en" and one for "ja", 20 in all.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("onStandardOutput");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("fragments");
    QTest::addColumn<QString>("machine");

    // Seven levels, 0 to 60 in steps of 10, each answered yes 10 times out of 10.
    QByteArray allYes = "level\tyes\tn\n";
    for (int level = 0; level <= 60; level += 10)
        allYes += QByteArray::number(level) + "\t10\t10\n";
    // A record whose one row has the response X, which no record accepts.
    const QByteArray badResponse = QByteArray(kRecordHeader) +
                                   "sub-p1\t1\t2026-12-01T10:00:00+09:00\t1\t1\t5\tlevel.bmp\tX\t"
                                   "y\t1.0\t0.5\n";
    // Reads the input from standard input with default settings.
    const QStringList stdinOnly{QStringLiteral("-")};
    // Zero simulations, for the cases that reach a fit.
    const QStringList quick{QStringLiteral("--simulations"), QStringLiteral("0"),
                            QStringLiteral("-")};
    // The English and Japanese fragments of one message. machine is text that must appear on
    // standard output in either language.
    struct Case {
        const char *name;
        QStringList arguments;
        QByteArray input;
        int status;
        bool onStandardOutput;
        QStringList english;
        QStringList japanese;
        QString machine;
    };
    // The first English fragment of each case is the one that must vanish in Japanese, so it
    // should be text that a translation changes.
    const std::vector<Case> cases{
        {"a line with too few fields",
         stdinOnly,
         "level\tyes\tn\n0\t1\t5\n5\t2\n",
         2,
         false,
         {QStringLiteral("standard input:3: 2 fields, the header has 3")},
         {QStringLiteral("標準入力:3: "), QStringLiteral("フィールドが 2 個"),
          QStringLiteral("見出し行は 3 個")},
         {}},
        {"a missing column",
         stdinOnly,
         "level,n\n0,5\n",
         2,
         false,
         {QStringLiteral("standard input:1: summary table has no column 'yes'")},
         {QStringLiteral("標準入力:1: 集計表に yes の列がありません")},
         {}},
        {"a record's response",
         stdinOnly,
         badResponse,
         2,
         false,
         {QStringLiteral("standard input:2: response 'X' is not Y, N or n/a")},
         {QStringLiteral("標準入力:2: response の値 'X' が Y、N、n/a のどれでもありません")},
         {}},
        {"an option's value",
         {QStringLiteral("--sigmoid"), QStringLiteral("probit"), QStringLiteral("-")},
         {},
         2,
         false,
         {QStringLiteral("--sigmoid: 'probit' is not norm, logistic or weibull")},
         {QStringLiteral("--sigmoid: 「probit」は norm、logistic、weibull のどれでもありません")},
         {}},
        {"Qt's parser",
         {QStringLiteral("--frobnicate")},
         {},
         2,
         false,
         {QStringLiteral("Unknown option 'frobnicate'. (see --help)")},
         {QStringLiteral("不明なオプション「frobnicate」です。（--help を参照）")},
         {}},
        {"every answer Y, with the JSON",
         QStringList{QStringLiteral("--json")} + quick,
         allYes,
         0,
         false,
         {QStringLiteral("ombrevast-lab fit: warning: every answer is Y"),
          QStringLiteral("lowest level (0)")},
         {QStringLiteral("ombrevast-lab fit: 警告: すべての回答が Y です"),
          QStringLiteral("閾値が最も低い level（0）以下"), QStringLiteral("事前分布")},
         QStringLiteral("\"every answer is Y: the data say only")},
        {"every answer Y, in the readable table",
         quick,
         allYes,
         0,
         true,
         {QStringLiteral("warning: every answer is Y")},
         {QStringLiteral("警告: すべての回答が Y です"), QStringLiteral("level（0）以下")},
         QStringLiteral("threshold")},
        {"a table that cannot be written",
         QStringList{QStringLiteral("--table"), QStringLiteral("/nonexistent/t.tsv")} + quick,
         kSummary,
         1,
         false,
         {QStringLiteral("cannot write /nonexistent/t.tsv"),
          QStringLiteral("No such file or directory")},
         {QStringLiteral("/nonexistent/t.tsv を書き込めません"),
          QStringLiteral("それ自体か、そこへの途中のフォルダがありません")},
         {}},
        {"a file that cannot be opened",
         QStringList{QStringLiteral("/nonexistent/summary.tsv")},
         {},
         2,
         false,
         {QStringLiteral("/nonexistent/summary.tsv: cannot be opened: No such file or directory")},
         {QStringLiteral("/nonexistent/summary.tsv: 開けません: "
                         "それ自体か、そこへの途中のフォルダがありません (")},
         {}},
        {"the help",
         {QStringLiteral("--help")},
         {},
         0,
         true,
         {QStringLiteral("Usage: ombrevast-lab fit [options] FILE..."),
          QStringLiteral("--sigmoid <name>")},
         {QStringLiteral("使い方: ombrevast-lab fit [オプション] FILE..."),
          QStringLiteral("--sigmoid <name>"), QStringLiteral("累積正規分布"),
          QStringLiteral("--language <code>")},
         {}},
    };
    // The "ja" row keeps the English list too, so the test can check that its first entry is
    // absent.
    for (const Case &c : cases) {
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("ja")})
            QTest::addRow("%s, %s", c.name, qPrintable(language))
                << language << c.arguments << c.input << c.status << c.onStandardOutput << c.english
                << (language == QLatin1String("en") ? c.english : c.japanese) << c.machine;
    }
}

void TestFitCommand::messagesInTheChosenLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(bool, onStandardOutput);
    QFETCH(QStringList, english);
    QFETCH(QStringList, fragments);
    QFETCH(QString, machine);
    // --language is put before the case's own arguments.
    const Run run = runFit(QStringList{QStringLiteral("--language"), language} + arguments, input);
    QCOMPARE(run.status, status);
    // Help and the readable table's warning are read from standard output; everything else from
    // standard error.
    const QString &text = onStandardOutput ? run.out : run.err;
    for (const QString &fragment : fragments)
        QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral("\n---\n") + text));
    // For Japanese, the first English fragment must not appear, which catches a message left
    // untranslated.
    if (language != QLatin1String("en"))
        QVERIFY2(!text.contains(english.front()), qPrintable(text));
    // Checked in both languages, so output meant for scripts stays English.
    if (!machine.isEmpty())
        QVERIFY2(run.out.contains(machine), qPrintable(run.out));
}

// The language as the locale asks for it, the first of its languages that
// has a translation, else English; --language over it.
void TestFitCommand::languageFromTheLocale_data() {
    // Each row gives NAME=value variables for the locale, extra arguments, and whether the
    // messages should come out in Japanese.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("japanese");
    const QStringList none;
    const QString japaneseLang = QStringLiteral("LANG=ja_JP.UTF-8");
    // LANGUAGE=ja outranks LANG=C.UTF-8.
    QTest::newRow("LANGUAGE=ja") << QStringList{QStringLiteral("LANGUAGE=ja"),
                                                QStringLiteral("LANG=C.UTF-8")}
                                 << none << true;
    QTest::newRow("LANG=ja_JP.UTF-8") << QStringList{japaneseLang} << none << true;
    QTest::newRow("LC_ALL=ja_JP.UTF-8")
        << QStringList{QStringLiteral("LC_ALL=ja_JP.UTF-8")} << none << true;
    QTest::newRow("LC_MESSAGES=ja_JP.UTF-8")
        << QStringList{QStringLiteral("LC_MESSAGES=ja_JP.UTF-8")} << none << true;
    // German has no translation here, so the next language in LANGUAGE, Japanese, is used.
    QTest::newRow("German first, then Japanese")
        << QStringList{QStringLiteral("LANGUAGE=de:ja"), QStringLiteral("LANG=de_DE.UTF-8")} << none
        << true;
    // English comes first in LANGUAGE and wins over both the later "ja" and LANG.
    QTest::newRow("English first, then Japanese")
        << QStringList{QStringLiteral("LANGUAGE=en:ja"), japaneseLang} << none << false;
    // German has no translation here and nothing else is asked for, so the messages stay English.
    QTest::newRow("German only") << QStringList{QStringLiteral("LANG=de_DE.UTF-8")} << none
                                 << false;
    QTest::newRow("no locale") << none << none << false;
    // --language overrides the locale in both directions, and its "=" form is also accepted.
    QTest::newRow("--language en over LANG")
        << QStringList{japaneseLang}
        << QStringList{QStringLiteral("--language"), QStringLiteral("en")} << false;
    QTest::newRow("--language=en over LANGUAGE")
        << QStringList{QStringLiteral("LANGUAGE=ja")}
        << QStringList{QStringLiteral("--language=en")} << false;
    QTest::newRow("--language ja in an English locale")
        << QStringList{QStringLiteral("LANG=en_US.UTF-8")}
        << QStringList{QStringLiteral("--language"), QStringLiteral("ja")} << true;
}

void TestFitCommand::languageFromTheLocale() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(bool, japanese);
    // No file: a refusal before anything is read.
    const Run run = runFit(arguments, {}, localeEnvironment(environment));
    QCOMPARE(run.status, 2);
    const QString expected = japanese ? QStringLiteral("入力ファイルがありません（--help を参照）")
                                      : QStringLiteral("no input file (see --help)");
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
}

// The test runs under a non-GUI application object, with the slots above as its tests.
QTEST_GUILESS_MAIN(TestFitCommand)
#include "tst_fitcommand.moc"
