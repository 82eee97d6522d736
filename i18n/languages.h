#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

namespace ombrevast::i18n {

// The translations built into a program as :/i18n/<name>_<code>.qm, one file
// a language; the program's own texts are English, which needs none.
class Translations {
public:
    // `name`: "ombrevast-lab", "ombrevast-fit".
    explicit Translations(QString name);

    // Every language's code, English first: "en", "ja", ...
    QStringList languageCodes() const;

    // The translation of one language, or nullptr for English or a code with no file.
    std::unique_ptr<QTranslator> translatorFor(const QString &code) const;

    // The language the system's locale asks for (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG, in Qt's reading): the first of the locale's UI
    // languages that has a translation, else English.
    QString systemLanguage() const;

    // --language's when it names a language of these, else the system's.
    QString chosenLanguage(const QString &requested) const;

private:
    QString m_prefix; // "ombrevast-lab_"
};

// The value of --language among the arguments after the program's name, as
// given (empty without it), so that the translation is chosen before the
// arguments are read in it.
QString requestedLanguage(const QStringList &arguments);

} // namespace ombrevast::i18n
