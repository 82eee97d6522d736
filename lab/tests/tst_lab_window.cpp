// The lab edition's window in this process, driven with key and mouse events
// delivered to its window as the window system delivers them; the record
// read back from the file.
#include "record/tests/filesizelimit.h"
#include "ui/tests/windowfixture.h"

#include "lab/labsession.h"
#include "lab/sidecarinfo.h"
#include "record/columns.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrevast;
using record::testing::FileSizeLimit;
using ui::testing::WindowFixture;

namespace {

record::Launch launchAt(const char *iso) {
    record::Launch launch = record::Launch::now();
    launch.iso8601 = iso;
    return launch;
}

// One launch: the window and its record.
struct LabRun {
    LabRun(const QString &folder, const record::Launch &launch, std::uint32_t seed = 2017)
        : fixture(seed)
        , session({QStringLiteral("P7"), QStringLiteral("2"), folder},
                  lab::sidecarInfo(ui::testing::pictures().reference(), nullptr, {}), launch) {
        session.attach(fixture.mainWindow());
    }
    ui::MainWindow &window() { return fixture.mainWindow(); }
    // Waits until the stimulus view has painted the picture it now holds.
    bool painted() {
        return QTest::qWaitFor([&] { return window().stimulusView()->paintedAt().has_value(); });
    }
    void type(char c) {
        fixture.type(c);
        QVERIFY(painted());
    }
    QString notice() { return window().saveNotice()->text(); }

    WindowFixture fixture;
    lab::LabSession session;
};

QList<QStringList> rows(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QList<QStringList> out;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
        out.append(line.split(u'\t'));
    return out;
}

QString header() {
    return QString::fromStdString(record::headerLine()).trimmed();
}

} // namespace

class LabWindowTest : public QObject {
    Q_OBJECT

private slots:
    void typedRunsGiveTheRightRowsInTheRightColumns();
    void aWriteFailureTurnsTheNoticeAndRecovers();
    void aLaterLaunchAppends();
    void aHeldKeyAnswersOnce_data();
    void aHeldKeyAnswersOnce();
    void whatTheStartFoundIsShownUntilTheFirstAnswer();
};

void LabWindowTest::typedRunsGiveTheRightRowsInTheRightColumns() {
    QTemporaryDir folder;
    QString path;
    // What each row must say: run, position, level index, response, key.
    struct Expected {
        int run, position, levelIndex;
        QString response, key;
    };
    QList<Expected> expected;
    {
        LabRun lab(folder.path(), launchAt("2026-12-16T10:00:00.000+09:00"));
        path = QString::fromStdString(lab.session.recording().tsvPath);
        QCOMPARE(lab.notice(), QStringLiteral(u"自動保存: ") + path);
        QVERIFY(lab.fixture.active());
        QVERIFY(lab.painted());

        lab.type('y'); // starts the run: no row
        const QString keys = QStringLiteral("YyNn-YNyn-nY.");
        for (int p = 1; p <= 13; ++p) {
            const int level = lab.fixture.order(p);
            const QChar k = keys[p - 1];
            if (k == u'-') {
                lab.fixture.click(lab.window().startButton());
                QVERIFY(lab.painted());
                expected.append({1, p, level, "n/a", "n/a"});
            } else if (k == u'.') {
                // Enter on the focused start button passes over too.
                lab.fixture.key(Qt::Key_Return);
                expected.append({1, p, level, "n/a", "n/a"});
            } else {
                lab.type(k.toLatin1());
                expected.append({1, p, level, k.toUpper(), k});
            }
        }
        lab.type('y');                   // after the run: nothing
        lab.fixture.key(Qt::Key_Return); // the next-run button has the focus
        QVERIFY(lab.painted());
        for (int p = 1; p <= 3; ++p) {
            expected.append({2, p, lab.fixture.order(p), "N", "n"});
            lab.type('n');
        }
        QCOMPARE(rows(path).size(), 1 + 16);
    }

    const QList<QStringList> file = rows(path);
    QCOMPARE(file.front().join(u'\t'), header());
    QCOMPARE(file.size(), 1 + expected.size());
    double previousOnset = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QStringList &row = file[i + 1];
        const Expected &e = expected[i];
        const QString level = QString::number(5 * (e.levelIndex - 1));
        QCOMPARE(row.size(), 13);
        // Painted offscreen: no refresh to count.
        QCOMPARE(row.mid(11), (QStringList{"n/a", "n/a"}));
        QCOMPARE(
            row.mid(0, 9),
            (QStringList{"sub-P7", "2", "2026-12-16T10:00:00.000+09:00", QString::number(e.run),
                         QString::number(e.position), level,
                         QStringLiteral("Image%1.bmp").arg(level, 2, u'0'), e.response, e.key}));
        // Onsets in seconds with six decimals, growing step by step;
        // response times with three.
        static const QRegularExpression onset(QStringLiteral("^\\d+\\.\\d{6}$"));
        static const QRegularExpression seconds(QStringLiteral("^\\d+\\.\\d{3}$"));
        QVERIFY2(onset.match(row[9]).hasMatch(), qPrintable(row[9]));
        QVERIFY(row[9].toDouble() >= previousOnset);
        previousOnset = row[9].toDouble();
        if (e.response == u"n/a") {
            QCOMPARE(row[10], "n/a");
        } else {
            QVERIFY2(seconds.match(row[10]).hasMatch(), qPrintable(row[10]));
            QVERIFY(row[10].toDouble() < 60);
        }
    }
    // Every level once per run.
    QSet<QString> run1;
    for (qsizetype i = 1; i <= 13; ++i)
        run1.insert(file[i][5]);
    QCOMPARE(run1.size(), 13);
}

void LabWindowTest::aWriteFailureTurnsTheNoticeAndRecovers() {
    QTemporaryDir folder;
    FileSizeLimit limit;
    LabRun lab(folder.path(), record::Launch::now());
    const QString path = QString::fromStdString(lab.session.recording().tsvPath);
    const QColor normal = lab.window().saveNotice()->palette().color(QPalette::WindowText);
    QVERIFY(lab.painted());
    lab.type('y');
    lab.type('y');
    lab.type('n');
    QCOMPARE(rows(path).size(), 3);

    // The disk is full: the experiment goes on, the notice says why.
    limit.set(QFile(path).size());
    lab.type('y');
    lab.type('N');
    // The reason in the participant's language, the system's own text after it.
    const QString reason = QStringLiteral(u"ファイルが許されている最大の大きさに達しています (") +
                           QString::fromLocal8Bit(std::strerror(EFBIG)) + u')';
    QVERIFY2(lab.notice().startsWith(QStringLiteral(u"記録停止: ") + reason +
                                     QStringLiteral(u"（未記録 2 件")),
             qPrintable(lab.notice()));
    QVERIFY(lab.window().saveNotice()->palette().color(QPalette::WindowText) != normal);
    QCOMPARE(lab.fixture.step(), 5);
    QCOMPARE(lab.window().answerGrid()->cell(lab.fixture.order(4), 1), "N");
    QCOMPARE(rows(path).size(), 3);

    // Room again: the next step writes everything pending, in order.
    limit.lift();
    lab.type('n');
    QCOMPARE(lab.notice(), QStringLiteral(u"自動保存: ") + path);
    QCOMPARE(lab.window().saveNotice()->palette().color(QPalette::WindowText), normal);
    const QList<QStringList> file = rows(path);
    QCOMPARE(file.size(), 1 + 5);
    for (int p = 1; p <= 5; ++p)
        QCOMPARE(file[p][4], QString::number(p));
    QCOMPARE((QStringList{file[3][8], file[4][8], file[5][8]}), (QStringList{"y", "N", "n"}));
}

void LabWindowTest::aLaterLaunchAppends() {
    QTemporaryDir folder;
    QString path;
    for (const char *launch : {"2026-12-16T10:00:00.000+09:00", "2026-12-16T11:00:00.000+09:00"}) {
        LabRun lab(folder.path(), launchAt(launch));
        path = QString::fromStdString(lab.session.recording().tsvPath);
        QVERIFY(lab.painted());
        lab.type('y');
        lab.type('y');
        lab.type('n');
    }
    const QList<QStringList> file = rows(path);
    QCOMPARE(file.size(), 1 + 4);
    QCOMPARE(file[0].join(u'\t'), header());
    QCOMPARE((QStringList{file[1][2], file[2][2], file[3][2], file[4][2]}),
             (QStringList{"2026-12-16T10:00:00.000+09:00", "2026-12-16T10:00:00.000+09:00",
                          "2026-12-16T11:00:00.000+09:00", "2026-12-16T11:00:00.000+09:00"}));
    // The second launch's run is numbered on from the first's.
    QCOMPARE((QStringList{file[1][3], file[3][3], file[4][4]}), (QStringList{"1", "2", "2"}));
}

// A held key in the lab edition answers, steps and records once, however its
// repeats come: marked by Qt, as presses without a release between (X11's
// detectable auto-repeat), or as marked release and press pairs; a key
// pressed again after its release counts again.
void LabWindowTest::aHeldKeyAnswersOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // Each a press (p), a repeat marked by Qt (r), a press again without a
    // release (P), a marked release (u), or a release (R).
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("responses");

    QTest::newRow("held N, repeats marked") << int(Qt::Key_N) << "n"
                                            << "prrrrR" << 2 << "N";
    QTest::newRow("held N, presses without release") << int(Qt::Key_N) << "n"
                                                     << "pPPPR" << 2 << "N";
    QTest::newRow("held N, marked release and press pairs") << int(Qt::Key_N) << "n"
                                                            << "purururR" << 2 << "N";
    QTest::newRow("held Y, then pressed again") << int(Qt::Key_Y) << "y"
                                                << "prrRprR" << 3 << "YY";
    QTest::newRow("held Enter on the start button passes one level") << int(Qt::Key_Return) << "\r"
                                                                     << "prrrrR" << 2 << "n/a";
}

void LabWindowTest::aHeldKeyAnswersOnce() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, events);
    QFETCH(int, step);
    QFETCH(QString, responses);
    QTemporaryDir folder;
    QString path;
    {
        LabRun lab(folder.path(), record::Launch::now());
        path = QString::fromStdString(lab.session.recording().tsvPath);
        QVERIFY(lab.painted());
        lab.fixture.key(Qt::Key_Return); // starts the run
        QCOMPARE(lab.fixture.step(), 1);
        const auto k = Qt::Key(key);
        for (QChar e : events) {
            const bool press = e == u'p' || e == u'P' || e == u'r';
            const bool marked = e == u'r' || e == u'u';
            QTest::simulateEvent(lab.fixture.window(), press, k, Qt::NoModifier, text, marked);
        }
        QCOMPARE(lab.fixture.step(), step);
    }
    const QList<QStringList> file = rows(path);
    QString recorded;
    for (qsizetype i = 1; i < file.size(); ++i)
        recorded += file[i][7];
    QCOMPARE(recorded, responses);
}

// A record a power cut left with an unfinished last line: the next launch
// moves it to the fragments file and says so in the notice under the grid,
// in the warning colour, until the first answer; then the notice names the
// record as usual.
void LabWindowTest::whatTheStartFoundIsShownUntilTheFirstAnswer() {
    QTemporaryDir folder;
    QString path;
    {
        LabRun lab(folder.path(), launchAt("2026-12-16T10:00:00.000+09:00"));
        path = QString::fromStdString(lab.session.recording().tsvPath);
        QVERIFY(lab.painted());
        lab.type('y');
        lab.type('y');
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("sub-P7\t2\t2026-12-16T10:00:00.000+09:00\t1\t2\t3");
    file.close();

    LabRun lab(folder.path(), launchAt("2026-12-16T11:00:00.000+09:00"));
    QLabel *notice = lab.window().saveNotice();
    const QColor normal = lab.window().palette().color(QPalette::WindowText);
    QVERIFY2(notice->toolTip().contains(path + QStringLiteral(" ended in an unfinished line")),
             qPrintable(notice->toolTip()));
    QVERIFY(notice->toolTip().contains(path.chopped(4) + QStringLiteral("_fragments.txt")));
    QVERIFY(notice->palette().color(QPalette::WindowText) != normal);
    QVERIFY(lab.painted());
    lab.type('y'); // starts the run: no answer yet
    QVERIFY(notice->toolTip().contains(u"unfinished line"));
    lab.type('n');
    QCOMPARE(lab.notice(), QStringLiteral(u"自動保存: ") + path);
    QCOMPARE(notice->palette().color(QPalette::WindowText), normal);
}

QTEST_MAIN(LabWindowTest)
#include "tst_lab_window.moc"
