// Ombrevast, lab edition: the experiment of ombrevast, every answer recorded.
// It starts as the plain program does (app/startup.h), with a hook that reads
// the command line first and opens the record before the window shows.
#include "i18n/recordmessage.h"
#include "lab/commandline.h"
#include "lab/displaycolours.h"
#include "lab/labsession.h"
#include "lab/language.h"
#include "lab/screenfit.h"
#include "lab/sidecarinfo.h"
#include "lab/startdialog.h"
#include "lab/timinginfo.h"

#include "app/startup.h"
#include "colour/colourtransform.h"
#include "colour/display.h"
#include "colour/picturecolour.h"
#include "colour/rootwindowprofile.h"
#include "fit/cli/fitcommand.h"
#include "present/screentiming.h"
#include "record/launchtime.h"
#include "record/recorderror.h"
#include "stimuli/pictureset.h"
#include "ui/mainwindow.h"
#include "ui/xcbconnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QTranslator>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace {

using namespace ombrevast;

// How long the transform to the display took, and the like: off unless asked
// for, with QT_LOGGING_RULES=ombrevast.colour.info=true.
Q_LOGGING_CATEGORY(lcColour, "ombrevast.colour", QtWarningMsg)

void print(std::FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// "ombrevast-lab fit ..." is the fitting tool, which needs nothing of the window.
bool isFitCommand(int argc, char **argv) {
    return argc > 1 && std::strcmp(argv[1], "fit") == 0;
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

// The experimenter's translation: --language's when it names one, else the
// system locale's; nullptr for English.
std::unique_ptr<QTranslator> experimenterTranslator(const QStringList &arguments) {
    QString code = lab::requestedLanguage(arguments);
    if (!lab::languageCodes().contains(code))
        code = lab::systemLanguage();
    return lab::translatorFor(code);
}

// Help, the version and a wrong command line end the program before any
// window: the exit status, or nothing when a session is to start.
std::optional<int> answeredOnTheCommandLine(const lab::CommandLine &line) {
    switch (line.action) {
    case lab::CommandLine::Action::Help:
    case lab::CommandLine::Action::Version:
        print(stdout, line.text);
        return 0;
    case lab::CommandLine::Action::Error:
        print(stderr, line.text);
        return 2;
    case lab::CommandLine::Action::Record:
    case lab::CommandLine::Action::Ask:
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
        lab::sidecarInfo(pictures.reference(), window.screen(),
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

// The lab edition's part of the shared start-up: the command line, then the
// record, opened from the command line or the start dialog, and attached to
// the window; the record closes (its last rows flushed) before the window goes.
class LabStartup final : public app::StartupHook {
public:
    explicit LabStartup(const record::Launch &launch)
        : m_launch(launch) {}

    // The command line is read, and answered, in the experimenter's language,
    // under an application object of its own that lives only for this.
    std::optional<int> beforeApplication(int argc, char **argv) override {
        surviveFileSizeLimit();
        const QStringList arguments = argumentsOf(argc, argv);
        // Named as the help names the program, whatever path started it.
        char name[] = "ombrevast-lab";
        char *names[] = {name, nullptr};
        int count = 1;
        const QCoreApplication commandLine(count, names);
        m_translator = experimenterTranslator(arguments);
        if (m_translator)
            QCoreApplication::installTranslator(m_translator.get());
        m_line = lab::parseCommandLine(arguments);
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_participant =
            std::make_unique<lab::ParticipantLanguage>(m_line.options.participantLanguage);
        if (const std::optional<int> status = answeredOnTheCommandLine(m_line))
            return status;
        return readProfileFile();
    }

    // The display is known once the X server can be asked; the window is
    // built with the pictures as the display is to get them.
    std::optional<int> beforeWindow(stimuli::PictureSet &pictures) override {
        if (!m_stored) {
            m_stored = pictures;
            if (!m_display)
                m_display = displayFromWindowSystem();
            m_transform.emplace(m_display->profile);
            if (const std::string warning = m_display->warning(); !warning.empty())
                print(stderr,
                      QStringLiteral("ombrevast-lab: %1\n").arg(QString::fromStdString(warning)));
            // A second of the server's refreshes, for the rate the sidecar gives.
            m_timing = present::measureScreenTiming(QGuiApplication::platformName().toStdString(),
                                                    std::chrono::seconds(1));
        }
        m_builtManaged = m_line.options.colourManaged;
        pictures = m_builtManaged ? m_stored->replaced(managedPictures()) : *m_stored;
        return std::nullopt;
    }

    void afterApplication() override {
        if (m_translator)
            QCoreApplication::installTranslator(m_translator.get());
    }

    const trial::ParticipantTexts &participantTexts() override { return m_participant->texts(); }

    std::optional<int> beforeShow(ui::MainWindow &window,
                                  const stimuli::PictureSet &pictures) override {
        if (!m_session) {
            m_presentation =
                lab::presentationInfo(*m_timing, window.screen(), QGuiApplication::platformName());
            if (const std::optional<int> status = openSession(window, pictures))
                return status;
            for (const QString &warning : lab::timingWarnings(*m_presentation))
                print(stderr, QStringLiteral("ombrevast-lab: warning: %1\n").arg(warning));
            if (const QString warning = lab::windowFitWarning(window); !warning.isEmpty()) {
                print(stderr, QStringLiteral("ombrevast-lab: warning: %1\n").arg(warning));
                m_session->addStartNotice(warning);
            }
            for (const record::Message &notice : m_session->recording().notices)
                print(stderr, QStringLiteral("ombrevast-lab: %1\n").arg(i18n::messageText(notice)));
            // The dialog's choice wants the other pictures: a window with those.
            if (m_line.options.colourManaged != m_builtManaged) {
                m_buildAgain = true;
                return std::nullopt;
            }
        }
        if (!m_line.options.colourManaged)
            if (const QString warning =
                    lab::farFromSrgbWarning(*m_display, QStringLiteral("--colour-managed"));
                !warning.isEmpty())
                print(stderr, QStringLiteral("ombrevast-lab: %1\n").arg(warning));
        if (m_surround.stated) {
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, m_surround.shown);
            window.setPalette(palette);
        }
        m_session->attach(window);
        return std::nullopt;
    }

    bool buildAgain() override { return std::exchange(m_buildAgain, false); }

    void afterLoop() override { m_session.reset(); }

private:
    // A profile named on the command line: one that cannot be read ends the
    // program; a damaged one is warned of once the window system is there.
    std::optional<int> readProfileFile() {
        if (m_line.colour.displayProfile.isEmpty())
            return std::nullopt;
        m_display = colour::displayFromFile(m_line.colour.displayProfile.toStdString());
        if (m_display->status != colour::Display::Status::Unreadable)
            return std::nullopt;
        print(stderr,
              QStringLiteral("ombrevast-lab: --display-profile: cannot read %1: %2\n")
                  .arg(m_line.colour.displayProfile, QString::fromStdString(m_display->fault)));
        return 2;
    }

    // The fourteen pictures transformed to the display, once.
    const QList<QImage> &managedPictures() {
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
    record::SidecarInfo sidecarWith(const lab::LabOptions &options, record::SidecarInfo sidecar,
                                    const QColor &desktopFace) {
        m_surround = lab::surroundFor(m_line.colour.surround, desktopFace,
                                      options.colourManaged ? &*m_transform : nullptr);
        const QList<QImage> stored = m_stored->all();
        sidecar.display =
            lab::displayColourInfo(*m_display, options.colourManaged, stored,
                                   options.colourManaged ? managedPictures() : stored, m_surround);
        return sidecar;
    }

    // Opens the record, or says why it cannot be, in the experimenter's
    // language: empty when it is open.
    QString tryToOpen(const lab::LabOptions &options, record::SidecarInfo sidecar,
                      const QColor &desktopFace) {
        sidecar = sidecarWith(options, std::move(sidecar), desktopFace);
        try {
            m_session = std::make_unique<lab::LabSession>(options, sidecar, m_launch);
        } catch (const record::RecordError &error) {
            return i18n::messageText(error.message());
        }
        m_line.options = options;
        return {};
    }

    // With a participant on the command line the record opens at once, and a
    // fault ends the program; without one the start dialog asks until the
    // record opens or the experimenter cancels.
    std::optional<int> openSession(ui::MainWindow &window, const stimuli::PictureSet &pictures) {
        const QColor desktopFace = window.palette().color(QPalette::Window);
        if (m_line.action == lab::CommandLine::Action::Record) {
            const record::SidecarInfo sidecar =
                sidecarFor(window, pictures, m_participant->code(), *m_presentation);
            if (const QString problem = tryToOpen(m_line.options, sidecar, desktopFace);
                !problem.isEmpty()) {
                print(stderr, QStringLiteral("ombrevast-lab: %1\n").arg(problem));
                return 2;
            }
            return std::nullopt;
        }
        // The participant's language chosen in the dialog shows in the window
        // before the sidecar reads the instructions from it.
        auto speak = [&](const QString &code) {
            if (code != m_participant->code()) {
                m_participant = std::make_unique<lab::ParticipantLanguage>(code);
                window.setParticipantTexts(m_participant->texts());
            }
        };
        lab::StartDialog dialog(m_line.options, [&](const lab::LabOptions &options) {
            speak(options.participantLanguage);
            return tryToOpen(options,
                             sidecarFor(window, pictures, m_participant->code(), *m_presentation),
                             desktopFace);
        });
        // Before the record opens: what would differ from its earlier launches.
        dialog.setConditionsCheck([&](const lab::LabOptions &options) {
            speak(options.participantLanguage);
            const record::SidecarInfo sidecar = sidecarWith(
                options, sidecarFor(window, pictures, m_participant->code(), *m_presentation),
                desktopFace);
            return lab::conditionsChanged(options, sidecar, m_launch);
        });
        dialog.setDisplayWarnings(
            QString::fromStdString(m_display->warning()),
            lab::farFromSrgbWarning(*m_display, dialog.colourManagedControl()));
        dialog.setTimingWarnings(lab::timingWarnings(*m_presentation));
        dialog.setScreenWarning(lab::windowFitWarning(window));
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        return std::nullopt;
    }

    const record::Launch m_launch;
    std::unique_ptr<QTranslator> m_translator;
    lab::CommandLine m_line;
    // Outlives the window, which shows its texts.
    std::unique_ptr<lab::ParticipantLanguage> m_participant;
    std::unique_ptr<lab::LabSession> m_session;
    // The display's colours: found once, and the pictures transformed for it
    // once when they are managed.
    std::optional<colour::Display> m_display;
    std::optional<colour::ColourTransform> m_transform;
    // The display's timing, measured once, and what the sidecar says of it.
    std::optional<present::ScreenTiming> m_timing;
    std::optional<record::PresentationInfo> m_presentation;
    std::optional<stimuli::PictureSet> m_stored;
    std::optional<QList<QImage>> m_managedPictures;
    lab::Surround m_surround;
    bool m_builtManaged = false;
    bool m_buildAgain = false;
};

} // namespace

int main(int argc, char **argv) {
    // Onsets count from here.
    const record::Launch launch = record::Launch::now();
    if (isFitCommand(argc, argv))
        return fit::runFitMain(argc, argv);
    LabStartup lab(launch);
    return app::startProgram(argc, argv, QStringLiteral("ombrevast-lab"), lab);
}
