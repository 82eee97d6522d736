/*
 * Puts the stimulus pictures on Wayland into a surface of their own over the view, wrapping
 * present::WaylandStimulus. create() checks the platform and the scale. add() hands each opaque
 * picture's pixels to the stimulus and keeps the picture's cache key. show() looks a picture up by
 * key, attaches the surface at the view's place when needed and commits it. The event filter
 * follows the window's surface and the view's geometry, detaching when the surface goes or the
 * size changes. probeWaylandPresentation runs a small window through a few such changes to read
 * the compositor's feedback.
 */
#include "ui/waylandpictures.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>

namespace ombrevast::ui {

namespace {

wl_display *waylandDisplay() {
    // On any other Qt platform this is null, and callers treat a null display as not running on
    // Wayland.
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return nullptr;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"))
                  : nullptr;
}

wl_surface *surfaceOf(QWindow *window) {
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native || !window || !window->handle())
        return nullptr;
    return static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window));
}

} // namespace

std::unique_ptr<WaylandPictures> WaylandPictures::create(QWidget *view, std::string &fault) {
    wl_display *display = waylandDisplay();
    if (!display) {
        fault = "the program does not run on Wayland";
        return nullptr;
    }
    // The view needs a native window handle, which m_window follows, and a device pixel ratio of
    // exactly 1.
    if (!view || !view->window()->windowHandle() || view->devicePixelRatio() != 1.0) {
        fault = "the window is not on the screen at a scale factor of 1";
        return nullptr;
    }
    std::unique_ptr<present::WaylandStimulus> stimulus =
        present::WaylandStimulus::create(display, fault);
    if (!stimulus)
        return nullptr;
    return std::unique_ptr<WaylandPictures>(new WaylandPictures(view, std::move(stimulus)));
}

WaylandPictures::WaylandPictures(QWidget *view, std::unique_ptr<present::WaylandStimulus> stimulus)
    : m_view(view)
    , m_window(view->window()->windowHandle())
    , m_stimulus(std::move(stimulus)) {
    // From the queue's thread to this object's.
    m_stimulus->onFeedback = [this](const present::WaylandFeedback &feedback) {
        // The call is queued so that fedBack is emitted on this object's thread. The feedback is
        // captured by value because the callback only lends a reference.
        QMetaObject::invokeMethod(
            this, [this, feedback] { emit fedBack(feedback); }, Qt::QueuedConnection);
    };
    // Both filters feed eventFilter: the window's for its surface being destroyed, and the view's
    // for moves and resizes.
    m_window->installEventFilter(this);
    view->installEventFilter(this);
}

WaylandPictures::~WaylandPictures() {
    // The thread stops before this object's slots go.
    m_stimulus.reset();
}

bool WaylandPictures::add(const QImage &picture) {
    if (!m_view || picture.isNull() || picture.hasAlphaChannel() ||
        picture.size() != m_view->size())
        return false;
    // The pixels are read as 32-bit words, so every picture is first brought to RGB32. Its
    // bytesPerLine gives the row stride.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const std::optional<int> index =
        m_stimulus->add(reinterpret_cast<const std::uint32_t *>(rgb.constBits()), rgb.width(),
                        rgb.height(), static_cast<int>(rgb.bytesPerLine()));
    if (!index)
        return false;
    // A key is pushed only once the stimulus has accepted the buffer, because show() uses a key's
    // position in m_keys as its buffer's index.
    m_keys.push_back(picture.cacheKey());
    // The event filter compares the view's size with this one to tell a resize that no longer fits
    // from a plain move.
    m_size = picture.size();
    return true;
}

QPoint WaylandPictures::place() const {
    // The surface begins at the decorations Qt draws itself, if any.
    const QMargins margins = m_window->frameMargins();
    // For example, a view at (211, 51) in a window with Qt-drawn decorations 4 pixels on the left
    // and 30 on top is placed at (215, 81).
    return m_view->mapTo(m_view->window(), QPoint(0, 0)) + QPoint(margins.left(), margins.top());
}

bool WaylandPictures::attach() {
    wl_surface *surface = surfaceOf(m_window);
    if (!surface || !m_view)
        return false;
    const QPoint at = place();
    if (!m_stimulus->attach(surface, at.x(), at.y()))
        return false;
    // The place takes effect at the window's next commit.
    m_view->update();
    return true;
}

bool WaylandPictures::show(const QImage &picture) {
    if (!m_view || !m_window || picture.size() != m_view->size())
        return false;
    // Pictures match by cache key, so a shared copy of an added QImage is found, but an equal
    // image built anew is not. A duplicate key finds its first buffer.
    const auto found = std::find(m_keys.begin(), m_keys.end(), picture.cacheKey());
    if (found == m_keys.end())
        return false;
    // The surface attaches lazily here, including after hide() or the event filter detached it.
    if (!m_stimulus->attached() && !attach())
        return false;
    // This is cleared first, so a failed commit or one without feedback leaves no stale serial in
    // lastCommit().
    m_lastCommit.reset();
    const std::optional<std::uint32_t> serial =
        m_stimulus->show(static_cast<int>(found - m_keys.begin()));
    if (serial && m_stimulus->hasPresentation())
        m_lastCommit = serial;
    return serial.has_value();
}

void WaylandPictures::hide() {
    m_lastCommit.reset();
    m_stimulus->detach();
}

bool WaylandPictures::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        // Before its parent goes; the next show() comes back on the new one,
        // and till then the view paints the picture.
        m_stimulus->detach();
        if (m_view)
            m_view->update();
    } else if (watched == m_view && m_stimulus->attached() &&
               (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        if (m_view->size() != m_size) {
            // The buffers no longer fit the view, so the surface is taken away; a move alone only
            // repositions it.
            m_stimulus->detach();
        } else {
            const QPoint at = place();
            m_stimulus->setPosition(at.x(), at.y());
            // The repaint makes the window commit, which applies the new position.
            m_view->update();
        }
    }
    // Events are never consumed here.
    return QObject::eventFilter(watched, event);
}

namespace {

// Runs `loop` until the window is shown on the screen, or `wait` has passed.
void waitForExposure(const QWidget &window, QEventLoop &loop, const QElapsedTimer &elapsed,
                     std::chrono::milliseconds wait) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The check polls every 5 ms. It quits on exposure or once elapsed passes wait, whichever
        // comes first.
        if (elapsed.elapsed() > wait.count() ||
            (window.windowHandle() && window.windowHandle()->isExposed()))
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    poll.stop();
}

// What the compositor's feedback said of the pictures shown.
void takeTimeline(WaylandProbe &probe, const present::WaylandTimeline &timeline) {
    probe.presented = timeline.presented();
    probe.discarded = timeline.discarded();
    probe.flagsSeen = timeline.flagsSeen();
    probe.flagsAlways = timeline.flagsAlways();
    probe.displayLocked = timeline.displayLocked();
    probe.refreshNs = timeline.refreshNs();
}

} // namespace

WaylandProbe probeWaylandPresentation(int changes, std::chrono::milliseconds wait) {
    WaylandProbe probe;
    // Off Wayland, ran stays false and fault stays empty.
    if (!waylandDisplay())
        return probe;
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Ombrevast timing check"));
    window.setFixedSize(64, 64);
    window.show();
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    // This may return on timeout with the window unexposed; create() then decides whether the
    // pictures can be made.
    waitForExposure(window, loop, elapsed, wait);
    std::unique_ptr<WaylandPictures> pictures = WaylandPictures::create(&window, probe.fault);
    if (!pictures)
        return probe;
    probe.ran = true;
    probe.presentation = pictures->hasPresentation();
    probe.compositor = pictures->compositorName();
    probe.clock = pictures->clock();
    QImage dark(64, 64, QImage::Format_RGB32), light(64, 64, QImage::Format_RGB32);
    dark.fill(QColor(40, 40, 40));
    light.fill(QColor(200, 200, 200));
    // Without presentation feedback no change would ever be answered, so the probe returns with
    // ran true and nothing presented.
    if (!probe.presentation || !pictures->add(dark) || !pictures->add(light))
        return probe;
    present::WaylandTimeline timeline;
    int shown = 0, answered = 0;
    QObject::connect(pictures.get(), &WaylandPictures::fedBack, &loop,
                     [&](const present::WaylandFeedback &feedback) {
                         timeline.add(feedback);
                         // Each answer shows the next picture, so only one commit at a time awaits
                         // feedback. The loop quits on the answer numbered changes, or at the
                         // deadline.
                         if (++answered >= changes)
                             loop.quit();
                         else if (shown < changes)
                             pictures->show(++shown % 2 ? light : dark);
                     });
    // As long again for the changes as for the window.
    elapsed.restart();
    // The timer polls every 20 ms against the restarted elapsed timer, giving the changes as long
    // as the window had.
    QTimer deadline;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        if (elapsed.elapsed() > wait.count())
            loop.quit();
    });
    deadline.start(20);
    // If the first show fails, the loop never runs and the timeline stays empty.
    if (pictures->show(dark)) {
        shown = 1;
        loop.exec();
    }
    takeTimeline(probe, timeline);
    // The pictures are destroyed before the window hides, so their event filter no longer acts
    // when the window's surface goes.
    pictures.reset();
    window.hide();
    return probe;
}

} // namespace ombrevast::ui
