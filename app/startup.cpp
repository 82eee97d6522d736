/*
 * Gives StartupHook's defaults, which add nothing and never stop start-up, and the two steps every
 * program runs. startProgram settles the session around the application object and then hands over
 * to run, which loads the pictures, builds the main window under the hook's control and runs the
 * event loop. Any hook step that returns a status ends start-up at once with that status.
 */
#include "app/startup.h"

#include "app/application.h"
#include "app/applicationicon.h"
#include "app/desktopsession.h"

#include "stimuli/pictureset.h"
#include "trial/clockrandom.h"
#include "ui/mainwindow.h"

#include <memory>
#include <optional>

namespace ombrevast::app {

std::optional<int> StartupHook::beforeApplication(int, char **) {
    return std::nullopt;
}

void StartupHook::afterApplication() {}

const trial::ParticipantTexts &StartupHook::participantTexts() {
    return trial::programTexts;
}

std::optional<int> StartupHook::beforeShow(ui::MainWindow &, const stimuli::PictureSet &) {
    return std::nullopt;
}

std::optional<int> StartupHook::beforeWindow(stimuli::PictureSet &) {
    return std::nullopt;
}

bool StartupHook::buildAgain() {
    return false;
}

int StartupHook::afterLoop(int status) {
    return status;
}

int startProgram(int argc, char **argv, const QString &desktopFileName, StartupHook &hook) {
    QCoreApplication::setApplicationVersion(QStringLiteral(OMBREVAST_VERSION));
    if (const std::optional<int> status = hook.beforeApplication(argc, argv))
        return *status;

    // Made before the application object and removed after it.
    const RuntimeFolder runtimeFolder;
    prepareSessionEnvironment();
    Application application(argv[0]);
    adjustToWindowSystem();
    // The desktop entry that names the program to the window system.
    QGuiApplication::setDesktopFileName(desktopFileName);
    const QIcon icon = applicationIcon();
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    hook.afterApplication();
    return run(application, &stimuli::PictureSet::loadEmbedded, hook);
}

int run(Application &application, const std::function<stimuli::PictureSet()> &loadPictures,
        StartupHook &hook) {
    std::optional<stimuli::PictureSet> pictures;
    try {
        // Only a PictureError is caught here; any other exception from the loader leaves run.
        pictures.emplace(loadPictures());
    } catch (const stimuli::PictureError &error) {
        application.showError(QString::fromUtf8(error.what()));
        return 1;
    }

    trial::ClockRandom random;
    std::unique_ptr<ui::MainWindow> window;
    do {
        // The last window goes before beforeWindow runs, so two windows never exist at once; on
        // the first pass the pointer is already empty.
        window.reset();
        if (const std::optional<int> status = hook.beforeWindow(*pictures))
            return *status;
        // Every window built in this loop gets the same random source.
        window = std::make_unique<ui::MainWindow>(*pictures, random, hook.participantTexts());
        if (const std::optional<int> status = hook.beforeShow(*window, *pictures))
            return *status;
    } while (hook.buildAgain());
    window->show();
    // afterLoop runs while window still holds the window; it is destroyed only when run returns.
    return hook.afterLoop(application.exec());
}

} // namespace ombrevast::app
