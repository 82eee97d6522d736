#include "lab/commandline.h"

#include "lab/language.h"
#include "lab/startdialog.h"

#include "colour/rgbhex.h"
#include "i18n/languages.h"
#include "record/labels.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <array>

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

QString labelProblem(const QString &option, const QString &label) {
    // A translation words it as the start dialog does; English keeps the record's words.
    if (CommandLine::tr("unexpected argument '%1'") != QLatin1String("unexpected argument '%1'"))
        return labelProblemText(option, label);
    const QByteArray utf8 = label.toUtf8();
    return QString::fromStdString(
        record::labelProblem(option.toStdString(), {utf8.constData(), std::size_t(utf8.size())}));
}

CommandLine failure(const QString &text) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.text = QStringLiteral("ombrevast-lab: %1\n%2\n")
                    .arg(text, CommandLine::tr("Try 'ombrevast-lab --help' for more information."));
    return line;
}

} // namespace

QString defaultRecordsFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Ombrevast"));
}

QString requestedLanguage(const QStringList &arguments) {
    return i18n::requestedLanguage(arguments);
}

CommandLine parseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(CommandLine::tr(
        "Ombrevast, lab edition: the colour-constancy experiment of ombrevast, with every answer\n"
        "recorded. The records folder is a BIDS dataset; each participant and session has a\n"
        "record sub-<participant>/[ses-<session>/]beh/sub-<participant>[_ses-<session>]_task-\n"
        "colourconstancy_beh.tsv with its .json sidecar. Without --participant a start dialog\n"
        "asks for the labels.\n"
        "\n"
        "  ombrevast-lab fit ...   fits the psychometric function to records (see\n"
        "                          ombrevast-lab-fit(1))"));
    const QString codes = languageCodes().join(QStringLiteral(", "));
    // The values' names stay ASCII, so that the help's columns line up in
    // every language.
    const QCommandLineOption participant(
        QStringLiteral("participant"),
        CommandLine::tr("The participant label: ASCII letters and digits only."),
        QStringLiteral("label"));
    const QCommandLineOption session(
        QStringLiteral("session"),
        CommandLine::tr("The session label (optional): ASCII letters and digits only."),
        QStringLiteral("label"));
    const QCommandLineOption folder(
        QStringLiteral("output-dir"),
        CommandLine::tr("The folder for the records, made if missing (default: %1).")
            .arg(defaultRecordsFolder()),
        QStringLiteral("folder"));
    const QCommandLineOption language(
        QStringLiteral("language"),
        CommandLine::tr(
            "The language of this program's messages and dialog (%1; default: the system's "
            "locale, else English).")
            .arg(codes),
        QStringLiteral("code"));
    const QCommandLineOption participantLanguage(
        QStringLiteral("participant-language"),
        CommandLine::tr(
            "The language of the participant's instructions and buttons (%1; default: ja), "
            "recorded in the sidecar.")
            .arg(codes),
        QStringLiteral("code"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  CommandLine::tr("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     CommandLine::tr("Shows the program's version and exits."));
    const QCommandLineOption displayProfile(
        QStringLiteral("display-profile"),
        QStringLiteral("The display's ICC profile (default: the X server's, or sRGB if it has "
                       "none)."),
        QStringLiteral("file"));
    const QCommandLineOption colourManaged(
        QStringLiteral("colour-managed"),
        QStringLiteral("Transforms the pictures from sRGB to the display's profile."));
    const QCommandLineOption surround(
        QStringLiteral("surround"),
        QStringLiteral("The colour around the picture, sRGB as six hexadecimal digits (default: "
                       "the desktop's)."),
        QStringLiteral("RRGGBB"));
    const QCommandLineOption fullScreen(
        QStringLiteral("fullscreen"),
        CommandLine::tr("Fills the screen: the window's layout unchanged in the middle, the rest "
                        "in the surround colour."));
    const QCommandLineOption screen(
        QStringLiteral("screen"),
        CommandLine::tr("The participant's screen, by the name --list-screens gives (on Wayland "
                        "only with --fullscreen)."),
        QStringLiteral("name"));
    const QCommandLineOption listScreens(
        QStringLiteral("list-screens"),
        CommandLine::tr("Lists the screens by name, with their size and refresh rate, and exits."));
    parser.addOptions({participant, session, folder, language, participantLanguage, displayProfile,
                       colourManaged, surround, fullScreen, screen, listScreens, help, version});

    if (!parser.parse(QStringList{QStringLiteral("ombrevast-lab")} + arguments))
        return failure(parser.errorText());
    CommandLine line;
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        // Without an application object the parser cannot know the program's name.
        line.text = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                              QStringLiteral("ombrevast-lab"));
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        line.text =
            QStringLiteral("ombrevast-lab %1\n").arg(QCoreApplication::applicationVersion());
        return line;
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(
            CommandLine::tr("unexpected argument '%1'").arg(parser.positionalArguments().front()));
    for (const QCommandLineOption *option :
         {&participant, &session, &folder, &language, &participantLanguage, &displayProfile,
          &surround, &screen})
        if (parser.values(*option).size() > 1)
            return failure(
                CommandLine::tr("--%1 is given more than once").arg(option->names().front()));
    for (const QCommandLineOption *option : {&language, &participantLanguage})
        if (parser.isSet(*option) && !languageCodes().contains(parser.value(*option)))
            return failure(
                CommandLine::tr("--%1: '%2' is not a language of this program; give one of %3")
                    .arg(option->names().front(), parser.value(*option), codes));
    line.language = parser.value(language);
    if (parser.isSet(participantLanguage))
        line.options.participantLanguage = parser.value(participantLanguage);

    line.options.participant = parser.value(participant);
    line.options.session = parser.value(session);
    line.options.folder = parser.isSet(folder) ? parser.value(folder) : defaultRecordsFolder();
    if (!line.options.folder.isEmpty())
        line.options.folder =
            QDir::cleanPath(QDir::current().absoluteFilePath(line.options.folder));
    if (parser.isSet(participant)) {
        if (const QString problem =
                labelProblem(QStringLiteral("--participant"), line.options.participant);
            !problem.isEmpty())
            return failure(problem);
    }
    if (parser.isSet(session)) {
        if (const QString problem = labelProblem(QStringLiteral("--session"), line.options.session);
            !problem.isEmpty())
            return failure(problem);
    }
    if (line.options.folder.isEmpty())
        return failure(CommandLine::tr("--output-dir: empty; give a folder"));
    line.options.colourManaged = parser.isSet(colourManaged);
    line.colour.displayProfile = parser.value(displayProfile);
    if (parser.isSet(displayProfile) && line.colour.displayProfile.isEmpty())
        return failure(QStringLiteral("--display-profile: empty; give a profile file"));
    if (parser.isSet(surround)) {
        const QByteArray hex = parser.value(surround).toUtf8();
        const auto rgb = colour::parseRgbHex({hex.constData(), std::size_t(hex.size())});
        if (!rgb)
            return failure(QStringLiteral("--surround: '%1' is not a colour; give six "
                                          "hexadecimal digits RRGGBB, such as 808080")
                               .arg(parser.value(surround)));
        line.colour.surround = QColor::fromRgb(*rgb);
    }
    line.screen.fullScreen = parser.isSet(fullScreen);
    line.screen.name = parser.value(screen);
    if (parser.isSet(screen) && line.screen.name.isEmpty())
        return failure(CommandLine::tr("--screen: empty; give a name that --list-screens gives"));
    if (parser.isSet(listScreens)) {
        line.action = CommandLine::Action::ListScreens;
        return line;
    }
    line.action =
        parser.isSet(participant) ? CommandLine::Action::Record : CommandLine::Action::Ask;
    return line;
}

} // namespace ombrevast::lab
