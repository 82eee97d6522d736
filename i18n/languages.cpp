/*
 * Finds the translations compiled into resources under :/i18n by a file prefix, loads one as a
 * QTranslator, and picks a language code from the system locale or a --language value.
 * requestedLanguage scans raw arguments, so it can run before any parser and its translated texts
 * exist.
 */
#include "i18n/languages.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace ombrevast::i18n {

namespace {

const QString folder = QStringLiteral(":/i18n");
constexpr auto englishCode = "en";

} // namespace

Translations::Translations(QString name)
    : m_prefix(std::move(name) + u'_') {}

QStringList Translations::languageCodes() const {
    QStringList codes{QString::fromLatin1(englishCode)};
    // Cuts the prefix and the three characters of ".qm": ombrevast-lab_ja.qm gives "ja"; a code
    // already listed, such as "en", is not repeated.
    for (const QString &name : QDir(folder).entryList({m_prefix + QStringLiteral("*.qm")}))
        if (const QString code = name.mid(m_prefix.size()).chopped(3); !codes.contains(code))
            codes.append(code);
    return codes;
}

std::unique_ptr<QTranslator> Translations::translatorFor(const QString &code) const {
    if (code == QLatin1String(englishCode))
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(m_prefix + code, folder))
        return nullptr;
    return translator;
}

QString Translations::systemLanguage() const {
    QTranslator probe;
    // Qt tries each of the locale's UI languages as prefix without its underscore, "_" and
    // language; when every one fails, English is the answer.
    if (!probe.load(QLocale(), m_prefix.chopped(1), QStringLiteral("_"), folder))
        return QString::fromLatin1(englishCode);
    // The file's name carries the code: ombrevast-lab_ja.qm.
    const QString file = QFileInfo(probe.filePath()).completeBaseName();
    return file.mid(m_prefix.size());
}

QString Translations::chosenLanguage(const QString &requested) const {
    return languageCodes().contains(requested) ? requested : systemLanguage();
}

QString requestedLanguage(const QStringList &arguments) {
    const QString option = QStringLiteral("--language");
    QString code;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Past "--" everything is positional; a repeated option leaves the last value, and a bare
        // --language at the end is ignored.
        if (arguments[i] == QLatin1String("--"))
            break;
        if (arguments[i] == option && i + 1 < arguments.size())
            code = arguments[++i];
        else if (arguments[i].startsWith(option + u'='))
            code = arguments[i].mid(option.size() + 1);
    }
    return code;
}

} // namespace ombrevast::i18n
