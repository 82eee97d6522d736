#include "i18n/recordproblem.h"
#include "lab/language.h"
#include "trial/participanttexts.h"

#include <QTest>

#include <cerrno>
#include <cstring>

using ombrevast::i18n::recordProblemText;
using ombrevast::lab::ParticipantLanguage;

namespace {

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString systemText(int errnum) {
    return QString::fromLocal8Bit(std::strerror(errnum));
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void languagesAreTheFiles();
    void japaneseIsTheProgramsOwn_data();
    void japaneseIsTheProgramsOwn();
    void englishKeepsTheKeys();
    void recordProblems_data();
    void recordProblems();
};

void LanguageTest::languagesAreTheFiles() {
    const QStringList codes = ombrevast::lab::languageCodes();
    QCOMPARE(codes.front(), QStringLiteral("en"));
    QVERIFY(codes.contains(QStringLiteral("ja")));
    QVERIFY(!ombrevast::lab::translatorFor(QStringLiteral("en")));
    QVERIFY(ombrevast::lab::translatorFor(QStringLiteral("ja")));
    QVERIFY(!ombrevast::lab::translatorFor(QStringLiteral("xx")));
}

// Each participant text of the Japanese translation, against the program's
// own (trial/texts.h), and the English source of each: none left empty.
void LanguageTest::japaneseIsTheProgramsOwn_data() {
    QTest::addColumn<int>("field");
    for (std::size_t i = 0; i < ombrevast::trial::participantTextFields.size(); ++i)
        QTest::newRow(ombrevast::trial::participantTextFields[i].name.data()) << int(i);
}

void LanguageTest::japaneseIsTheProgramsOwn() {
    QFETCH(int, field);
    const auto member = ombrevast::trial::participantTextFields[std::size_t(field)].member;
    const ParticipantLanguage japanese; // the default
    QCOMPARE(japanese.code(), QStringLiteral("ja"));
    QCOMPARE(text(japanese.texts().*member), text(ombrevast::trial::programTexts.*member));
    const ParticipantLanguage english(QStringLiteral("en"));
    QVERIFY(!(english.texts().*member).empty());
    QVERIFY(text(english.texts().*member) != text(ombrevast::trial::programTexts.*member));
}

void LanguageTest::englishKeepsTheKeys() {
    const ParticipantLanguage english(QStringLiteral("en"));
    QCOMPARE(english.instructions(),
             QStringLiteral("If the strawberries look cyan (light blue), press the Y key.\n"
                            "If the strawberries do not look cyan (light blue), press the N key."));
    QCOMPARE(text(english.texts().startRun), QStringLiteral("Start run"));
}

// The record's English for each common fault, and the Japanese sentence
// that names the file and the fault.
void LanguageTest::recordProblems_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("japanese");

    const QString file = QStringLiteral("/r/sub-01_task-colourconstancy_beh.tsv");
    const auto row = [&](const char *name, const char *what, int errnum, const QString &sentence) {
        QTest::newRow(name)
            << QStringLiteral("%1 %2: %3").arg(QLatin1String(what), file, systemText(errnum))
            << sentence.arg(file) + QStringLiteral(" (") + systemText(errnum) + u')';
    };
    row("name too long", "cannot open the record file", ENAMETOOLONG,
        QStringLiteral(u"記録ファイル %1 を開けません。名前が長すぎます。"));
    row("no permission", "cannot open the record file", EACCES,
        QStringLiteral(u"記録ファイル %1 を開けません。権限がありません。"));
    row("disk full", "cannot write to", ENOSPC,
        QStringLiteral(u"%1 に書き込めません。ディスクに空きがありません。"));
    row("read-only", "cannot write", EROFS,
        QStringLiteral(u"%1 を書き込めません。ディスクが読み取り専用です。"));
    row("missing folder", "cannot create the records folder", ENOENT,
        QStringLiteral(u"記録フォルダ %1 を作れません。途中のフォルダがありません。"));
    row("already there", "cannot flush the folder of", EEXIST,
        QStringLiteral(u"%1 のフォルダを保存できません。同じ名前のものが既にあります。"));
    // Anything else stays as the record says it.
    QTest::newRow("other fault")
        << QStringLiteral("cannot lock the record file %1: %2").arg(file, systemText(EDEADLK))
        << QStringLiteral("cannot lock the record file %1: %2").arg(file, systemText(EDEADLK));
    QTest::newRow("no system fault") << QStringLiteral("the sidecar's texts are not all UTF-8")
                                     << QStringLiteral("the sidecar's texts are not all UTF-8");
}

void LanguageTest::recordProblems() {
    QFETCH(QString, problem);
    QFETCH(QString, japanese);
    QCOMPARE(recordProblemText(problem, nullptr), problem);
    const auto translator = ombrevast::lab::translatorFor(QStringLiteral("ja"));
    QCOMPARE(recordProblemText(problem, translator.get()), japanese);
    // The notice names the file itself and takes the fault alone.
    const QString fault = ombrevast::i18n::recordFaultText(problem, translator.get());
    QCOMPARE(fault.isEmpty(), japanese == problem);
    // The same words as the sentence's, and the system's text after them.
    const qsizetype system = fault.indexOf(QStringLiteral(" ("));
    QVERIFY(fault.isEmpty() || japanese.contains(fault.left(system)));
    QVERIFY(japanese.endsWith(fault.mid(system)));
    QVERIFY(ombrevast::i18n::recordFaultText(problem, nullptr).isEmpty());
    // The installed translation is the application's.
    QCOMPARE(recordProblemText(problem), problem);
    QCoreApplication::installTranslator(translator.get());
    QCOMPARE(recordProblemText(problem), japanese);
    QCoreApplication::removeTranslator(translator.get());
}

QTEST_GUILESS_MAIN(LanguageTest)
#include "tst_lab_language.moc"
