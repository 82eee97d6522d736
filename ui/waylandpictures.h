#pragma once

#include "present/waylandstimulus.h"
#include "present/waylandtiming.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;
class QWindow;

namespace ombrevast::ui {

// The stimuli on a Wayland compositor: a surface of their own in the place
// of a widget (the stimulus view), above its window's surface, each picture a
// shared-memory buffer made once, each change a commit whose presentation
// feedback comes as a signal on this object's thread (see
// present::WaylandStimulus).
//
// Qt makes the window's surface again when the window is hidden and shown:
// the pictures' surface goes with the old one and comes back on the new one
// at the next show(). Only for Qt's wayland platform at a scale factor of 1;
// create() returns null elsewhere.
class WaylandPictures final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WaylandPictures)

public:
    // `view` must have a window on the screen. Null with `fault` set where
    // the pictures cannot be shown so.
    static std::unique_ptr<WaylandPictures> create(QWidget *view, std::string &fault);
    ~WaylandPictures() override;

    bool hasPresentation() const { return m_stimulus->hasPresentation(); }
    clockid_t clock() const { return m_stimulus->clock(); }
    const std::string &compositorName() const { return m_stimulus->compositorName(); }

    // An opaque picture of the view's size; false for another.
    bool add(const QImage &picture);
    // Shows a picture added before (or a shared copy of it); false for any
    // other, or when the window has no surface now.
    bool show(const QImage &picture);
    // Takes the pictures' surface away, so that what the view paints shows.
    void hide();
    bool shown() const { return m_stimulus->attached(); }
    // The commit of the latest show(), when it asked for feedback.
    std::optional<std::uint32_t> lastCommit() const { return m_lastCommit; }

signals:
    void fedBack(const ombrevast::present::WaylandFeedback &feedback);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WaylandPictures(QWidget *view, std::unique_ptr<present::WaylandStimulus> stimulus);
    // Where the view lies in its window's surface.
    QPoint place() const;
    bool attach();

    QPointer<QWidget> m_view;
    QPointer<QWindow> m_window;
    std::unique_ptr<present::WaylandStimulus> m_stimulus;
    std::vector<qint64> m_keys; // the pictures' cache keys, by buffer
    QSize m_size;
    std::optional<std::uint32_t> m_lastCommit;
};

// What the compositor says of its presentation before the experiment: a
// small window of the program's own shows a few changes of a picture in
// its subsurface and reads their feedback.
struct WaylandProbe {
    // Qt runs on Wayland and the pictures' surface could be made.
    bool ran = false;
    bool presentation = false;
    std::string compositor;
    clockid_t clock = CLOCK_MONOTONIC;
    std::uint32_t presented = 0;
    std::uint32_t discarded = 0;
    std::uint32_t flagsSeen = 0;
    std::uint32_t flagsAlways = 0;
    bool displayLocked = false;
    std::optional<std::uint32_t> refreshNs;
    std::string fault;
};

// Shows `changes` changes in a window of 64 x 64 pixels, then closes it; it
// waits at most `wait` for the window to appear and as long again for the
// changes' feedback. Only on Qt's wayland platform; elsewhere ran is false.
WaylandProbe probeWaylandPresentation(int changes, std::chrono::milliseconds wait);

} // namespace ombrevast::ui
