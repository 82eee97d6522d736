#include "i18n/recordmessage.h"
#include "lab/language.h"
#include "trial/participanttexts.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <utility>

Q_DECLARE_METATYPE(ombrevast::record::Message)

using ombrevast::i18n::messageText;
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

// A record's message in English (as the record words it) and in Japanese:
// the sentence names the file, the fault as a Japanese sentence, and the
// system's own text after it, whatever the fault: every wording of a file's
// fault with every fault of the system.
void LanguageTest::recordProblems_data() {
    using ombrevast::record::Wording;
    QTest::addColumn<ombrevast::record::Message>("message");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("japanese");

    struct Said {
        Wording wording;
        const char *english;
        const char16_t *japanese;
    };
    const Said wordings[] = {
        {Wording::OpenRecordFile, "cannot open the record file %1",
         u"記録ファイル %1 を開けません"},
        {Wording::WriteRecordFile, "cannot write to %1", u"%1 に書き込めません"},
        {Wording::FlushRecordFile, "cannot flush the record file %1",
         u"記録ファイル %1 をディスクに保存できません"},
        {Wording::LockRecordFile, "cannot lock the record file %1",
         u"記録ファイル %1 をロックできません"},
        {Wording::CreateFolder, "cannot create the folder %1", u"フォルダ %1 を作れません"},
        {Wording::WriteFile, "cannot write %1", u"%1 を書き込めません"},
    };
    const std::pair<int, QString> faults[] = {
        {ENAMETOOLONG, QStringLiteral(u"名前が長すぎます")},
        {EACCES, QStringLiteral(u"権限がありません")},
        {ENOSPC, QStringLiteral(u"ディスクに空きがありません")},
        {EDQUOT, QStringLiteral(u"ディスクの使用量の上限（クォータ）に達しています")},
        {EIO, QStringLiteral(u"ディスクが入出力エラーを報告しました")},
        {ELOOP,
         QStringLiteral(u"シンボリックリンクであるか、パスにシンボリックリンクが多すぎます")},
        {EISDIR, QStringLiteral(u"それはフォルダです")},
        {ENOTDIR, QStringLiteral(u"パスの途中にフォルダでないものがあります")},
        {EROFS, QStringLiteral(u"ディスクが読み取り専用です")},
        // A fault with no sentence of its own still reads as Japanese.
        {EDEADLK, QStringLiteral(u"システムがエラー番号 %1 を報告しました").arg(EDEADLK)},
    };
    const std::string file = "/r/sub-01_task-colourconstancy_beh.tsv";
    const QString f = QString::fromStdString(file);
    for (const Said &said : wordings)
        for (const auto &[errnum, sentence] : faults)
            QTest::addRow("%s, %s", said.english, std::strerror(errnum))
                << ombrevast::record::messageOf(said.wording, {file}, errnum)
                << QString::fromLatin1(said.english).arg(f) + QStringLiteral(": ") +
                       systemText(errnum)
                << QString::fromUtf16(said.japanese).arg(f) + QStringLiteral(": ") + sentence +
                       QStringLiteral(" (") + systemText(errnum) + u')';
    // Counts, and no system fault.
    QTest::newRow("short write")
        << ombrevast::record::messageOf(Wording::ShortWrite, {file, "80", "89"})
        << QStringLiteral("cannot write to %1: the system took only 80 of 89 bytes (is the disk "
                          "full?)")
               .arg(f)
        << QStringLiteral(u"%1 に書き込めません: 89 バイトのうち 80 バイトしか書き込まれません"
                          u"でした（ディスクがいっぱいではありませんか）")
               .arg(f);
}

void LanguageTest::recordProblems() {
    QFETCH(ombrevast::record::Message, message);
    QFETCH(QString, english);
    QFETCH(QString, japanese);
    QCOMPARE(messageText(message, nullptr), english);
    QCOMPARE(QString::fromStdString(message.english()), english);
    const auto translator = ombrevast::lab::translatorFor(QStringLiteral("ja"));
    QCOMPARE(messageText(message, translator.get()), japanese);
    // The notice names the file itself and takes the fault alone: the
    // sentence's own words, and the system's text after them.
    if (message.errnum != 0) {
        const QString fault = ombrevast::i18n::reasonText(message, translator.get());
        QVERIFY2(japanese.endsWith(QStringLiteral(": ") + fault), qPrintable(fault));
        QCOMPARE(ombrevast::i18n::reasonText(message, nullptr), systemText(message.errnum));
    }
    // The installed translations are the application's: the record's
    // catalogue, installed beside the program's, has the messages.
    QCOMPARE(messageText(message), english);
    QCoreApplication::installTranslator(translator.get());
    QCOMPARE(messageText(message), english);
    const auto record = ombrevast::i18n::recordTranslatorFor(QStringLiteral("ja"));
    QVERIFY(record);
    QCoreApplication::installTranslator(record.get());
    QCOMPARE(messageText(message), japanese);
    QCoreApplication::removeTranslator(record.get());
    QCoreApplication::removeTranslator(translator.get());
}

QTEST_GUILESS_MAIN(LanguageTest)
#include "tst_lab_language.moc"
