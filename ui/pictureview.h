#pragma once

#include "present/presentation.h"
#include "present/waylandtiming.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace ombrevast::present {
class PresentNotifier;
}

namespace ombrevast::ui {

class ServerPictures;
class WaylandPictures;

// The stimulus view (object name ImageV): shows one picture at its top-left
// corner, unscaled. Taking a
// picture keeps an implicitly shared copy, so a step copies no pixels. While
// an opaque picture covers the whole control, the control tells Qt it paints
// every pixel itself, so a step repaints only the picture and not the window
// background beneath it as well.
//
// Under X11 at a scale factor of 1, the pictures it is told of in advance go
// to the X server once, after the window first appears; from then on showing
// one of them is a copy on the server (see ServerPictures), and only any other
// picture is painted and sent. Where the X server has the Present extension,
// that copy is a presentation at the display's next refresh, so the picture
// appears whole; presented() tells when it did, by the server's clock.
//
// Under Wayland, when asked (setShowOnWayland()), the same pictures go into
// shared-memory buffers of a surface of their own above the view once it
// first appears (see WaylandPictures), each change a commit whose
// presentation feedback fedBack() passes on.
class PictureView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureView)

public:
    explicit PictureView(QWidget *parent);
    ~PictureView() override;

    void setPicture(const QImage &picture);
    // The pictures to keep on the X server. The upload starts after the
    // first paint and goes one picture per turn of the event loop, so neither
    // the first frame nor a key waits for it; until it is done every picture
    // is painted.
    void keepOnServer(const QList<QImage> &pictures);
    // Whether every picture told of is on the X server now.
    bool keptOnServer() const;
    // Shows the kept pictures in a Wayland surface of their own, where Qt
    // runs on Wayland; off unless asked.
    void setShowOnWayland(bool on) { m_onWayland = on; }
    // The Wayland surface of the pictures, once they are in it.
    const WaylandPictures *waylandPictures() const { return m_wayland.get(); }
    // The commit that shows the picture now set in the Wayland surface.
    std::optional<std::uint32_t> waylandCommit() const { return m_waylandCommit; }
    // Whether the picture on the screen is the X server's copy.
    bool shownFromServer() const;
    // Whether kept pictures are shown through the Present extension.
    bool presentsAtRefresh() const;
    // The serial of the presentation that shows the picture now set; empty
    // when it was painted or copied at once.
    std::optional<std::uint32_t> presentation() const { return m_presentation; }
    // The Present connection, once the pictures are on the server; null
    // where there is none (another platform, a scaled desktop, no Present).
    const present::PresentNotifier *presenter() const { return m_notifier.get(); }
    const QImage &picture() const { return m_picture; }
    // When the first paint of the picture now set returned, on the steady
    // clock; empty until it has been painted. A later repaint of the same
    // picture (an expose) leaves it as it is.
    std::optional<std::chrono::steady_clock::time_point> paintedAt() const { return m_paintedAt; }

signals:
    // What became of a presentation, as the X server reported it.
    void presented(const ombrevast::present::Presentation &presentation);
    // The Present connection is ready (presenter() is no longer null).
    void presenterReady();
    // What the compositor said of a commit of the Wayland surface.
    void fedBack(const ombrevast::present::WaylandFeedback &feedback);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateOpaque();
    bool showFromServer();
    void startServerUpload();
    void uploadNextPicture();
    void startPresenting();
    bool showOnWayland();
    void startWayland(const QList<QImage> &pictures);

    QImage m_picture;
    QList<QImage> m_toKeepOnServer;
    // Declared before the pictures, which forget their window on it.
    std::unique_ptr<present::PresentNotifier> m_notifier;
    std::unique_ptr<ServerPictures> m_server;
    std::optional<std::uint32_t> m_presentation;
    bool m_onWayland = false;
    std::unique_ptr<WaylandPictures> m_wayland;
    std::optional<std::uint32_t> m_waylandCommit;
    std::optional<std::chrono::steady_clock::time_point> m_paintedAt;
};

// A picture holder (object names Image00 ... Image60, Image100): keeps one
// picture for the stimulus view to share. It is hidden from creation on and
// never draws.
class PictureHolder final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureHolder)

public:
    PictureHolder(QWidget *parent, const QImage &picture);

    const QImage &picture() const { return m_picture; }

private:
    const QImage m_picture;
};

} // namespace ombrevast::ui
