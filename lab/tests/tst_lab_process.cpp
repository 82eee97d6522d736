// The program itself, started as a user starts it, for what happens before
// any window: the command line and a record that cannot be opened.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

// Each slot starts the program as a separate process, through run() or its own QProcess, and
// judges it only by its exit status, its standard output and error, and the files it left on disk.
class LabProcessTest : public QObject {
    Q_OBJECT

private slots:
    void refusesBeforeAnyWindow_data();
    void refusesBeforeAnyWindow();
    void helpAndVersion_data();
    void helpAndVersion();
    void noRuntimeFolderLeftBehind();
    void recordsTheParticipantsLanguage_data();
    void recordsTheParticipantsLanguage();
    void followsTheLocale_data();
    void followsTheLocale();
    void aRelaunchUnderOtherConditionsIsDescribedAndTold();
};

namespace {

// Status -1 with empty texts is what run() returns for a process it had to kill, so a test that
// expects 0 or 2 fails on a program that stayed open.
struct Result {
    int status = -1;
    QString out, err;
};

// The session's runtime folder: a fresh one, or none named at all (with
// TMPDIR the folder given), as in some sessions.
struct Runtime {
    // When true, run() points XDG_RUNTIME_DIR at its own fresh folder; when false, it removes
    // XDG_RUNTIME_DIR and sets TMPDIR to tmpdir, which is empty unless the caller fills it.
    bool named = true;
    QString tmpdir;
};

// The locale's variables as the session sets them; none by default.
using Locale = QMap<QString, QString>;

// Builds the child's environment from the system's, then overrides the runtime folder, HOME, the
// documents folder and the platform plugin. With the offscreen plugin no display is needed. It
// waits up to 20 s and returns the exit code with both streams; a process still running then is
// killed and reported as status -1.
Result run(const QStringList &arguments, const QString &home, const Runtime &session = {},
           const Locale &locale = {}) {
    QTemporaryDir runtime;
    // Owner-only access, the mode Qt expects of a runtime folder; with other modes Qt warns on
    // standard error, which the tests read.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (session.named) {
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    } else {
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), session.tmpdir);
    }
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // All four locale variables go before the case's own are put in, so a LANGUAGE or LC_ALL of
    // the host cannot outrank the LANG a row of followsTheLocale sets.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QLatin1String(name));
    for (auto [name, value] : locale.asKeyValueRange())
        env.insert(name, value);
    process.setProcessEnvironment(env);
    // The program's path comes from the OMBREVAST_LAB macro, which is used here as a string
    // literal.
    process.start(QStringLiteral(OMBREVAST_LAB), arguments);
    // A window would wait for the user: a process still running is a failure.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        // An empty Result, status -1.
        return {};
    }
    // Both streams are decoded with the local 8-bit encoding, the same one the expected strerror
    // texts are read with.
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Everything below `folder`, as relative paths with sizes.
QStringList contents(const QString &folder) {
    // Recurses with hidden entries included and sorts by name, so two snapshots compare equal only
    // if no entry was added, removed or changed in size. For a file a of 7 bytes and a folder d
    // holding x of 3 bytes, the list is "a 7", "d <size of d>", "d/x 3".
    QStringList out;
    QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        out.append(entry.fileName() + u' ' + QString::number(entry.size()));
        if (entry.isDir())
            for (const QString &inner : contents(entry.filePath()))
                out.append(entry.fileName() + u'/' + inner);
    }
    return out;
}

// The record's name for participant 01 with no session label, the name the program gives when
// --session is absent.
const QString record = QStringLiteral("sub-01_task-colourconstancy_beh.tsv");

} // namespace

// Each row is a command line that the program must refuse with status 2 before it creates or
// changes anything.
void LabProcessTest::refusesBeforeAnyWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    // In arguments and message, %T stands for the temporary folder.
    QTest::addColumn<QString>("message");

    // The system's wording of the error, read in the test at run time, because it differs between
    // systems.
    const QString strerrorNotDir = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTest::newRow("unknown option") << QStringList{"--participant", "01", "--outputdir", "%T/r"}
                                    << "Unknown option 'outputdir'";
    QTest::newRow("participant not a label")
        << QStringList{"--participant", "01_a", "--output-dir", "%T/r"}
        << "--participant: \"01...\" has '_' at position 3";
    QTest::newRow("session not a label")
        << QStringList{"--participant", "01", "--session", "", "--output-dir", "%T/r"}
        << "--session: empty";
    // refusesBeforeAnyWindow makes %T/file a plain file, so a folder below it cannot exist.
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
        << "--display-profile: the display profile in the file %T/none.icc cannot be read: " +
               QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("display profile a folder")
        << QStringList{"--participant", "01", "--output-dir", "%T/r", "--display-profile", "%T"}
        << "--display-profile: the display profile in the file %T cannot be read: " +
               QString::fromLocal8Bit(std::strerror(EISDIR));
    // 240 characters, over the limit of 100 that the message names.
    QTest::newRow("label too long for a file name")
        << QStringList{"--participant", QString(240, u'a'), "--output-dir", "%T/r"}
        << "--participant: 240 characters; a label may have at most 100";
    // Where version 1.0 put the record, flat in the records folder.
    QTest::newRow("another program's file")
        << QStringList{"--participant", "01", "--output-dir", "%T/foreign"}
        << "cannot use the record file %T/foreign/" + record +
               ": it is not a record of this program";
}

// Sets up the temporary folder with a plain file and a foreign folder. That folder holds a file
// with the record's name whose header the program must not accept as its own. It snapshots the
// folder, puts the real path in for %T, runs with HOME there, and requires status 2, the program's
// prefix, the message, nothing on standard output and an unchanged folder.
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
    const QStringList before = contents(t);

    // %T can only be replaced here, once the temporary path is known.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%T"), t);
    message.replace(QStringLiteral("%T"), t);

    const Result result = run(arguments, t);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.startsWith(QStringLiteral("ombrevast-lab: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(result.out, QString());
    // Sizes are part of the snapshot, so this also shows the foreign file was not rewritten and no
    // folder was left behind.
    QCOMPARE(contents(t), before);
}

// Both options must succeed with status 0 and print to standard output. The version text is
// "ombrevast-lab ", then the OMBREVAST_VERSION literal, then a newline, joined by string-literal
// concatenation.
void LabProcessTest::helpAndVersion_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output");
    QTest::newRow("help") << "--help"
                          << "--participant <label>";
    QTest::newRow("version") << "--version"
                             << "ombrevast-lab " OMBREVAST_VERSION "\n";
}

// Run with an empty home, which must still be empty afterwards.
void LabProcessTest::helpAndVersion() {
    QFETCH(QString, option);
    QFETCH(QString, output);
    QTemporaryDir home;
    const Result result = run({option}, home.path());
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(output), qPrintable(result.out));
    QCOMPARE(contents(home.path()), QStringList());
}

// Qt looks for the runtime folder once the application object exists, here
// before the record is refused; in a session that names none it would warn
// and leave $TMPDIR/runtime-<user> behind.
void LabProcessTest::noRuntimeFolderLeftBehind() {
    // A session without XDG_RUNTIME_DIR. The run must fail on /proc as usual, print no warning
    // that names XDG_RUNTIME_DIR, and leave both TMPDIR and home empty.
    QTemporaryDir home;
    QTemporaryDir tmpdir;
    const Result result = run({"--participant", "01", "--output-dir", "/proc"}, home.path(),
                              Runtime{false, tmpdir.path()});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.startsWith(
                 QStringLiteral("ombrevast-lab: cannot create the folder /proc/sub-01")),
             qPrintable(result.err));
    QVERIFY2(!result.err.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(result.err));
    QCOMPARE(contents(tmpdir.path()), QStringList());
    QCOMPARE(contents(home.path()), QStringList());
}

// The help and the errors in the language the locale asks for, as Qt reads
// it, English where no translation fits; --language chooses over the locale.
void LabProcessTest::followsTheLocale_data() {
    // The variables given to run(), which clears the host's locale first.
    QTest::addColumn<Locale>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // the start of standard output, or of standard error

    const QString usage = QStringLiteral("Usage: ombrevast-lab [options]\n");
    const QString japanese = QStringLiteral(u"使い方: ombrevast-lab [オプション]\n");
    const QStringList help{"--help"};
    QTest::newRow("no locale") << Locale{} << help << 0 << usage;
    QTest::newRow("LANG ja") << Locale{{"LANG", "ja_JP.UTF-8"}} << help << 0 << japanese;
    QTest::newRow("LANG en") << Locale{{"LANG", "en_US.UTF-8"}} << help << 0 << usage;
    QTest::newRow("LANG de: no translation")
        << Locale{{"LANG", "de_DE.UTF-8"}} << help << 0 << usage;
    // The rows rank the variables as LANGUAGE, then LC_ALL, then LC_MESSAGES, then LANG.
    QTest::newRow("LC_MESSAGES over LANG")
        << Locale{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}} << help << 0 << japanese;
    QTest::newRow("LC_ALL over LC_MESSAGES")
        << Locale{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}} << help << 0
        << japanese;
    QTest::newRow("LANGUAGE over LANG")
        << Locale{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja"}} << help << 0 << japanese;
    QTest::newRow("LANGUAGE en over LANG ja")
        << Locale{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en"}} << help << 0 << usage;
    // fr has no translation and is skipped, so ja, the next one in the list, is used.
    QTest::newRow("LANGUAGE: the first with a translation")
        << Locale{{"LANGUAGE", "fr:ja:en"}} << help << 0 << japanese;
    QTest::newRow("--language en over the locale")
        << Locale{{"LANG", "ja_JP.UTF-8"}} << QStringList{"--language", "en", "--help"} << 0
        << usage;
    QTest::newRow("--language=ja over the locale")
        << Locale{{"LANG", "en_US.UTF-8"}} << QStringList{"--language=ja", "--help"} << 0
        << japanese;
    // startsWith is used, so the whole two-line message must match from its first character,
    // including the "--help" hint on the second line.
    QTest::newRow("a wrong label in Japanese")
        << Locale{{"LANG", "ja_JP.UTF-8"}}
        << QStringList{"--participant", "0_1", "--output-dir", "/nonexistent"} << 2
        << QStringLiteral(u"ombrevast-lab: --participant: 「0...」の 2 文字目が「_」です。"
                          u"ラベルに使えるのは ASCII の英字 A-Z、a-z と数字 0-9 だけです\n"
                          u"詳しくは「ombrevast-lab --help」を実行して下さい。\n");
    // The expected text stops at "(" because what follows is the system's own text.
    QTest::newRow("a display profile that cannot be read, in Japanese")
        << Locale{{"LANG", "ja_JP.UTF-8"}}
        << QStringList{"--participant", "01", "--display-profile", "/nonexistent.icc"} << 2
        << QStringLiteral(
               u"ombrevast-lab: --display-profile: ファイル /nonexistent.icc にある"
               u"表示装置のプロファイルを読めません: それ自体か、そこへの途中のフォルダが"
               u"ありません (");
    // The record's faults come from the record's own catalogue, installed
    // beside the program's.
    QTest::newRow("a record fault in Japanese")
        << Locale{}
        << QStringList{"--language", "ja", "--participant", "01", "--output-dir", "/proc"} << 2
        << QStringLiteral(u"ombrevast-lab: フォルダ /proc/sub-01 を作れません: ");
    QTest::newRow("an unknown option in Japanese")
        << Locale{} << QStringList{"--language", "ja", "--outputdir", "x"} << 2
        << QStringLiteral(u"ombrevast-lab: 不明なオプション「outputdir」です。\n");
    // Only en and ja have files. Any other code is refused with status 2 before the missing
    // --output-dir could matter.
    QTest::newRow("a language with no file")
        << Locale{} << QStringList{"--participant-language", "fr", "--participant", "01"} << 2
        << QStringLiteral("ombrevast-lab: --participant-language: 'fr' is not a language of "
                          "this program; give one of en, ja\n");
}

// Compares the start of standard output on success, or of standard error otherwise, and requires
// the home folder to stay empty.
void LabProcessTest::followsTheLocale() {
    QFETCH(Locale, locale);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QTemporaryDir home;
    const Result result = run(arguments, home.path(), {}, locale);
    QCOMPARE(result.status, status);
    const QString &shown = status == 0 ? result.out : result.err;
    QVERIFY2(shown.startsWith(output), qPrintable(shown));
    QCOMPARE(contents(home.path()), QStringList());
}
// The participant's language, from the command line, is shown and recorded
// in the sidecar: the instructions as shown and the language's code.
void LabProcessTest::recordsTheParticipantsLanguage_data() {
    // The instructions the sidecar must hold word for word, and the language code stored beside
    // them.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<QString>("language");
    QTest::newRow("English")
        << QStringList{"--participant-language", "en"}
        << "If the strawberries look cyan (light blue), press the Y key.\n"
           "If the strawberries do not look cyan (light blue), press the N key."
        << "en";
    // The Japanese text has an ideographic space (U+3000) after Y and after N, and the comparison
    // is exact.
    QTest::newRow("Japanese by default")
        << QStringList{}
        << QStringLiteral(
               u"イチゴがシアン色（水色）に見える場合は、 Y\u3000のキーを押して下さい。\n"
               u"イチゴがシアン色（水色）に見えない場合は、 N\u3000のキーを押して下さい。")
        << "ja";
}

// Uses its own QProcess with no locale clean-up and no time limit on the run. It polls for the
// sidecar under sub-01/beh, then kills the program, which would otherwise wait at its window.
void LabProcessTest::recordsTheParticipantsLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, instructions);
    QFETCH(QString, language);
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMBREVAST_LAB),
                  arguments + QStringList{"--participant", "01", "--output-dir", home.path()});
    // The sidecar is written once the record opens, before the window shows.
    const QString sidecar =
        home.path() + QStringLiteral("/sub-01/beh/sub-01_task-colourconstancy_beh.json");
    // Polls the condition while processing events, for up to 20000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(sidecar), 20000);
    process.kill();
    process.waitForFinished();
    QFile file(sidecar);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(json.value("Instructions").toString(), instructions);
    QCOMPARE(json.value("InstructionsLanguage").toString(), language);
}

// The two launches of the same labels: colours managed, a red
// surround and Japanese instructions, then English and a green surround.
// The second says before its first answer what differs, and the sidecar
// describes each launch while its top level stays the first's.
void LabProcessTest::aRelaunchUnderOtherConditionsIsDescribedAndTold() {
    // Both launches share this home, so the second finds the first one's record and sidecar.
    QTemporaryDir home;
    const QString sidecar =
        home.path() + QStringLiteral("/sub-01/beh/sub-01_task-colourconstancy_beh.json");
    const QStringList launches[] = {
        {"--colour-managed", "--surround", "FF0000"},
        {"--participant-language", "en", "--surround", "00FF00"},
    };
    QString told;
    for (const QStringList &options : launches) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Makes the notice on standard error come out in English, as in the literal checked below;
        // LANGUAGE outranks any LANG the host has.
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        process.setProcessEnvironment(env);
        // On the first launch the sidecar does not exist yet, so the time is invalid, and any
        // written file then counts as a change.
        const QDateTime before = QFileInfo(sidecar).lastModified();
        process.start(QStringLiteral(OMBREVAST_LAB),
                      options + QStringList{"--participant", "01", "--output-dir", home.path()});
        // The notice is on standard error before the window shows.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(sidecar).lastModified() != before, 20000);
        // A short pause after the sidecar changes, so the standard error read after the kill holds
        // what the program printed next.
        QTest::qWait(500);
        process.kill();
        process.waitForFinished();
        // Overwritten on each launch; after the loop it holds the second launch's text.
        told = QString::fromLocal8Bit(process.readAllStandardError());
        // The first launch has no earlier launch to differ from.
        if (&options == &launches[0])
            QVERIFY2(!told.contains(u"differs"), qPrintable(told));
    }
    // The second launch drops --colour-managed, changes the surround, and gets English instead of
    // the default Japanese, so the instructions change too. That gives four names, in this order.
    QVERIFY2(told.contains(QStringLiteral("this launch differs from the earlier launches of ") +
                           home.path() +
                           QStringLiteral("/sub-01/beh/sub-01_task-colourconstancy_beh.tsv in: "
                                          "ColourManaged, Surround, InstructionsLanguage, "
                                          "Instructions")),
             qPrintable(told));
    QFile file(sidecar);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    // The top level keeps the first launch's language and surround.
    QCOMPARE(json.value("InstructionsLanguage").toString(), QStringLiteral("ja"));
    QCOMPARE(json.value("Surround").toObject().value("Colour").toString(),
             QStringLiteral("FF0000"));
    // QJsonObject iterates its keys in sorted order, so the first entry is the first launch only
    // if the keys sort in launch order.
    const QJsonObject described = json.value("Launches").toObject();
    QCOMPARE(described.size(), 2);
    const QJsonObject first = described.begin()->toObject();
    const QJsonObject second = (described.begin() + 1)->toObject();
    QVERIFY(first.value("ColourManaged").toBool());
    QVERIFY(!second.value("ColourManaged").toBool());
    QCOMPARE(second.value("Surround").toObject().value("Colour").toString(),
             QStringLiteral("00FF00"));
    QCOMPARE(second.value("InstructionsLanguage").toString(), QStringLiteral("en"));
    // The second launch's held-keys wording is in English, its participant language.
    QVERIFY(second.value("HeldKeys").toString().startsWith(u"one answer per press"));
}

// The test itself needs no GUI; the programs it starts run on the offscreen platform.
QTEST_GUILESS_MAIN(LabProcessTest)
#include "tst_lab_process.moc"
