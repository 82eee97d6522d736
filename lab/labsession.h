#pragma once

#include "commandline.h"
#include "language.h"

#include <launchtime.h>
#include <recording.h>
#include <stepobserver.h>

#include <QObject>

namespace ombrevast::ui {
class MainWindow;
}

namespace ombrevast::lab {

// The notice under the grid for a status of the record file at `path`, in
// the participant's language.
QString recordNotice(const ParticipantLanguage &language, const QString &path,
                     const record::RecordStatus &status);

// One launch of the lab edition: the record it writes to and the window whose
// steps it records. Each step that ends on a stimulus becomes a row, handed to
// the system before the window shows the next picture; the notice under the
// grid names the record file, or says that recording has stopped and why.
class LabSession final : public QObject, public trial::StepObserver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabSession)

public:
    // Opens (or creates) the record. Throws record::RecordError naming the
    // path and the reason; then nothing was created.
    LabSession(const LabOptions &options, const record::SidecarInfo &sidecar,
               const record::Launch &launch);
    // Writes what is still pending if it can, and waits for the last flush.
    ~LabSession() override;

    // Records the window's steps from now on and puts the notice under its grid.
    void attach(ui::MainWindow &window);

    void stepEnded(const trial::StepEnd &step) override;

    const record::Recording &recording() const { return m_recording; }
    // The notice's text for a status, in the participant's language.
    QString noticeText(const record::RecordStatus &status) const;

private:
    void showStatus(const record::RecordStatus &status);
    void setNotice(const record::RecordStatus &status);

    LabOptions m_options;
    ParticipantLanguage m_language;
    record::Launch m_launch;
    record::Recording m_recording;
    ui::MainWindow *m_window = nullptr;
    int m_run = 0;
    record::RecordStatus m_shown;
};

} // namespace ombrevast::lab
