#pragma once

#include "lab/commandline.h"
#include "lab/heldkeys.h"
#include "lab/language.h"

#include "record/launchtime.h"
#include "record/recording.h"
#include "trial/stepobserver.h"

#include "present/presentation.h"
#include "present/waylandtiming.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace ombrevast::ui {
class MainWindow;
}

namespace ombrevast::lab {

// The notice under the grid for a status of the record file at `path`, in
// the participant's language.
QString recordNotice(const ParticipantLanguage &language, const QString &path,
                     const record::RecordStatus &status);

// What a launch with these options would have other than the earlier
// launches of its record, in the experimenter's language; empty when
// nothing differs or there is no record yet.
QString conditionsChanged(const LabOptions &options, const record::SidecarInfo &sidecar,
                          const record::Launch &launch);

// One launch of the lab edition: the record it writes to and the window whose
// steps it records. Each step that ends on a stimulus becomes a row; the
// notice under the grid names the record file, or says that recording has
// stopped and why; until the first step ends it shows what the start found
// (a fragment moved, mixed sessions, conditions changed...), if anything.
//
// Where the stimulus view presents its pictures at the refresh, a row's onset
// and response time come from the X server: the presentation's completion
// (when the refresh that showed the picture began) and the key event's own
// timestamp. A fast answer can end the step before the server has said when
// the picture appeared, so such a row waits, in order, until the completion
// arrives or kPresentationWait has passed; the window never waits for it.
//
// Where the stimulus view shows its pictures in a Wayland surface of their
// own, the same holds for the compositor's presentation feedback: onset is
// its presentation time, carried to this machine's monotonic clock, and the
// response time runs to the key's compositor timestamp (see
// present::WaylandTimeline for frames and late frames).
class LabSession final : public QObject, public trial::StepObserver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabSession)

public:
    // Opens (or creates) the record. Throws record::RecordError naming the
    // path and the reason; then nothing was created.
    LabSession(const LabOptions &options, const record::SidecarInfo &sidecar,
               const record::Launch &launch);
    // close(), unless it was called.
    ~LabSession() override;

    // Stops recording: writes the rows still waiting if it can, waits for
    // the last flush, and says what could not be written and where it waits.
    record::RecordClosing close();

    // Records the window's steps from now on, one answer per press (a held
    // key's auto-repeat answers nothing), and puts the notice under its grid.
    void attach(ui::MainWindow &window);

    void stepEnded(const trial::StepEnd &step) override;

    // How long a row waits for its picture's completion before it is written
    // without the server's times.
    static constexpr std::chrono::milliseconds kPresentationWait{500};

    const record::Recording &recording() const { return m_recording; }
    // One more thing for the notice to show until the first step ends.
    void addStartNotice(const QString &notice);
    // The notice's text for a status, in the participant's language.
    QString noticeText(const record::RecordStatus &status) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Waiting {
        record::Row row;
        std::optional<std::uint32_t> presentation;
        // The Wayland commit that showed the picture.
        std::optional<std::uint32_t> waylandCommit;
        // The key's server timestamp (milliseconds) for an answer.
        std::optional<std::uint64_t> keyMs;
        std::chrono::steady_clock::time_point deadline;
        // The program's own times, for when the server's are not usable.
        std::optional<std::chrono::nanoseconds> ownOnset, ownResponseTime;
    };
    void presented(const present::Presentation &presentation);
    void fedBack(const present::WaylandFeedback &feedback);
    bool completeFromWayland(Waiting &waiting, bool force) const;
    // Writes the waiting rows from the oldest while each can be completed;
    // `force` writes them all, with what is known.
    void writeReady(bool force);
    bool complete(Waiting &waiting, bool force) const;
    bool serverClock() const;
    void showStatus(const record::RecordStatus &status);
    void setNotice(const record::RecordStatus &status);

    LabOptions m_options;
    ParticipantLanguage m_language;
    record::Launch m_launch;
    record::Recording m_recording;
    ui::MainWindow *m_window = nullptr;
    int m_run = 0;
    record::RecordStatus m_shown;
    // What the start found, in the experimenter's language, shown in the
    // notice until the first step ends.
    QString m_startNotice;
    std::optional<std::uint64_t> m_lastKeyMs;
    std::deque<Waiting> m_waiting;
    // Recent completions by serial, until a row takes them.
    std::map<std::uint32_t, present::Presentation> m_presentations;
    // The Wayland feedback of the launch and what each commit became.
    present::WaylandTimeline m_waylandTimeline;
    std::map<std::uint32_t, present::WaylandOnset> m_waylandOnsets;
    // The sidecar said the compositor's times come from the display.
    bool m_expectDisplayLocked = false;
    bool m_warnedUnlocked = false;
    std::unique_ptr<HeldKeys> m_heldKeys;
};

} // namespace ombrevast::lab
