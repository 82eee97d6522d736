/*
 * Builds one participant language's texts by looking up, in the lab's translations, the English
 * source of every ParticipantTexts member, falling back to the English itself. The free functions
 * all pass through to a single shared Translations object. ParticipantLanguage keeps each
 * resulting text as a std::string in m_storage, and its ParticipantTexts holds views into those
 * strings, so the views stay valid only while the object lives.
 */
#include "lab/language.h"

#include "i18n/languages.h"

namespace ombrevast::lab {

namespace {

// A function-local static, built on the first call and then shared by the four free functions and
// every ParticipantLanguage; C++11 makes its first construction thread-safe.
const i18n::Translations &labTranslations() {
    static const i18n::Translations translations(QStringLiteral("ombrevast-lab"));
    return translations;
}

// The participant's texts in English, each by the member of ParticipantTexts
// it fills. The Japanese translation is the program's own wording
// (trial/texts.h); the English says the same in words read without pause.
// Y and N stay the answer keys in every language.
constexpr const char *participantContext = "ombrevast::lab::ParticipantTexts";
// The constructor assigns through `member`, a pointer to member, so one loop fills every field
// whatever its name.
struct ParticipantSource {
    std::string_view trial::ParticipantTexts::*member;
    const char *english;
};
using trial::ParticipantTexts;
// If an entry is left out, the array's remaining element is value-initialised with a null member
// pointer, which matches no field; the check below then finds a field with no source.
constexpr std::array<ParticipantSource, trial::participantTextFields.size()> participantSources{{
    {&ParticipantTexts::yesInstruction,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts",
                       "If the strawberries look cyan (light blue), press the Y key.")},
    {&ParticipantTexts::noInstruction,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts",
                       "If the strawberries do not look cyan (light blue), press the N key.")},
    {&ParticipantTexts::startRun,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Start run")},
    {&ParticipantTexts::runInProgress,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Running")},
    {&ParticipantTexts::nextRunCaption,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Next run")},
    {&ParticipantTexts::referencePicture,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Original picture")},
    {&ParticipantTexts::runFinished,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Run finished")},
    {&ParticipantTexts::noAutoSave,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "No automatic saving")},
    {&ParticipantTexts::responseRowTitle,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "Answer")},
    // The & marks C, the key that closes the window in every language.
    {&ParticipantTexts::closeCaption,
     QT_TRANSLATE_NOOP("ombrevast::lab::ParticipantTexts", "&Close")},
}};

// Each of ParticipantTexts' members has its source, once.
constexpr bool everyTextHasItsSource() {
    // For each field, this counts the entries naming its member; a count of zero or of two fails
    // the static_assert, and so fails the build.
    for (const trial::ParticipantTextField &field : trial::participantTextFields) {
        int sources = 0;
        for (const ParticipantSource &source : participantSources)
            sources += source.member == field.member ? 1 : 0;
        if (sources != 1)
            return false;
    }
    return true;
}
static_assert(everyTextHasItsSource());

// The view refers to `text` itself, so it dangles once that string is destroyed or reassigned.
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

// QTranslator::translate gives an empty string when it has no entry, so an untranslated text, like
// a null translator for English, comes back as the UTF-8 source.
QString translated(const QTranslator *translator, const char *context, const char *source) {
    if (translator)
        if (QString text = translator->translate(context, source); !text.isEmpty())
            return text;
    return QString::fromUtf8(source);
}

ParticipantLanguage::ParticipantLanguage(const QString &code)
    : m_code(code)
    , m_translator(translatorFor(code)) {
    // m_storage[i] is filled before its view is taken, and it is never written again afterwards,
    // so the view into it stays valid.
    for (std::size_t i = 0; i < participantSources.size(); ++i) {
        m_storage[i] = text(participantContext, participantSources[i].english).toStdString();
        m_texts.*participantSources[i].member = viewOf(m_storage[i]);
    }
}

QString ParticipantLanguage::text(const char *context, const char *source) const {
    return translated(m_translator.get(), context, source);
}

// The views carry their own length and need not end in a null character, so the size is passed
// explicitly.
QString ParticipantLanguage::instructions() const {
    return QString::fromUtf8(m_texts.yesInstruction.data(),
                             qsizetype(m_texts.yesInstruction.size())) +
           u'\n' +
           QString::fromUtf8(m_texts.noInstruction.data(), qsizetype(m_texts.noInstruction.size()));
}

} // namespace ombrevast::lab
