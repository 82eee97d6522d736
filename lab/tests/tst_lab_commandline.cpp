#include "lab/commandline.h"

#include <QDir>
#include <QTest>

using ombrevast::lab::CommandLine;
using ombrevast::lab::parseCommandLine;

Q_DECLARE_METATYPE(CommandLine::Action)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void languages_data();
    void languages();
    void defaultFolderIsUnderDocuments();
    void colourOptions_data();
    void colourOptions();
};

void CommandLineTest::parses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    // For Error, Help and Version: a piece of the text; otherwise participant|session|folder.
    QTest::addColumn<QString>("expected");

    const QString home = QDir::currentPath();
    QTest::newRow("participant only")
        << QStringList{"--participant", "P7"} << CommandLine::Action::Record << "P7||*";
    QTest::newRow("all three, = form")
        << QStringList{"--participant=01", "--session=2", "--output-dir=/tmp/records/"}
        << CommandLine::Action::Record << "01|2|/tmp/records";
    QTest::newRow("relative folder made absolute")
        << QStringList{"--participant", "01", "--output-dir", "rec"} << CommandLine::Action::Record
        << "01||" + home + "/rec";
    QTest::newRow("no participant asks")
        << QStringList{"--session", "3"} << CommandLine::Action::Ask << "|3|*";
    QTest::newRow("nothing asks") << QStringList{} << CommandLine::Action::Ask << "||*";
    QTest::newRow("bad participant")
        << QStringList{"--participant", "P-7"} << CommandLine::Action::Error
        << "ombrevast-lab: --participant: \"P...\" has '-' at position 2";
    QTest::newRow("empty participant")
        << QStringList{"--participant="} << CommandLine::Action::Error << "--participant: empty";
    QTest::newRow("bad session") << QStringList{"--participant", "1", "--session", "ses-1"}
                                 << CommandLine::Action::Error << "--session: \"ses...\"";
    QTest::newRow("unknown option")
        << QStringList{"--participants", "1"} << CommandLine::Action::Error
        << "Unknown option 'participants'";
    QTest::newRow("missing value") << QStringList{"--participant"} << CommandLine::Action::Error
                                   << "Missing value after '--participant'";
    QTest::newRow("stray argument") << QStringList{"--participant", "1", "extra"}
                                    << CommandLine::Action::Error << "unexpected argument 'extra'";
    QTest::newRow("given twice") << QStringList{"--participant", "1", "--participant", "2"}
                                 << CommandLine::Action::Error
                                 << "--participant is given more than once";
    QTest::newRow("empty folder") << QStringList{"--participant", "1", "--output-dir", ""}
                                  << CommandLine::Action::Error << "--output-dir: empty";
    QTest::newRow("help") << QStringList{"--help"} << CommandLine::Action::Help
                          << "--output-dir <folder>";
    QTest::newRow("help wins over errors") << QStringList{"--participant", "a-b", "-h"}
                                           << CommandLine::Action::Help << "--participant <label>";
    QTest::newRow("version") << QStringList{"--version"} << CommandLine::Action::Version
                             << "ombrevast-lab 1.2.3";
}

void CommandLineTest::parses() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, expected);

    const CommandLine line = parseCommandLine(arguments);
    QCOMPARE(line.action, action);
    if (action == CommandLine::Action::Record || action == CommandLine::Action::Ask) {
        const QStringList parts = expected.split(u'|');
        QCOMPARE(line.options.participant, parts[0]);
        QCOMPARE(line.options.session, parts[1]);
        if (parts[2] == u"*")
            QCOMPARE(line.options.folder, ombrevast::lab::defaultRecordsFolder());
        else
            QCOMPARE(line.options.folder, parts[2]);
        return;
    }
    QVERIFY2(line.text.contains(expected), qPrintable(line.text));
    if (action == CommandLine::Action::Error)
        QVERIFY(line.text.endsWith(u'\n'));
}

// The two languages: the experimenter's (empty: the system's) and the
// participant's (Japanese unless chosen), or the error for a code with no file.
void CommandLineTest::languages_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("participantLanguage");
    QTest::addColumn<QString>("error");
    QTest::newRow("neither") << QStringList{} << ""
                             << "ja"
                             << "";
    QTest::newRow("both") << QStringList{"--language", "ja", "--participant-language=en"} << "ja"
                          << "en"
                          << "";
    QTest::newRow("experimenter English, participant Japanese")
        << QStringList{"--language=en", "--participant-language", "ja"} << "en"
        << "ja"
        << "";
    QTest::newRow("no such language")
        << QStringList{"--participant-language", "de"} << ""
        << "ja"
        << "--participant-language: 'de' is not a language of this program; give one of en, ja";
    QTest::newRow("a language given twice")
        << QStringList{"--language", "en", "--language", "ja"} << ""
        << "ja"
        << "--language is given more than once";
}

void CommandLineTest::languages() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(QString, participantLanguage);
    QFETCH(QString, error);
    const CommandLine line = parseCommandLine(arguments);
    if (!error.isEmpty()) {
        QCOMPARE(line.action, CommandLine::Action::Error);
        QVERIFY2(line.text.contains(error), qPrintable(line.text));
        return;
    }
    QCOMPARE(line.action, CommandLine::Action::Ask);
    QCOMPARE(line.language, language);
    QCOMPARE(line.options.participantLanguage, participantLanguage);
    // Read before the arguments, to translate what parsing them says.
    QCOMPARE(ombrevast::lab::requestedLanguage(arguments), language);
}

void CommandLineTest::defaultFolderIsUnderDocuments() {
    const QString folder = ombrevast::lab::defaultRecordsFolder();
    QVERIFY2(folder.endsWith(u"/Ombrevast"), qPrintable(folder));
    QVERIFY(QDir::isAbsolutePath(folder));
}

void CommandLineTest::colourOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    // profile|managed|surround (RRGGBB, or - for none), or "error: " and a
    // piece of the message.
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList{} << "|0|-";
    QTest::newRow("all three") << QStringList{"--display-profile", "/p/a.icc", "--colour-managed",
                                              "--surround", "80a0Ff"}
                               << "/p/a.icc|1|80A0FF";
    QTest::newRow("surround black") << QStringList{"--surround=000000"} << "|0|000000";
    QTest::newRow("surround too short")
        << QStringList{"--surround", "fff"} << "error: --surround: 'fff' is not a colour";
    QTest::newRow("surround not hex")
        << QStringList{"--surround", "80808g"} << "error: --surround: '80808g' is not a colour";
    QTest::newRow("surround named colour")
        << QStringList{"--surround", "grey"} << "error: --surround: 'grey' is not a colour";
    QTest::newRow("surround twice") << QStringList{"--surround", "808080", "--surround", "000000"}
                                    << "error: --surround is given more than once";
    QTest::newRow("empty profile")
        << QStringList{"--display-profile="} << "error: --display-profile: empty";
}

void CommandLineTest::colourOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const CommandLine line = parseCommandLine(arguments);
    if (expected.startsWith(u"error: ")) {
        QCOMPARE(line.action, CommandLine::Action::Error);
        QVERIFY2(line.text.contains(expected.mid(7)), qPrintable(line.text));
        return;
    }
    QCOMPARE(line.action, CommandLine::Action::Ask);
    const QStringList parts = expected.split(u'|');
    QCOMPARE(line.colour.displayProfile, parts[0]);
    QCOMPARE(line.options.colourManaged, parts[1] == u"1");
    QCOMPARE(line.colour.surround ? line.colour.surround->name(QColor::HexRgb).mid(1).toUpper()
                                  : QStringLiteral("-"),
             parts[2]);
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    CommandLineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lab_commandline.moc"
