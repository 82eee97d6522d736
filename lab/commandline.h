#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrevast::lab {

// Who is recorded and where.
struct LabOptions {
    QString participant;
    QString session; // empty for none
    QString folder;
    // Whether the pictures are transformed to the display's profile.
    bool colourManaged = false;
    // The language of the participant's texts: "ja" (the program's own) or
    // another of languageCodes().
    QString participantLanguage = QStringLiteral("ja");

    bool operator==(const LabOptions &) const = default;
};

// What the command line says of the display's colours.
struct ColourOptions {
    QString displayProfile;         // a profile file; empty: ask the X server
    std::optional<QColor> surround; // sRGB
};

// Where the window is shown.
struct ScreenOptions {
    bool fullScreen = false;
    QString name; // empty: where the window system puts it
};

// What the command line asks for.
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(ombrevast::lab::CommandLine)

public:
    enum class Action {
        Record, // participant given: record at once, no dialog
        Ask,    // no participant: ask in the start dialog, with the rest filled in
        Help,   // print text to standard output, exit 0
        Version,
        ListScreens, // print the screens once the window system is there, exit 0
        Error,       // print text to standard error, exit 2
    };
    Action action = Action::Ask;
    LabOptions options;
    ColourOptions colour;
    ScreenOptions screen;
    // --language: the experimenter's language, empty to follow the system.
    QString language;
    QString text;
};

// The folder records go to unless another is given: Ombrevast under the
// user's documents folder.
QString defaultRecordsFolder();

// Reads the arguments after the program name. Labels are checked here, so
// that a wrong one stops the program before any window or file. The texts
// are in the installed translation's language.
CommandLine parseCommandLine(const QStringList &arguments);

// Every name of every option, long and short, as the help lists them.
QStringList commandLineOptionNames();

// A line for standard error: the program's name, the text, a line break.
QString diagnosticLine(const QString &text);

// The value of --language among the arguments, as given (empty without it),
// so that the translation is chosen before the arguments are read.
QString requestedLanguage(const QStringList &arguments);

} // namespace ombrevast::lab
