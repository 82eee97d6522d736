// The program itself, started as a user starts it, for what happens before
// any window: the command line and a record that cannot be opened.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

class LabProcessTest : public QObject {
    Q_OBJECT

private slots:
    void refusesBeforeAnyWindow_data();
    void refusesBeforeAnyWindow();
    void helpAndVersion_data();
    void helpAndVersion();
    void noRuntimeFolderLeftBehind();
};

namespace {

// status stays -1 when the program had to be killed, which fails every test's check of the exit
// code.
struct Result {
    int status = -1;
    QString out, err;
};

// The session's runtime folder: a fresh one, or none named at all (with
// TMPDIR the folder given), as in some sessions.
struct Runtime {
    // When false, XDG_RUNTIME_DIR is removed and TMPDIR is set to tmpdir instead.
    bool named = true;
    QString tmpdir;
};

Result run(const QStringList &arguments, const QString &home, const Runtime &session = {}) {
    QTemporaryDir runtime;
    // Owner-only (0700), the permissions Qt expects of XDG_RUNTIME_DIR; other permissions would
    // make it warn on stderr.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (session.named) {
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    } else {
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), session.tmpdir);
    }
    // HOME, and the documents folder under it, point into a folder the caller inspects, so
    // anything the program writes there shows in contents.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    // The offscreen platform lets the program open a window with no display, so a window it should
    // not have opened waits instead of failing.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMBREVAST_LAB), arguments);
    // A window would wait for the user: a process still running is a failure.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Everything below `folder`, as relative paths with sizes.
QStringList contents(const QString &folder) {
    QStringList out;
    QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        // The size is listed too, so a rewritten file is caught even if its name stays; "a file\n"
        // gives "file 7".
        out.append(entry.fileName() + u' ' + QString::number(entry.size()));
        // A folder lists its own entry and then each inner entry prefixed with its name, as in
        // "foreign/" + record.
        if (entry.isDir())
            for (const QString &inner : contents(entry.filePath()))
                out.append(entry.fileName() + u'/' + inner);
    }
    return out;
}

const QString record = QStringLiteral("sub-01_task-colourconstancy_beh.tsv");

} // namespace

void LabProcessTest::refusesBeforeAnyWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    // In arguments and message, %T stands for the temporary folder.
    QTest::addColumn<QString>("message");

    // Expected reasons come from std::strerror at run time, so they match the system's own
    // wording.
    const QString strerrorNotDir = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTest::newRow("unknown option") << QStringList{"--participant", "01", "--outputdir", "%T/r"}
                                    << "Unknown option 'outputdir'";
    QTest::newRow("participant not a label")
        << QStringList{"--participant", "01_a", "--output-dir", "%T/r"}
        << "--participant: \"01...\" has '_' at position 3";
    QTest::newRow("session not a label")
        << QStringList{"--participant", "01", "--session", "", "--output-dir", "%T/r"}
        << "--session: empty";
    QTest::newRow("folder below a file")
        << QStringList{"--participant", "01", "--output-dir", "%T/file/records"}
        << "cannot use the folder %T/file: " + strerrorNotDir;
    QTest::newRow("a file system without room for files")
        << QStringList{"--participant", "01", "--output-dir", "/proc"}
        << "cannot create the folder /proc/sub-01: " +
               QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("surround not a colour")
        << QStringList{"--participant", "01", "--output-dir", "%T/r", "--surround", "80808"}
        << "--surround: '80808' is not a colour";
    QTest::newRow("surround with a hash")
        << QStringList{"--participant", "01", "--output-dir", "%T/r", "--surround", "#808080"}
        << "--surround: '#808080' is not a colour";
    QTest::newRow("display profile missing")
        << QStringList{"--participant",     "01",         "--output-dir", "%T/r",
                       "--display-profile", "%T/none.icc"}
        << "--display-profile: cannot read %T/none.icc: " +
               QString::fromLocal8Bit(std::strerror(ENOENT));
    // Only the start is fixed: contains accepts any reason after the colon.
    QTest::newRow("display profile a folder")
        << QStringList{"--participant", "01", "--output-dir", "%T/r", "--display-profile", "%T"}
        << "--display-profile: cannot read %T: ";
    QTest::newRow("label too long for a file name")
        << QStringList{"--participant", QString(240, u'a'), "--output-dir", "%T/r"}
        << "--participant: 240 characters; a label may have at most 100";
    // Where version 1.0 put the record, flat in the records folder.
    QTest::newRow("another program's file")
        << QStringList{"--participant", "01", "--output-dir", "%T/foreign"}
        << "cannot use the record file %T/foreign/" + record +
               ": it is not a record of this program";
}

void LabProcessTest::refusesBeforeAnyWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir temp;
    const QString t = temp.path();
    QFile file(t + "/file");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a file\n");
    file.close();
    QVERIFY(QDir(t).mkpath("foreign"));
    QFile foreign(t + "/foreign/" + record);
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("onset\tduration\n");
    foreign.close();
    // Taken before the run, so the final comparison proves the program neither created nor changed
    // anything under t, HOME included.
    const QStringList before = contents(t);

    // The temporary path is known only now, so %T is replaced here in both the arguments and the
    // message.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%T"), t);
    message.replace(QStringLiteral("%T"), t);

    const Result result = run(arguments, t);
    // 2 is the status every refusal must give; a killed run gives -1 and fails here.
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.startsWith(QStringLiteral("ombrevast-lab: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // Refusals go to stderr only.
    QCOMPARE(result.out, QString());
    QCOMPARE(contents(t), before);
}

void LabProcessTest::helpAndVersion_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output");
    QTest::newRow("help") << "--help"
                          << "--participant <label>";
    // Compile-time concatenation; the trailing newline makes sure nothing follows the version on
    // its line.
    QTest::newRow("version") << "--version"
                             << "ombrevast-lab " OMBREVAST_VERSION "\n";
}

void LabProcessTest::helpAndVersion() {
    QFETCH(QString, option);
    QFETCH(QString, output);
    QTemporaryDir home;
    const Result result = run({option}, home.path());
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(output), qPrintable(result.out));
    // Help and version must not write to the home folder either.
    QCOMPARE(contents(home.path()), QStringList());
}

// Qt looks for the runtime folder once the application object exists, here
// before the record is refused; in a session that names none it would warn
// and leave $TMPDIR/runtime-<user> behind.
void LabProcessTest::noRuntimeFolderLeftBehind() {
    QTemporaryDir home;
    QTemporaryDir tmpdir;
    // The folder /proc makes the record fail after the application object exists, which is the
    // moment the runtime folder is looked up.
    const Result result = run({"--participant", "01", "--output-dir", "/proc"}, home.path(),
                              Runtime{false, tmpdir.path()});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.startsWith(QStringLiteral("ombrevast-lab: cannot open the record file")),
             qPrintable(result.err));
    QVERIFY2(!result.err.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(result.err));
    // A runtime folder that Qt made in TMPDIR would show here.
    QCOMPARE(contents(tmpdir.path()), QStringList());
    QCOMPARE(contents(home.path()), QStringList());
}

QTEST_GUILESS_MAIN(LabProcessTest)
#include "tst_labprocess.moc"
