#pragma once

#include "trial/participanttexts.h"

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <array>
#include <memory>
#include <string>

namespace ombrevast::lab {

// The languages are the translation files built into the program, one per
// language (translations/ombrevast-lab_<code>.ts); English is the source.
inline constexpr auto englishCode = "en";

// Every language's code, English first: "en", "ja", ...
QStringList languageCodes();

// The translation of one language, or nullptr for English or a code with no
// file. The program's own texts are written in English, so English needs none.
std::unique_ptr<QTranslator> translatorFor(const QString &code);

// The experimenter's language as the system's locale asks for it (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG, in Qt's reading): the first of the locale's UI
// languages that has a translation, else English.
QString systemLanguage();

// --language's code when it names a language of the program, else the
// system's (systemLanguage()).
QString chosenLanguage(const QString &requested);

// A text of `context` in the language of `translator` (nullptr: the source).
QString translated(const QTranslator *translator, const char *context, const char *source);

// The participant's texts in one language, and the lab's notice under the
// grid. Japanese is the program's own texts, character for character.
class ParticipantLanguage {
public:
    explicit ParticipantLanguage(const QString &code = QStringLiteral("ja"));
    // The texts point into this object's own strings.
    ParticipantLanguage(const ParticipantLanguage &) = delete;
    ParticipantLanguage &operator=(const ParticipantLanguage &) = delete;

    QString code() const { return m_code; }
    const trial::ParticipantTexts &texts() const { return m_texts; }
    // --language's code when it names a language of the program, else the
    // system's (systemLanguage()).
    QString chosenLanguage(const QString &requested);

    // A text of `context` in this language.
    QString text(const char *context, const char *source) const;
    // nullptr for English.
    const QTranslator *translator() const { return m_translator.get(); }
    // The two instructions, one a line, as the window shows them.
    QString instructions() const;

private:
    QString m_code;
    std::unique_ptr<QTranslator> m_translator;
    std::array<std::string, trial::participantTextFields.size()> m_storage;
    trial::ParticipantTexts m_texts;
};

} // namespace ombrevast::lab
