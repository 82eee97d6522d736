/*
 * Records each step of the lab session as a row whose onset and response time come from the X
 * server's Present completions, the Wayland compositor's feedback, or the program's own clock.
 * stepEnded builds a Waiting entry and queues it. presented and fedBack store completions by
 * serial in maps capped at 64 entries. writeReady writes queued rows from the oldest while
 * complete can fill in their times, or all of them when close forces it. The notice under the grid
 * shows the recorder's status or the start's notices and is redrawn only on change. attach must
 * come before any step ends, since stepEnded and setNotice use the window.
 */
#include "lab/labsession.h"

#include "i18n/recordmessage.h"

#include "stimuli/levels.h"
#include "trial/answer.h"
#include "ui/mainwindow.h"

#include "present/presentnotifier.h"
#include "ui/pictureview.h"
#include "ui/waylandpictures.h"

#include "record/columns.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cstdio>

namespace ombrevast::lab {

namespace {

constexpr const char *noticeContext = "ombrevast::lab::LabSession";

record::RecordingSetup setupOf(const LabOptions &options, const record::SidecarInfo &sidecar) {
    record::RecordingSetup setup;
    setup.participant = options.participant.toStdString();
    setup.session = options.session.toStdString();
    setup.folder = options.folder.toStdString();
    setup.sidecar = sidecar;
    // Its auto-repeat answers nothing (HeldKeys).
    setup.sidecar.repeatsIgnored = true;
    return setup;
}

// A step passed over with the start button ended with no character typed.
record::Response responseOf(char32_t typed) {
    // Both None and any character answerOf does not map to Yes or No are recorded as PassedOver.
    switch (trial::answerOf(typed)) {
    case trial::Answer::Yes:
        return record::Response::Yes;
    case trial::Answer::No:
        return record::Response::No;
    case trial::Answer::None:
        break;
    }
    return record::Response::PassedOver;
}

// The 32-bit millisecond timestamp of an X event in full, as the monotonic
// clock's milliseconds nearest before `nowMs`.
std::uint64_t unwrapMilliseconds(std::uint64_t timestamp, std::uint64_t nowMs) {
    // Example: nowMs 4294967312 and timestamp 0xfffffff0 (4294967280) differ by 32, so the result
    // is 4294967280, a key 32 ms ago across the 32-bit wrap. When low exceeds nowMs's low bits,
    // the unsigned subtraction wraps and the mask still gives the true distance, provided the key
    // came less than 2^32 ms before now.
    const std::uint64_t low = timestamp & 0xffffffffu;
    return nowMs - ((nowMs - low) & 0xffffffffu);
}

std::int64_t steadyNanoseconds(std::chrono::steady_clock::time_point moment) {
    // Nanoseconds since steady_clock's epoch, so server times in microseconds or milliseconds can
    // be set against the launch's steady time on one scale.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
}

} // namespace

QString conditionsChanged(const LabOptions &options, const record::SidecarInfo &sidecar,
                          const record::Launch &launch) {
    const record::Message changed = record::conditionsChanged(setupOf(options, sidecar), launch);
    // An empty Message means nothing differs, which callers see as an empty QString.
    return changed.empty() ? QString() : i18n::messageText(changed);
}

LabSession::LabSession(const LabOptions &options, const record::SidecarInfo &sidecar,
                       const record::Launch &launch)
    : m_options(options)
    , m_language(options.participantLanguage)
    , m_launch(launch)
    // A failed flush is told on the flushing thread; the notice changes on this one.
    , m_recording(record::openRecording(
          setupOf(options, sidecar), launch,
          [this](const record::RecordStatus &) {
              // The status passed in is not used: the queued call reads recorder->status() when it
              // runs, so it shows the latest state.
              QMetaObject::invokeMethod(
                  this, [this] { showStatus(m_recording.recorder->status()); },
                  Qt::QueuedConnection);
          }))
    // Runs are numbered on from the record's last, so that a run number names
    // one run of the participant and session, across launches and crashes.
    , m_run(m_recording.lastRun)
    , m_startNotice(i18n::messageLines(m_recording.notices))
    , m_expectDisplayLocked(sidecar.presentation && sidecar.presentation->wayland &&
                            sidecar.presentation->wayland->displayLocked) {}

LabSession::~LabSession() {
    // close() returns at once when it has already run, so an explicit close followed by
    // destruction writes nothing twice.
    close();
}

record::RecordClosing LabSession::close() {
    // The recorder is reset at the end of close, so a second call returns an empty RecordClosing.
    if (!m_recording.recorder)
        return {};
    // Clearing the observer stops further stepEnded calls while the last rows are written.
    if (m_window)
        m_window->setStepObserver(nullptr);
    m_window = nullptr;
    // No row is lost: those still waiting go with what is known.
    writeReady(true);
    // Joins the flushing thread while this object can still take its posts.
    record::RecordClosing closing = m_recording.recorder->close();
    m_recording.recorder.reset();
    return closing;
}

void LabSession::addStartNotice(const QString &notice) {
    // Notices are joined by newlines; setNotice shows them on one line separated by slashes and
    // keeps the full text in the tooltip.
    m_startNotice += (m_startNotice.isEmpty() ? QString() : QStringLiteral("\n")) + notice;
    if (m_window)
        setNotice(m_recording.recorder->status());
}

void LabSession::attach(ui::MainWindow &window) {
    m_window = &window;
    window.setStepObserver(this);
    // HeldKeys installs itself on the application as it is built, so repeats are dropped from here
    // on; the session owns it.
    m_heldKeys = std::make_unique<HeldKeys>();
    // Ahead of the window's own key handling, which may end the step.
    QCoreApplication::instance()->installEventFilter(this);
    connect(window.stimulusView(), &ui::PictureView::presented, this, &LabSession::presented);
    connect(window.stimulusView(), &ui::PictureView::fedBack, this, &LabSession::fedBack);
    setNotice(m_recording.recorder->status());
}

bool LabSession::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a real press sets the time, so a held key's repeats do not move the answer's
        // timestamp.
        if (!key->isAutoRepeat())
            m_lastKeyMs = key->timestamp();
    }
    return QObject::eventFilter(watched, event);
}

void LabSession::stepEnded(const trial::StepEnd &step) {
    const auto arrived = std::chrono::steady_clock::now();
    // The first step's end drops the start's notices and redraws the notice from the status alone.
    if (!m_startNotice.isEmpty()) {
        m_startNotice.clear();
        setNotice(m_recording.recorder->status());
    }
    // Position 1 starts a run: the first run of this launch is the record's last run plus one.
    if (step.position == 1)
        ++m_run;
    Waiting waiting;
    record::Row &row = waiting.row;
    row.participant = m_options.participant.toStdString();
    row.session = m_options.session.toStdString();
    row.launch = m_launch.iso8601;
    row.run = m_run;
    row.position = step.position;
    row.level = stimuli::levelAt(step.levelIndex).value;
    row.response = responseOf(step.typed);
    if (step.typed != 0) {
        row.key = step.typed;
        // The exchange clears the stored key time, so a later step passed over with the start
        // button cannot take it.
        waiting.keyMs = std::exchange(m_lastKeyMs, std::nullopt);
    }
    const ui::PictureView *view = m_window->stimulusView();
    // Own times: onset runs from the launch to the paint, and response time from the paint to this
    // call.
    if (const auto painted = view->paintedAt()) {
        waiting.ownOnset = *painted - m_launch.steady;
        waiting.ownResponseTime = arrived - *painted;
    }
    // The X presentation serial is kept only when the server's clock is local; otherwise complete
    // falls back to own times.
    if (serverClock())
        waiting.presentation = view->presentation();
    waiting.waylandCommit = view->waylandCommit();
    waiting.deadline = arrived + kPresentationWait;
    m_waiting.push_back(std::move(waiting));
    // A row with nothing to wait for is written now; the timer fires one millisecond past the
    // deadline, when complete accepts own times for a row still unanswered.
    writeReady(false);
    if (!m_waiting.empty())
        QTimer::singleShot(kPresentationWait + std::chrono::milliseconds(1), this,
                           [this] { writeReady(false); });
}

// The server's times are set beside the launch only when its clock is this
// machine's.
bool LabSession::serverClock() const {
    const present::PresentNotifier *presenter = m_window->stimulusView()->presenter();
    return presenter && presenter->facts().clock.local();
}

void LabSession::presented(const present::Presentation &presentation) {
    // A repeated serial replaces its entry; serials sort ascending, so begin() is the lowest and
    // is dropped first once there are more than 64.
    m_presentations[presentation.serial] = presentation;
    // Only the latest few can still be asked for.
    while (m_presentations.size() > 64)
        m_presentations.erase(m_presentations.begin());
    writeReady(false);
}

void LabSession::fedBack(const present::WaylandFeedback &feedback) {
    // add records the feedback in the timeline and returns what that commit became.
    m_waylandOnsets[feedback.serial] = m_waylandTimeline.add(feedback);
    while (m_waylandOnsets.size() > 64)
        m_waylandOnsets.erase(m_waylandOnsets.begin());
    // Warned once per session, only after a frame has been presented and only when the sidecar
    // said the times were locked to the display.
    if (m_expectDisplayLocked && !m_warnedUnlocked && m_waylandTimeline.presented() > 0 &&
        !m_waylandTimeline.displayLocked()) {
        m_warnedUnlocked = true;
        std::fprintf(stderr, "ombrevast-lab: warning: %s\n",
                     QCoreApplication::translate(
                         "ombrevast::lab::Timing",
                         "the compositor no longer says its times come from the display "
                         "(feedback without vsync or hw_completion): later onsets are its own "
                         "estimate")
                         .toLocal8Bit()
                         .constData());
    }
    writeReady(false);
}

bool LabSession::completeFromWayland(Waiting &waiting, bool force) const {
    record::Row &row = waiting.row;
    const auto found = m_waylandOnsets.find(*waiting.waylandCommit);
    if (found == m_waylandOnsets.end()) {
        if (!force && std::chrono::steady_clock::now() < waiting.deadline)
            return false;
        row.onset = waiting.ownOnset;
        row.responseTime = waiting.ownResponseTime;
        return true;
    }
    const present::WaylandOnset &onset = found->second;
    // Once feedback is found, own times are discarded: a commit never shown leaves onset and
    // response time empty.
    row.onset.reset();
    row.responseTime.reset();
    if (!onset.shown)
        return true;
    const ui::WaylandPictures *pictures = m_window->stimulusView()->waylandPictures();
    // The surface's clock id, or CLOCK_MONOTONIC without a surface, carries the compositor's
    // presentation time to the program's clock.
    const present::ClockConversion clock(pictures ? pictures->clock() : CLOCK_MONOTONIC);
    row.onset = std::chrono::nanoseconds(clock.toProgram(onset.presentedNs) -
                                         steadyNanoseconds(m_launch.steady));
    row.frame = onset.frame;
    row.lateFrames = onset.lateFrames;
    if (waiting.keyMs) {
        // Example for the fallback: own onset 1000 ms and own response 450 ms put the key at 1450
        // ms; with the compositor onset at 1010 ms, the response time is 440 ms.
        if (const auto keyNs = present::keyTimeNs(static_cast<std::uint32_t>(*waiting.keyMs),
                                                  clock.compositorNow()))
            row.responseTime = std::chrono::nanoseconds(*keyNs - onset.presentedNs);
        else if (waiting.ownOnset && waiting.ownResponseTime)
            // The compositor's key times are not its presentation clock's.
            row.responseTime = *waiting.ownOnset + *waiting.ownResponseTime - *row.onset;
    }
    return true;
}

bool LabSession::complete(Waiting &waiting, bool force) const {
    record::Row &row = waiting.row;
    if (waiting.waylandCommit)
        return completeFromWayland(waiting, force);
    if (!waiting.presentation) {
        row.onset = waiting.ownOnset;
        row.responseTime = waiting.ownResponseTime;
        return true;
    }
    const auto found = m_presentations.find(*waiting.presentation);
    if (found == m_presentations.end()) {
        if (!force && std::chrono::steady_clock::now() < waiting.deadline)
            return false;
        // No word from the server in time: the program's own times.
        row.onset = waiting.ownOnset;
        row.responseTime = waiting.ownResponseTime;
        return true;
    }
    const present::Presentation &presentation = found->second;
    if (!presentation.shown()) {
        // Replaced before any refresh showed it, or refused: never seen.
        row.onset.reset();
        row.responseTime.reset();
        return true;
    }
    // ust is in microseconds: ust 5,000,000 gives 5,000,000,000 ns, and the onset is that minus
    // the launch's steady time.
    const std::int64_t ustNs = static_cast<std::int64_t>(presentation.ust) * 1000;
    row.onset = std::chrono::nanoseconds(ustNs - steadyNanoseconds(m_launch.steady));
    row.frame = presentation.msc;
    row.lateFrames = presentation.lateFrames();
    // Cleared so a step with no key carries no response time, even when own times existed.
    row.responseTime.reset();
    if (waiting.keyMs) {
        const auto nowMs = static_cast<std::uint64_t>(
            steadyNanoseconds(std::chrono::steady_clock::now()) / 1'000'000);
        // The key's 32-bit server milliseconds are widened against now, then set against ust on
        // the nanosecond scale.
        const std::uint64_t keyMs = unwrapMilliseconds(*waiting.keyMs, nowMs);
        row.responseTime =
            std::chrono::nanoseconds(static_cast<std::int64_t>(keyMs) * 1'000'000 - ustNs);
    }
    return true;
}

void LabSession::writeReady(bool force) {
    // Rows leave strictly in order: one still waiting holds back every row behind it, even rows
    // already complete.
    while (!m_waiting.empty() && complete(m_waiting.front(), force)) {
        const record::RecordStatus status = m_recording.recorder->record(m_waiting.front().row);
        m_waiting.pop_front();
        // When forced, statuses are not shown, since close has already let go of the window.
        if (!force)
            showStatus(status);
    }
}

QString recordNotice(const ParticipantLanguage &language, const QString &path,
                     const record::RecordStatus &status) {
    if (status.ok())
        return language
            .text(noticeContext,
                  QT_TRANSLATE_NOOP("ombrevast::lab::LabSession", "Saved automatically: %1"))
            .arg(path);
    // The file is named in the normal notice; the reason is what matters here.
    const QString reason = i18n::reasonText(status.problem, language.translator());
    // A rescue path gets the text naming that file; without one, the text says the answers are
    // kept.
    if (!status.rescuePath.empty())
        return language
            .text(noticeContext,
                  QT_TRANSLATE_NOOP("ombrevast::lab::LabSession",
                                    "Recording stopped: %1 (%2 not yet recorded, kept in the "
                                    "rescue file %3 and recorded as soon as writing works again)"))
            .arg(reason)
            .arg(status.pending)
            .arg(QString::fromStdString(status.rescuePath));
    return language
        .text(noticeContext,
              QT_TRANSLATE_NOOP("ombrevast::lab::LabSession",
                                "Recording stopped: %1 (%2 not yet recorded; the answers are "
                                "kept and recorded as soon as writing works again)"))
        .arg(reason)
        .arg(status.pending);
}

QString LabSession::noticeText(const record::RecordStatus &status) const {
    return recordNotice(m_language, QString::fromStdString(m_recording.tsvPath), status);
}

// Only a change touches the label, so that a step while recording works
// costs no layout.
void LabSession::showStatus(const record::RecordStatus &status) {
    if (m_window && status != m_shown)
        setNotice(status);
}

void LabSession::setNotice(const record::RecordStatus &status) {
    m_shown = status;
    QLabel *notice = m_window->saveNotice();
    // The text turns red whenever recording fails or a start notice is still pending.
    const bool warn = !status.ok() || !m_startNotice.isEmpty();
    // Start notices show only while the status is ok; a failure's text takes their place.
    const QString text = status.ok() && !m_startNotice.isEmpty()
                             ? QString(m_startNotice).replace(u'\n', QStringLiteral("  /  "))
                             : noticeText(status);
    // The room is the client's width to the right of the label, less an 8-pixel margin.
    const int room = m_window->client()->width() - notice->x() - 8;
    // A path ends the notice when all is well or rows wait in a rescue file:
    // its folder and its name stay in sight; the start's notices begin with
    // what matters.
    const bool endsInPath = m_startNotice.isEmpty() && (status.ok() || !status.rescuePath.empty());
    notice->setText(QFontMetrics(notice->font())
                        .elidedText(text, endsInPath ? Qt::ElideMiddle : Qt::ElideRight, room));
    notice->setToolTip(text);
    // Starting from the window's palette each time means a warning's red goes away once the status
    // is fine again.
    QPalette palette = m_window->palette();
    if (warn)
        palette.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    notice->setPalette(palette);
    notice->adjustSize();
}

} // namespace ombrevast::lab
