/*
 * Reads the lab edition's arguments into a CommandLine: a Parser owns a QCommandLineParser and one
 * member per option, registered in help order, and its parse runs each check in a fixed order,
 * throwing Refusal at the first fault. parseCommandLine turns a Refusal into an Error whose text
 * is a diagnostic line plus a hint to try --help. Help and version are answered right after the
 * parser's own errors; then stray arguments, repeats, languages, labels, folder, colour and screen
 * are checked in turn. Descriptions are translated when each Parser is built, so the translation
 * must be installed first.
 */
#include "lab/commandline.h"

#include "lab/language.h"

#include "colour/rgbhex.h"
#include "i18n/commandline.h"
#include "i18n/languages.h"
#include "i18n/recordmessage.h"
#include "record/labels.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <array>
#include <optional>
#include <utility>

namespace ombrevast::lab {

namespace {

// Qt's own words in the help and the parser's errors, translated with the rest.
[[maybe_unused]] constexpr std::array<const char *, 7> parserTexts{
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

// In the record's words, which its catalogue gives in the experimenter's language.
QString labelProblem(const QString &option, const QString &label) {
    // Labels go to the record's check as UTF-8 bytes with an explicit length; an empty Message
    // from it means the label is accepted and yields an empty string here.
    const QByteArray utf8 = label.toUtf8();
    const record::Message problem =
        record::labelProblem(option.toStdString(), {utf8.constData(), std::size_t(utf8.size())});
    return problem.empty() ? QString() : i18n::messageText(problem);
}

// Why the command line is refused: the text for standard error.
struct Refusal {
    QString message;
};

CommandLine failure(const QString &text) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    // The refusal and the hint make two lines: diagnosticLine puts the program's name before the
    // first only and ends the whole with a line break.
    line.text = diagnosticLine(text + u'\n' +
                               CommandLine::tr("Try 'ombrevast-lab --help' for more information."));
    return line;
}

// The program's options, and what a parse of them asks for: the shape of
// the fit command's (i18n/commandline.h), each option a member and each
// step of the reading a function that throws Refusal at the first fault.
class Parser {
public:
    Parser();

    // Throws Refusal.
    CommandLine parse(const QStringList &arguments);
    QStringList optionNames() const;

private:
    std::optional<CommandLine> helpOrVersion() const;
    void refuseRepeatsAndLanguages() const;
    LabOptions labOptions() const;
    ColourOptions colourOptions() const;
    ScreenOptions screenOptions() const;

    // Declared before the options, so members initialise it first; the two language options'
    // descriptions read it.
    const QString m_codes = languageCodes().join(QStringLiteral(", "));
    QCommandLineParser m_parser;
    // The values' names stay ASCII, so that the help's columns line up in
    // every language.
    const QCommandLineOption m_participant{
        QStringLiteral("participant"),
        CommandLine::tr("The participant label: ASCII letters and digits only."),
        QStringLiteral("label")};
    const QCommandLineOption m_session{
        QStringLiteral("session"),
        CommandLine::tr("The session label (optional): ASCII letters and digits only."),
        QStringLiteral("label")};
    // The default folder is worked out when the Parser is built, so the help shows the actual
    // path.
    const QCommandLineOption m_folder{
        QStringLiteral("output-dir"),
        CommandLine::tr("The folder for the records, made if missing (default: %1).")
            .arg(defaultRecordsFolder()),
        QStringLiteral("folder")};
    const QCommandLineOption m_language{
        QStringLiteral("language"),
        CommandLine::tr(
            "The language of this program's messages and dialog (%1; default: the system's "
            "locale, else English).")
            .arg(m_codes),
        QStringLiteral("code")};
    const QCommandLineOption m_participantLanguage{
        QStringLiteral("participant-language"),
        CommandLine::tr(
            "The language of the participant's instructions and buttons (%1; default: ja), "
            "recorded in the sidecar.")
            .arg(m_codes),
        QStringLiteral("code")};
    const QCommandLineOption m_help{{QStringLiteral("h"), QStringLiteral("help")},
                                    CommandLine::tr("Shows this help and exits.")};
    const QCommandLineOption m_version{{QStringLiteral("v"), QStringLiteral("version")},
                                       CommandLine::tr("Shows the program's version and exits.")};
    // This and the next two descriptions are plain literals, not passed through tr, so they read
    // the same in every language.
    const QCommandLineOption m_displayProfile{
        QStringLiteral("display-profile"),
        QStringLiteral("The display's ICC profile (default: the X server's, or sRGB if it has "
                       "none)."),
        QStringLiteral("file")};
    const QCommandLineOption m_colourManaged{
        QStringLiteral("colour-managed"),
        QStringLiteral("Transforms the pictures from sRGB to the display's profile.")};
    const QCommandLineOption m_surround{
        QStringLiteral("surround"),
        QStringLiteral("The colour around the picture, sRGB as six hexadecimal digits (default: "
                       "the desktop's)."),
        QStringLiteral("RRGGBB")};
    const QCommandLineOption m_fullScreen{
        QStringLiteral("fullscreen"),
        CommandLine::tr("Fills the screen: the window's layout unchanged in the middle, the rest "
                        "in the surround colour.")};
    const QCommandLineOption m_screen{
        QStringLiteral("screen"),
        CommandLine::tr("The participant's screen, by the name --list-screens gives (on Wayland "
                        "only with --fullscreen)."),
        QStringLiteral("name")};
    const QCommandLineOption m_listScreens{
        QStringLiteral("list-screens"),
        CommandLine::tr("Lists the screens by name, with their size and refresh rate, and exits.")};
    // Every option in the help's order.
    const std::array<const QCommandLineOption *, 13> m_options{
        &m_participant,    &m_session,       &m_folder,   &m_language,   &m_participantLanguage,
        &m_displayProfile, &m_colourManaged, &m_surround, &m_fullScreen, &m_screen,
        &m_listScreens,    &m_help,          &m_version};
};

Parser::Parser() {
    m_parser.setApplicationDescription(CommandLine::tr(
        "Ombrevast, lab edition: the colour-constancy experiment of ombrevast, with every answer\n"
        "recorded. The records folder is a BIDS dataset; each participant and session has a\n"
        "record sub-<participant>/[ses-<session>/]beh/sub-<participant>[_ses-<session>]_task-\n"
        "colourconstancy_beh.tsv with its .json sidecar. Without --participant a start dialog\n"
        "asks for the labels.\n"
        "\n"
        "  ombrevast-lab fit ...   fits the psychometric function to records (see\n"
        "                          ombrevast-lab-fit(1))"));
    // Registering from m_options keeps the help's order and the lists used for names and repeat
    // checks the same.
    i18n::addOptions(m_parser, m_options);
}

QStringList Parser::optionNames() const {
    return i18n::optionNames(m_options);
}

CommandLine Parser::parse(const QStringList &arguments) {
    // QCommandLineParser::parse takes the program's name as the first element, so one is put
    // before the arguments it is given.
    if (!m_parser.parse(QStringList{QStringLiteral("ombrevast-lab")} + arguments))
        throw Refusal{m_parser.errorText()};
    // Help and version are answered even when other arguments would be refused below.
    if (std::optional<CommandLine> answered = helpOrVersion())
        return std::move(*answered);
    // Only the first stray argument is named in the refusal.
    if (!m_parser.positionalArguments().isEmpty())
        throw Refusal{CommandLine::tr("unexpected argument '%1'")
                          .arg(m_parser.positionalArguments().front())};
    // Runs before any value is read, since value() keeps only the last of repeated values and a
    // repeat would otherwise pass unnoticed.
    refuseRepeatsAndLanguages();
    CommandLine line;
    line.language = m_parser.value(m_language);
    line.options = labOptions();
    line.colour = colourOptions();
    line.screen = screenOptions();
    // --list-screens outranks recording: with --participant also given, the screens are listed,
    // though every check above still ran.
    if (m_parser.isSet(m_listScreens))
        line.action = CommandLine::Action::ListScreens;
    else
        line.action =
            m_parser.isSet(m_participant) ? CommandLine::Action::Record : CommandLine::Action::Ask;
    return line;
}

// Help and the version win over every fault but the parser's own.
std::optional<CommandLine> Parser::helpOrVersion() const {
    CommandLine line;
    // --help is looked at first, so with both flags the help is printed.
    if (m_parser.isSet(m_help)) {
        line.action = CommandLine::Action::Help;
        // Without an application object the parser cannot know the program's name.
        line.text = m_parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                QStringLiteral("ombrevast-lab"));
        return line;
    }
    if (m_parser.isSet(m_version)) {
        // The version text is one line naming the program, ended by a line break.
        line.action = CommandLine::Action::Version;
        line.text =
            QStringLiteral("ombrevast-lab %1\n").arg(QCoreApplication::applicationVersion());
        return line;
    }
    return std::nullopt;
}

void Parser::refuseRepeatsAndLanguages() const {
    // Only options with a value name take values; values() lists each occurrence, so more than one
    // is a repeat, while a flag given twice passes.
    for (const QCommandLineOption *option : m_options)
        if (!option->valueName().isEmpty() && m_parser.values(*option).size() > 1)
            throw Refusal{
                CommandLine::tr("--%1 is given more than once").arg(option->names().front())};
    // Both language options are checked against the same codes the help lists; --language comes
    // first, so its fault is the one named.
    if (const QCommandLineOption *option = i18n::firstUnknownLanguage(
            m_parser, {&m_language, &m_participantLanguage}, languageCodes()))
        throw Refusal{
            CommandLine::tr("--%1: '%2' is not a language of this program; give one of %3")
                .arg(option->names().front(), m_parser.value(*option), m_codes)};
}

// Who is recorded and where: the labels checked, the folder made absolute.
LabOptions Parser::labOptions() const {
    LabOptions options;
    // Left unset, the participant language keeps LabOptions's default "ja".
    if (m_parser.isSet(m_participantLanguage))
        options.participantLanguage = m_parser.value(m_participantLanguage);
    options.participant = m_parser.value(m_participant);
    options.session = m_parser.value(m_session);
    // Given empty, --output-dir stays empty and is refused below, after the labels; absent, the
    // default folder is used.
    options.folder = m_parser.isSet(m_folder) ? m_parser.value(m_folder) : defaultRecordsFolder();
    // Relative paths resolve against the current directory and cleanPath folds "..": "out/../data"
    // from /home/x becomes /home/x/data.
    if (!options.folder.isEmpty())
        options.folder = QDir::cleanPath(QDir::current().absoluteFilePath(options.folder));
    // Only labels actually given are checked, participant before session, so an absent --session
    // is never checked and the participant's fault is reported first.
    for (const auto &[option, label] :
         {std::pair{&m_participant, options.participant}, std::pair{&m_session, options.session}})
        if (m_parser.isSet(*option))
            if (const QString problem = labelProblem(i18n::dashed(*option), label);
                !problem.isEmpty())
                throw Refusal{problem};
    if (options.folder.isEmpty())
        throw Refusal{CommandLine::tr("--output-dir: empty; give a folder")};
    options.colourManaged = m_parser.isSet(m_colourManaged);
    return options;
}

ColourOptions Parser::colourOptions() const {
    ColourOptions colour;
    colour.displayProfile = m_parser.value(m_displayProfile);
    // Absent leaves the profile empty; only an explicit empty value is refused.
    if (m_parser.isSet(m_displayProfile) && colour.displayProfile.isEmpty())
        throw Refusal{QStringLiteral("--display-profile: empty; give a profile file")};
    if (m_parser.isSet(m_surround)) {
        const QByteArray hex = m_parser.value(m_surround).toUtf8();
        // The value goes over as UTF-8 bytes with an explicit length; an empty result quotes the
        // original text back in the refusal.
        const auto rgb = colour::parseRgbHex({hex.constData(), std::size_t(hex.size())});
        if (!rgb)
            throw Refusal{QStringLiteral("--surround: '%1' is not a colour; give six "
                                         "hexadecimal digits RRGGBB, such as 808080")
                              .arg(m_parser.value(m_surround))};
        colour.surround = QColor::fromRgb(*rgb);
    }
    return colour;
}

// Which screen is there is known only once the window system is (see
// lab/screenchoice.h).
ScreenOptions Parser::screenOptions() const {
    ScreenOptions screen;
    screen.fullScreen = m_parser.isSet(m_fullScreen);
    // The name is not matched against the screens here; only an explicit empty one is refused.
    screen.name = m_parser.value(m_screen);
    if (m_parser.isSet(m_screen) && screen.name.isEmpty())
        throw Refusal{CommandLine::tr("--screen: empty; give a name that --list-screens gives")};
    return screen;
}

} // namespace

QString diagnosticLine(const QString &text) {
    return QStringLiteral("ombrevast-lab: %1\n").arg(text);
}

QString defaultRecordsFolder() {
    // A platform with no documents location falls back to home: home /home/x gives
    // /home/x/Ombrevast.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Ombrevast"));
}

QString requestedLanguage(const QStringList &arguments) {
    return i18n::requestedLanguage(arguments);
}

CommandLine parseCommandLine(const QStringList &arguments) {
    try {
        // A fresh Parser each call, so its texts take the translation installed at that moment;
        // only Refusal is caught, and other exceptions pass through.
        return Parser().parse(arguments);
    } catch (const Refusal &refusal) {
        return failure(refusal.message);
    }
}

QStringList commandLineOptionNames() {
    // Builds a Parser just for its option list; nothing is parsed.
    return Parser().optionNames();
}

} // namespace ombrevast::lab
