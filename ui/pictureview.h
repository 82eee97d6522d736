#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace ombrevast::ui {

class ServerPictures;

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
// picture is painted and sent.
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
    // Whether the picture on the screen is the X server's copy.
    bool shownFromServer() const;
    const QImage &picture() const { return m_picture; }
    // When the first paint of the picture now set returned, on the steady
    // clock; empty until it has been painted. A later repaint of the same
    // picture (an expose) leaves it as it is.
    std::optional<std::chrono::steady_clock::time_point> paintedAt() const { return m_paintedAt; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateOpaque();
    bool showFromServer();
    void startServerUpload();
    void uploadNextPicture();

    QImage m_picture;
    QList<QImage> m_toKeepOnServer;
    std::unique_ptr<ServerPictures> m_server;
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
