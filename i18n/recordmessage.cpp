/*
 * Renders record::Message values in a chosen language from the record's own Qt catalogue, read
 * either through the application's installed translators or through a catalogue matched to a
 * program translator's language. Each public call builds a Source; describe then fills the
 * translated wording's arguments and, for a nonzero errno, appends a translated reason with the
 * system's own text in brackets. When the wording has no translation the message's English is used
 * whole. Catalogues found beside a program translator are cached per code, behind a mutex, for the
 * life of the process.
 */
#include "i18n/recordmessage.h"

#include "i18n/languages.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <map>
#include <mutex>

namespace ombrevast::i18n {

namespace {

constexpr const char *context = "ombrevast::record::Message";

// The record's catalogue in the language of a program's translation, whose
// file names it: ombrevast-lab_ja.qm is in "ja". Loaded once a language.
const QTranslator *recordTranslatorBeside(const QTranslator *program) {
    if (!program)
        return nullptr;
    const QString name = QFileInfo(program->filePath()).completeBaseName();
    // The code is whatever follows the last underscore: ombrevast-lab_ja gives "ja"; a name
    // without one has no language to match.
    const qsizetype underscore = name.lastIndexOf(u'_');
    if (underscore < 0)
        return nullptr;
    const QString code = name.mid(underscore + 1);
    // Function statics: the map and its translators live until exit, so the raw pointer returned
    // stays valid.
    static std::mutex lock;
    static std::map<QString, std::unique_ptr<QTranslator>> loaded;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = loaded.find(code);
    if (found == loaded.end())
        found = loaded.emplace(code, recordTranslatorFor(code)).first;
    return found->second.get();
}

// Where the sentences come from: a translator of its own, or the installed ones.
struct Source {
    // With installed set, the cache is never touched, since the application's translators are used
    // instead.
    Source(const QTranslator *program, bool installed)
        : translator(installed ? nullptr : recordTranslatorBeside(program))
        , installed(installed) {}
    const QTranslator *translator;
    bool installed;
};

// The translation, or an empty string where there is none.
QString translation(Source from, const std::string &source) {
    QString text;
    if (from.installed)
        text = QCoreApplication::translate(context, source.c_str());
    else if (from.translator)
        text = from.translator->translate(context, source.c_str());
    // QCoreApplication::translate hands back the source itself when nothing matches; counting that
    // as empty lets callers tell a real translation apart.
    if (text == QString::fromStdString(source))
        text.clear();
    return text;
}

QString tr(Source from, const std::string &source) {
    const QString text = translation(from, source);
    return text.isEmpty() ? QString::fromStdString(source) : text;
}

QString reason(int errnum, Source from) {
    const std::string sentence = record::systemReasonSentence(errnum);
    QString text = tr(from, sentence);
    // Only the generic sentence gets the errno's number filled in, as text, into its translated
    // wording.
    if (sentence == record::genericSystemReason)
        text = QString::fromStdString(
            record::fillInArguments(text.toStdString(), {std::to_string(errnum)}));
    return text + QStringLiteral(" (") + QString::fromLocal8Bit(record::systemText(errnum)) + u')';
}

QString describe(const record::Message &message, Source from) {
    // English, or a language without this wording, is the record's own
    // English, the system's text included.
    if (translation(from, message.wording).isEmpty())
        return QString::fromStdString(message.english());
    QString text = QString::fromStdString(
        record::fillInArguments(tr(from, message.wording).toStdString(), message.arguments));
    if (message.errnum != 0)
        text += QStringLiteral(": ") + reason(message.errnum, from);
    return text;
}

} // namespace

std::unique_ptr<QTranslator> recordTranslatorFor(const QString &code) {
    return Translations(QStringLiteral("ombrevast-record")).translatorFor(code);
}

QString messageText(const record::Message &message) {
    return describe(message, {nullptr, true});
}

QString messageText(const record::Message &message, const QTranslator *translator) {
    return describe(message, {translator, false});
}

QString messageLines(const std::vector<record::Message> &messages) {
    QStringList lines;
    for (const record::Message &message : messages)
        lines.append(messageText(message));
    return lines.join(u'\n');
}

namespace {

QString systemReasonFrom(int errnum, Source from) {
    // Unlike describe, a language without this sentence yields the system's bare text rather than
    // an English sentence.
    if (translation(from, record::systemReasonSentence(errnum)).isEmpty())
        return QString::fromLocal8Bit(record::systemText(errnum));
    return reason(errnum, from);
}

} // namespace

QString systemReasonText(int errnum, const QTranslator *translator) {
    return systemReasonFrom(errnum, {translator, false});
}

QString systemReasonText(int errnum) {
    return systemReasonFrom(errnum, {nullptr, true});
}

QString reasonText(const record::Message &message, const QTranslator *translator) {
    // With no errno there is no reason to take apart, so the whole message is returned.
    if (message.errnum == 0)
        return messageText(message, translator);
    return systemReasonText(message.errnum, translator);
}

} // namespace ombrevast::i18n
