#include "commandline.h"

#include <labels.h>
#include <rgbhex.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace ombrevast::lab {

namespace {

QString labelProblem(const QString &option, const QString &label) {
    const QByteArray utf8 = label.toUtf8();
    return QString::fromStdString(
        record::labelProblem(option.toStdString(), {utf8.constData(), std::size_t(utf8.size())}));
}

CommandLine failure(const QString &text) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.text =
        QStringLiteral("ombrevast-lab: %1\nTry 'ombrevast-lab --help' for more information.\n")
            .arg(text);
    return line;
}

} // namespace

QString defaultRecordsFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Ombrevast"));
}

CommandLine parseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Ombrevast, lab edition: the colour-constancy experiment of ombrevast, with every answer\n"
        "recorded. The records folder is a BIDS dataset; each participant and session has a\n"
        "record sub-<participant>/[ses-<session>/]beh/sub-<participant>[_ses-<session>]_task-\n"
        "colourconstancy_beh.tsv with its .json sidecar. Without --participant a start dialog\n"
        "asks for the labels.\n"
        "\n"
        "  ombrevast-lab fit ...   fits the psychometric function to records (see\n"
        "                          ombrevast-lab-fit(1))"));
    const QCommandLineOption participant(
        QStringLiteral("participant"),
        QStringLiteral("The participant label: ASCII letters and digits only."),
        QStringLiteral("label"));
    const QCommandLineOption session(
        QStringLiteral("session"),
        QStringLiteral("The session label (optional): ASCII letters and digits only."),
        QStringLiteral("label"));
    const QCommandLineOption folder(
        QStringLiteral("output-dir"),
        QStringLiteral("The records folder (a BIDS dataset), made if missing (default: %1).")
            .arg(defaultRecordsFolder()),
        QStringLiteral("folder"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and exits."));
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
    parser.addOptions(
        {participant, session, folder, displayProfile, colourManaged, surround, help, version});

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
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().front()));
    for (const QCommandLineOption *option :
         {&participant, &session, &folder, &displayProfile, &surround})
        if (parser.values(*option).size() > 1)
            return failure(
                QStringLiteral("--%1 is given more than once").arg(option->names().front()));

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
        return failure(QStringLiteral("--output-dir: empty; give a folder"));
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
    line.action =
        parser.isSet(participant) ? CommandLine::Action::Record : CommandLine::Action::Ask;
    return line;
}

} // namespace ombrevast::lab
