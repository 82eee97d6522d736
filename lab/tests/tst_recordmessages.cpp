// The record's catalogue of messages in every language of both programs
// (the lab edition and its fit command): every wording and every system
// reason has a finished translation, with the same arguments, so that no
// reader meets a sentence in English or a number where a path should be.
#include "i18n/languages.h"
#include "i18n/recordmessage.h"
#include "record/message.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>

using namespace ombrevast;

namespace {

constexpr const char *context = "ombrevast::record::Message";

// Every source text of the catalogue.
QStringList catalogue() {
    QStringList texts;
    for (int i = 0; i < static_cast<int>(record::Wording::Count); ++i)
        texts.append(QString::fromUtf8(record::englishWording(static_cast<record::Wording>(i))));
    for (const record::SystemReason &reason : record::systemReasons())
        texts.append(QString::fromUtf8(reason.sentence));
    texts.append(QString::fromUtf8(record::genericSystemReason));
    return texts;
}

QSet<QString> placeholders(const QString &text) {
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.insert(match.captured());
    return found;
}

} // namespace

class RecordMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void everyMessageIsTranslated_data();
    void everyMessageIsTranslated();
    void everyErrnoOfTheRecordHasItsSentence();
};

void RecordMessagesTest::everyMessageIsTranslated_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("language");
    for (const char *program : {"ombrevast-lab", "ombrevast-fit"}) {
        const i18n::Translations translations{QString::fromLatin1(program)};
        for (const QString &code : translations.languageCodes())
            if (code != QLatin1String("en"))
                QTest::addRow("%s %s", program, qPrintable(code)) << program << code;
    }
}

void RecordMessagesTest::everyMessageIsTranslated() {
    QFETCH(QString, program);
    QFETCH(QString, language);
    // The record's own catalogue, in each language the program offers; the
    // program's catalogue leaves the messages to it (one home for each).
    const auto translator = i18n::recordTranslatorFor(language);
    QVERIFY(translator);
    const auto own = i18n::Translations(program).translatorFor(language);
    QVERIFY(own);
    for (const QString &source : catalogue()) {
        const QByteArray utf8 = source.toUtf8();
        const QString translated = translator->translate(context, utf8.constData());
        QVERIFY2(!translated.isEmpty(), qPrintable(QStringLiteral("no translation: ") + source));
        QVERIFY2(translated != source, qPrintable(QStringLiteral("left in English: ") + source));
        QCOMPARE(placeholders(translated), placeholders(source));
        QVERIFY2(own->translate(context, utf8.constData()).isEmpty(),
                 qPrintable(QStringLiteral("translated twice: ") + source));
    }
}

// Each errno that opening, reading, writing, locking, cutting and flushing
// a file or folder can give has a sentence of its own, not the generic one;
// and the catalogue has no errno twice.
void RecordMessagesTest::everyErrnoOfTheRecordHasItsSentence() {
    const int met[] = {EACCES, EPERM,     ENOENT,    ENOTDIR, EISDIR, ELOOP,      ENAMETOOLONG,
                       EEXIST, ENOSPC,    EDQUOT,    EFBIG,   EROFS,  EIO,        EWOULDBLOCK,
                       ENOLCK, EMFILE,    ENFILE,    ENOMEM,  EBUSY,  ETXTBSY,    EINTR,
                       EINVAL, EBADF,     EOVERFLOW, ENXIO,   ENODEV, EOPNOTSUPP, EXDEV,
                       EMLINK, ENOTEMPTY, ESTALE};
    for (int errnum : met)
        QVERIFY2(record::systemReasonSentence(errnum) != record::genericSystemReason,
                 qPrintable(QString::number(errnum)));
    QSet<int> seen;
    for (const record::SystemReason &reason : record::systemReasons()) {
        QVERIFY2(!seen.contains(reason.errnum), qPrintable(QString::number(reason.errnum)));
        seen.insert(reason.errnum);
    }
}

QTEST_GUILESS_MAIN(RecordMessagesTest)
#include "tst_recordmessages.moc"
