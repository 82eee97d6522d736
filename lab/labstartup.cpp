#include "lab/labstartup.h"

#include "i18n/recordmessage.h"
#include "lab/screenchoice.h"
#include "lab/screenfit.h"
#include "lab/sidecarinfo.h"
#include "lab/startdialog.h"
#include "lab/timinginfo.h"
#include "lab/unwritten.h"

#include "colour/picturecolour.h"
#include "colour/rootwindowprofile.h"
#include "record/recorderror.h"
#include "ui/mainwindow.h"
#include "ui/pictureview.h"
#include "ui/xcbconnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QScreen>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <utility>

namespace ombrevast::lab {

namespace {

// How long the transform to the display took, and the like: off unless asked
// for, with QT_LOGGING_RULES=ombrevast.colour.info=true.
Q_LOGGING_CATEGORY(lcColour, "ombrevast.colour", QtWarningMsg)

void print(std::FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// A line of standard error, after the program's name.
void warn(const QString &text) {
    print(stderr, diagnosticLine(text));
}

// A file size limit (ulimit -f) then makes a write fail with EFBIG, which the
// record reports and recovers from, instead of ending the program.
void surviveFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

QStringList argumentsOf(int argc, char **argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Help, the version and a wrong command line end the program before any
// window: the exit status, or nothing when a session is to start.
std::optional<int> answeredOnTheCommandLine(const CommandLine &line) {
    switch (line.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        print(stdout, line.text);
        return 0;
    case CommandLine::Action::Error:
        print(stderr, line.text);
        return 2;
    case CommandLine::Action::Record:
    case CommandLine::Action::Ask:
    case CommandLine::Action::ListScreens:
        break;
    }
    return std::nullopt;
}

// What the sidecar says of this launch: the reference picture, the screen
// and the instructions, read from the window before it shows, in the
// language they are shown in.
record::SidecarInfo sidecarFor(const ui::MainWindow &window, const stimuli::PictureSet &pictures,
                               const QString &language,
                               const record::PresentationInfo &presentation) {
    record::SidecarInfo info =
        sidecarInfo(pictures.reference(), window.screen(),
                    window.yesInstruction()->text() + u'\n' + window.noInstruction()->text());
    info.instructionsLanguage = language.toStdString();
    info.presentation = presentation;
    return info;
}

// The profile of the screen the window opens on, from the X server's root
// window; other window systems have no such property here.
colour::Display displayFromWindowSystem() {
    xcb_connection_t *connection = ui::xcbConnection();
    if (!connection)
        return colour::displayWithoutProfile();
    const qsizetype screen = QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen());
    return colour::displayFromRootWindow(connection,
                                         static_cast<int>(std::max<qsizetype>(0, screen)));
}

} // namespace

// The command line is read, and answered, in the experimenter's language,
// under an application object of its own that lives only for this.
std::optional<int> LabStartup::beforeApplication(int argc, char **argv) {
    surviveFileSizeLimit();
    const QStringList arguments = argumentsOf(argc, argv);
    // Named as the help names the program, whatever path started it.
    char name[] = "ombrevast-lab";
    char *names[] = {name, nullptr};
    int count = 1;
    const QCoreApplication commandLine(count, names);
    readCommandLine(arguments);
    m_participant = std::make_unique<ParticipantLanguage>(m_line.options.participantLanguage);
    if (const std::optional<int> status = answeredOnTheCommandLine(m_line))
        return status;
    return readProfileFile();
}

// The command line in the experimenter's language: --language's when it
// names one, else the system locale's.
void LabStartup::readCommandLine(const QStringList &arguments) {
    const QString language = chosenLanguage(requestedLanguage(arguments));
    m_translator = translatorFor(language);
    m_recordTranslator = i18n::recordTranslatorFor(language);
    installTranslators();
    m_line = parseCommandLine(arguments);
    removeTranslators();
}

void LabStartup::removeTranslators() const {
    for (const std::unique_ptr<QTranslator> *translator : {&m_translator, &m_recordTranslator})
        if (*translator)
            QCoreApplication::removeTranslator(translator->get());
}

void LabStartup::installTranslators() const {
    for (const std::unique_ptr<QTranslator> *translator : {&m_translator, &m_recordTranslator})
        if (*translator)
            QCoreApplication::installTranslator(translator->get());
}

// The display is known once the X server can be asked; the window is
// built with the pictures as the display is to get them.
std::optional<int> LabStartup::beforeWindow(stimuli::PictureSet &pictures) {
    if (const std::optional<int> status = chooseScreen())
        return status;
    if (!m_stored) {
        m_stored = pictures;
        findDisplay();
    }
    m_builtManaged = m_line.options.colourManaged;
    pictures = m_builtManaged ? m_stored->replaced(managedPictures()) : *m_stored;
    return std::nullopt;
}

// The display's colours and timing, once.
void LabStartup::findDisplay() {
    if (!m_display)
        m_display = displayFromWindowSystem();
    m_transform.emplace(m_display->profile);
    if (const QString warning = profileWarning(m_display->warning()); !warning.isEmpty())
        warn(warning);
    // A second of the server's refreshes, for the rate the sidecar gives.
    m_timing = present::measureScreenTiming(QGuiApplication::platformName().toStdString(),
                                            std::chrono::seconds(1));
    // Under Wayland, a few changes in a small window of its own say what the
    // compositor's presentation feedback is worth.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        m_wayland = ui::probeWaylandPresentation(8, std::chrono::seconds(5));
    // On X, as many presentations into a small window say how the server
    // completes them (copy or flip).
    else if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_x11 = ui::checkX11Presentation(8, std::chrono::seconds(5));
}

// --list-screens answered, and --screen found, once the window system is
// there: the status to end with, or nothing to go on.
std::optional<int> LabStartup::chooseScreen() {
    if (m_line.action == CommandLine::Action::ListScreens) {
        print(stdout, screenList());
        return 0;
    }
    const QString problem = screenChoiceProblem(QGuiApplication::platformName(),
                                                m_line.screen.fullScreen, m_line.screen.name);
    if (!problem.isEmpty()) {
        warn(problem);
        return 2;
    }
    if (m_line.screen.name.isEmpty())
        return std::nullopt;
    m_screen = screenNamed(m_line.screen.name);
    if (m_screen)
        return std::nullopt;
    QStringList names;
    for (const QScreen *screen : QGuiApplication::screens())
        names.append(screen->name());
    warn(QCoreApplication::translate("ombrevast::lab::CommandLine",
                                     "--screen: no screen is named '%1'; the screens are: %2")
             .arg(m_line.screen.name, names.join(QStringLiteral(", "))));
    return 2;
}

void LabStartup::afterApplication() {
    installTranslators();
}

std::optional<int> LabStartup::beforeShow(ui::MainWindow &window,
                                          const stimuli::PictureSet &pictures) {
    // The screen chosen is the one the sidecar describes.
    if (m_screen)
        window.setScreen(m_screen);
    if (!m_session) {
        m_presentation =
            presentationInfo(*m_timing, window.screen(), QGuiApplication::platformName(),
                             m_wayland ? &*m_wayland : nullptr, m_x11 ? &*m_x11 : nullptr);
        m_presentation->fullScreen = m_line.screen.fullScreen;
        if (const std::optional<int> status = openSession(window, pictures))
            return status;
        warnOfSession();
        if (const QString warning = windowFitWarning(window); !warning.isEmpty()) {
            warn(QStringLiteral("warning: %1").arg(warning));
            m_session->addStartNotice(warning);
        }
        // The dialog's choice wants the other pictures: a window with those.
        if (m_line.options.colourManaged != m_builtManaged) {
            m_buildAgain = true;
            return std::nullopt;
        }
    }
    if (!m_line.options.colourManaged)
        if (const QString warning =
                farFromSrgbWarning(*m_display, QStringLiteral("--colour-managed"));
            !warning.isEmpty())
            warn(warning);
    if (m_surround.stated) {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, m_surround.shown);
        window.setPalette(palette);
    }
    window.stimulusView()->setShowOnWayland(m_presentation->method == "wp_presentation");
    placeWindow(window, m_screen, m_line.screen.fullScreen);
    m_session->attach(window);
    return std::nullopt;
}

bool LabStartup::buildAgain() {
    return std::exchange(m_buildAgain, false);
}

// Answers that could not be written are said, in a box and on standard
// error, and change the exit status.
int LabStartup::afterLoop(int status) {
    if (!m_session)
        return status;
    const record::RecordClosing closing = m_session->close();
    const std::string record = m_session->recording().tsvPath;
    m_session.reset();
    return closing.unwritten.empty() ? status : reportUnwritten(closing, record);
}

// What weakens the recorded times, and what the start found.
void LabStartup::warnOfSession() const {
    for (const QString &warning : timingWarnings(*m_presentation))
        warn(QStringLiteral("warning: %1").arg(warning));
    for (const record::Message &notice : m_session->recording().notices)
        warn(i18n::messageText(notice));
}

// A profile named on the command line: one that cannot be read ends the
// program; a damaged one is warned of once the window system is there.
std::optional<int> LabStartup::readProfileFile() {
    if (m_line.colour.displayProfile.isEmpty())
        return std::nullopt;
    m_display = colour::displayFromFile(m_line.colour.displayProfile.toStdString());
    if (m_display->status != colour::Display::Status::Unreadable)
        return std::nullopt;
    // Before any window: in the experimenter's language, as the command line is.
    installTranslators();
    warn(QStringLiteral("--display-profile: %1").arg(profileWarning(m_display->warning())));
    removeTranslators();
    return 2;
}

// The fourteen pictures transformed to the display, once.
const QList<QImage> &LabStartup::managedPictures() {
    if (!m_managedPictures) {
        QElapsedTimer timer;
        timer.start();
        m_managedPictures = colour::transformPictures(*m_transform, m_stored->all());
        qCInfo(lcColour, "the pictures transformed to the display's profile in %.3f s",
               double(timer.nsecsElapsed()) / 1e9);
    }
    return *m_managedPictures;
}

// What the sidecar says of a launch with these options.
record::SidecarInfo LabStartup::sidecarWith(const LabOptions &options, record::SidecarInfo sidecar,
                                            const QColor &desktopFace) {
    m_surround = surroundFor(m_line.colour.surround, desktopFace,
                             options.colourManaged ? &*m_transform : nullptr);
    const QList<QImage> stored = m_stored->all();
    sidecar.display =
        displayColourInfo(*m_display, options.colourManaged, stored,
                          options.colourManaged ? managedPictures() : stored, m_surround);
    return sidecar;
}

// Opens the record, or says why it cannot be, in the experimenter's
// language: empty when it is open.
QString LabStartup::tryToOpen(const LabOptions &options, record::SidecarInfo sidecar,
                              const QColor &desktopFace) {
    sidecar = sidecarWith(options, std::move(sidecar), desktopFace);
    try {
        m_session = std::make_unique<LabSession>(options, sidecar, m_launch);
    } catch (const record::RecordError &error) {
        return i18n::messageText(error.message());
    }
    m_line.options = options;
    return {};
}

// With a participant on the command line the record opens at once, and a
// fault ends the program; without one the start dialog asks until the
// record opens or the experimenter cancels.
std::optional<int> LabStartup::openSession(ui::MainWindow &window,
                                           const stimuli::PictureSet &pictures) {
    const QColor desktopFace = window.palette().color(QPalette::Window);
    if (m_line.action == CommandLine::Action::Record)
        return openFromCommandLine(window, pictures, desktopFace);
    return openFromDialog(window, pictures, desktopFace);
}

std::optional<int> LabStartup::openFromCommandLine(ui::MainWindow &window,
                                                   const stimuli::PictureSet &pictures,
                                                   const QColor &desktopFace) {
    const record::SidecarInfo sidecar =
        sidecarFor(window, pictures, m_participant->code(), *m_presentation);
    if (const QString problem = tryToOpen(m_line.options, sidecar, desktopFace);
        !problem.isEmpty()) {
        warn(problem);
        return 2;
    }
    return std::nullopt;
}

std::optional<int> LabStartup::openFromDialog(ui::MainWindow &window,
                                              const stimuli::PictureSet &pictures,
                                              const QColor &desktopFace) {
    // The participant's language chosen in the dialog shows in the window
    // before the sidecar reads the instructions from it.
    auto speak = [&](const QString &code) {
        if (code != m_participant->code()) {
            m_participant = std::make_unique<ParticipantLanguage>(code);
            window.setParticipantTexts(m_participant->texts());
        }
    };
    StartDialog dialog(m_line.options, [&](const LabOptions &options) {
        speak(options.participantLanguage);
        return tryToOpen(options,
                         sidecarFor(window, pictures, m_participant->code(), *m_presentation),
                         desktopFace);
    });
    // Before the record opens: what would differ from its earlier launches.
    dialog.setConditionsCheck([&](const LabOptions &options) {
        speak(options.participantLanguage);
        return conditionsChanged(
            options,
            sidecarWith(options,
                        sidecarFor(window, pictures, m_participant->code(), *m_presentation),
                        desktopFace),
            m_launch);
    });
    dialog.setDisplayWarnings(profileWarning(m_display->warning()),
                              farFromSrgbWarning(*m_display, dialog.colourManagedControl()));
    dialog.setTimingWarnings(timingWarnings(*m_presentation));
    dialog.setScreenWarning(windowFitWarning(window));
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return std::nullopt;
}

} // namespace ombrevast::lab
