#include "labsession.h"

#include "recordproblem.h"

#include <answer.h>
#include <levels.h>
#include <mainwindow.h>

#include <QFontMetrics>

namespace ombrevast::lab {

namespace {

constexpr const char *noticeContext = "ombrevast::lab::LabSession";

record::RecordingSetup setupOf(const LabOptions &options, const record::SidecarInfo &sidecar) {
    record::RecordingSetup setup;
    setup.participant = options.participant.toStdString();
    setup.session = options.session.toStdString();
    setup.folder = options.folder.toStdString();
    setup.sidecar = sidecar;
    return setup;
}

// A step passed over with the start button ended with no character typed.
record::Response responseOf(char32_t typed) {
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

} // namespace

LabSession::LabSession(const LabOptions &options, const record::SidecarInfo &sidecar,
                       const record::Launch &launch)
    : m_options(options)
    , m_language(options.participantLanguage)
    , m_launch(launch)
    // A failed flush is told on the flushing thread; the notice changes on this one.
    , m_recording(record::openRecording(
          setupOf(options, sidecar), launch,
          [this](const record::RecordStatus &) {
              QMetaObject::invokeMethod(
                  this, [this] { showStatus(m_recording.recorder->status()); },
                  Qt::QueuedConnection);
          }))
    // Runs are numbered on from the record's last, so that a run number names
    // one run of the participant and session, across launches and crashes.
    , m_run(m_recording.lastRun) {}

LabSession::~LabSession() {
    if (m_window)
        m_window->setStepObserver(nullptr);
    // Joins the flushing thread while this object can still take its posts.
    m_recording.recorder.reset();
}

void LabSession::attach(ui::MainWindow &window) {
    m_window = &window;
    window.setStepObserver(this);
    setNotice(m_recording.recorder->status());
}

void LabSession::stepEnded(const trial::StepEnd &step) {
    const auto arrived = std::chrono::steady_clock::now();
    if (step.position == 1)
        ++m_run;
    record::Row row;
    row.participant = m_options.participant.toStdString();
    row.session = m_options.session.toStdString();
    row.launch = m_launch.iso8601;
    row.run = m_run;
    row.position = step.position;
    row.level = stimuli::levelAt(step.levelIndex).value;
    row.response = responseOf(step.typed);
    if (step.typed != 0)
        row.key = step.typed;
    if (const auto painted = m_window->stimulusView()->paintedAt()) {
        row.onset = *painted - m_launch.steady;
        row.responseTime = arrived - *painted;
    }
    showStatus(m_recording.recorder->record(row));
}

QString recordNotice(const ParticipantLanguage &language, const QString &path,
                     const record::RecordStatus &status) {
    if (status.ok())
        return language
            .text(noticeContext,
                  QT_TRANSLATE_NOOP("ombrevast::lab::LabSession", "Saved automatically: %1"))
            .arg(path);
    // The file is named in the normal notice; the reason is what matters here.
    const QString problem = QString::fromStdString(status.problem);
    QString reason = recordFaultText(problem, language.translator());
    if (reason.isEmpty()) {
        reason = problem;
        if (const qsizetype at = reason.indexOf(path + QStringLiteral(": ")); at >= 0)
            reason = reason.mid(at + path.size() + 2);
    }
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
    const QString text = noticeText(status);
    const int room = m_window->client()->width() - notice->x() - 8;
    notice->setText(QFontMetrics(notice->font())
                        .elidedText(text, status.ok() ? Qt::ElideMiddle : Qt::ElideRight, room));
    notice->setToolTip(text);
    QPalette palette = m_window->palette();
    if (!status.ok())
        palette.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    notice->setPalette(palette);
    notice->adjustSize();
}

} // namespace ombrevast::lab
