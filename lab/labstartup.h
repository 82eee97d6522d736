#pragma once

#include "lab/commandline.h"
#include "lab/displaycolours.h"
#include "lab/labsession.h"
#include "lab/language.h"

#include "app/startup.h"
#include "colour/colourtransform.h"
#include "colour/display.h"
#include "present/screentiming.h"
#include "record/launchtime.h"
#include "record/sidecar.h"
#include "stimuli/pictureset.h"
#include "ui/waylandpictures.h"
#include "ui/x11check.h"

#include <QImage>
#include <QList>
#include <QScreen>
#include <QTranslator>

#include <memory>
#include <optional>

namespace ombrevast::lab {

// The lab edition's part of the shared start-up: the command line, then the
// record, opened from the command line or the start dialog, and attached to
// the window; the record closes (its last rows flushed) before the window goes.
class LabStartup final : public app::StartupHook {
public:
    // `launch`: when the program started, which onsets count from.
    explicit LabStartup(const record::Launch &launch)
        : m_launch(launch) {}

    std::optional<int> beforeApplication(int argc, char **argv) override;
    std::optional<int> beforeWindow(stimuli::PictureSet &pictures) override;
    void afterApplication() override;
    const trial::ParticipantTexts &participantTexts() override { return m_participant->texts(); }
    std::optional<int> beforeShow(ui::MainWindow &window,
                                  const stimuli::PictureSet &pictures) override;
    bool buildAgain() override;
    // Closes the record; answers it could not take make the status 3 or 4.
    int afterLoop(int status) override;

private:
    void readCommandLine(const QStringList &arguments);
    // The experimenter's translation and the record's beside it.
    void installTranslators() const;
    void removeTranslators() const;
    std::optional<int> readProfileFile();
    void findDisplay();
    std::optional<int> chooseScreen();
    const QList<QImage> &managedPictures();
    record::SidecarInfo sidecarWith(const LabOptions &options, record::SidecarInfo sidecar,
                                    const QColor &desktopFace);
    QString tryToOpen(const LabOptions &options, record::SidecarInfo sidecar,
                      const QColor &desktopFace);
    std::optional<int> openSession(ui::MainWindow &window, const stimuli::PictureSet &pictures);
    std::optional<int> openFromCommandLine(ui::MainWindow &window,
                                           const stimuli::PictureSet &pictures,
                                           const QColor &desktopFace);
    std::optional<int> openFromDialog(ui::MainWindow &window, const stimuli::PictureSet &pictures,
                                      const QColor &desktopFace);
    void warnOfSession() const;

    const record::Launch m_launch;
    std::unique_ptr<QTranslator> m_translator;
    // The record's messages in the same language, installed beside it.
    std::unique_ptr<QTranslator> m_recordTranslator;
    CommandLine m_line;
    // Outlives the window, which shows its texts.
    std::unique_ptr<ParticipantLanguage> m_participant;
    std::unique_ptr<LabSession> m_session;
    // The display's colours: found once, and the pictures transformed for it
    // once when they are managed.
    std::optional<colour::Display> m_display;
    std::optional<colour::ColourTransform> m_transform;
    // The display's timing, measured once, and what the sidecar says of it.
    std::optional<present::ScreenTiming> m_timing;
    std::optional<record::PresentationInfo> m_presentation;
    // The compositor's check at the launch, under Wayland.
    std::optional<ui::WaylandProbe> m_wayland;
    std::optional<ui::X11PresentCheck> m_x11;
    // The participant's screen, from --screen.
    QScreen *m_screen = nullptr;
    std::optional<stimuli::PictureSet> m_stored;
    std::optional<QList<QImage>> m_managedPictures;
    Surround m_surround;
    bool m_builtManaged = false;
    bool m_buildAgain = false;
};

} // namespace ombrevast::lab
