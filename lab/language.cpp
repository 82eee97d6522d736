#include "lab/language.h"

#include "i18n/languages.h"

namespace ombrevast::lab {

namespace {

const i18n::Translations &labTranslations() {
    static const i18n::Translations translations(QStringLiteral("ombrevast-lab"));
    return translations;
}

// The participant's texts, in the order of ParticipantTexts. The Japanese
// translation is the program's own wording; the English says the same in
// words read without pause. Y and N stay the answer keys in every language.
constexpr const char *participantContext = "ombrevast::lab::ParticipantTexts";
constexpr std::array<const char *, 10> participantSources{
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts",
                      "If the strawberries look cyan (light blue), press the Y key."),
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts",
                      "If the strawberries do not look cyan (light blue), press the N key."),
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Start run"),
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Running"),
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Next run"),
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Original picture"),
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Run finished"),
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "No automatic saving"),
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Answer"),
    // The & marks C, the key that closes the window in every language.
    QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "&Close"),
};

std::string_view viewOf(const std::string &text) {
    return text;
}

} // namespace

QStringList languageCodes() {
    return labTranslations().languageCodes();
}

std::unique_ptr<QTranslator> translatorFor(const QString &code) {
    return labTranslations().translatorFor(code);
}

QString systemLanguage() {
    return labTranslations().systemLanguage();
}

QString chosenLanguage(const QString &requested) {
    return labTranslations().chosenLanguage(requested);
}

QString translated(const QTranslator *translator, const char *context, const char *source) {
    if (translator)
        if (QString text = translator->translate(context, source); !text.isEmpty())
            return text;
    return QString::fromUtf8(source);
}

ParticipantLanguage::ParticipantLanguage(const QString &code)
    : m_code(code)
    , m_translator(translatorFor(code)) {
    for (std::size_t i = 0; i < participantSources.size(); ++i)
        m_storage[i] = text(participantContext, participantSources[i]).toStdString();
    m_texts = {viewOf(m_storage[0]), viewOf(m_storage[1]), viewOf(m_storage[2]),
               viewOf(m_storage[3]), viewOf(m_storage[4]), viewOf(m_storage[5]),
               viewOf(m_storage[6]), viewOf(m_storage[7]), viewOf(m_storage[8]),
               viewOf(m_storage[9])};
}

QString ParticipantLanguage::text(const char *context, const char *source) const {
    return translated(m_translator.get(), context, source);
}

QString ParticipantLanguage::instructions() const {
    return QString::fromUtf8(m_texts.yesInstruction.data(),
                             qsizetype(m_texts.yesInstruction.size())) +
           u'\n' +
           QString::fromUtf8(m_texts.noInstruction.data(), qsizetype(m_texts.noInstruction.size()));
}

} // namespace ombrevast::lab
