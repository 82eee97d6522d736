#include "ui/pictureview.h"

#include "ui/serverpictures.h"
#include "ui/waylandpictures.h"
#include "ui/xcbconnection.h"

#include "present/presenter.h"
#include "present/presentnotifier.h"

#include <QGuiApplication>

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <utility>

namespace ombrevast::ui {

PictureView::PictureView(QWidget *parent)
    : QWidget(parent) {}

PictureView::~PictureView() = default;

void PictureView::setPicture(const QImage &picture) {
    m_picture = picture;
    m_paintedAt.reset();
    m_presentation.reset();
    m_waylandCommit.reset();
    updateOpaque();
    if (showOnWayland()) {
        m_waylandCommit = m_wayland->lastCommit();
        m_paintedAt = std::chrono::steady_clock::now();
        return;
    }
    if (showFromServer()) {
        m_presentation = m_server->lastPresentation();
        // The server has the request; it copies the picture in the order
        // of its requests, before anything drawn later.
        m_paintedAt = std::chrono::steady_clock::now();
        return;
    }
    update();
}

bool PictureView::keptOnServer() const {
    return m_server && !m_server->pending();
}

bool PictureView::shownFromServer() const {
    return m_server && m_server->shown();
}

bool PictureView::presentsAtRefresh() const {
    return m_server && m_server->presenting();
}

void PictureView::keepOnServer(const QList<QImage> &pictures) {
    m_toKeepOnServer = pictures;
}

// The server's copy is shown only where it is exactly what painting would
// show: an opaque picture that covers the control, pixel for pixel.
bool PictureView::showFromServer() {
    if (!m_server)
        return false;
    const bool exact = testAttribute(Qt::WA_OpaquePaintEvent) && devicePixelRatio() == 1.0;
    if (exact && m_server->show(m_picture))
        return true;
    if (m_server->shown()) {
        m_server->hide();
        // What lies beneath was not kept up to date while the server's copy
        // covered it.
        update();
    }
    return false;
}

// Like the server's copy, only a picture that covers the view exactly.
bool PictureView::showOnWayland() {
    if (!m_wayland)
        return false;
    const bool exact = testAttribute(Qt::WA_OpaquePaintEvent) && devicePixelRatio() == 1.0;
    if (exact && m_wayland->show(m_picture))
        return true;
    if (m_wayland->shown()) {
        m_wayland->hide();
        update();
    }
    return false;
}

void PictureView::startWayland(const QList<QImage> &pictures) {
    std::string fault;
    m_wayland = WaylandPictures::create(this, fault);
    if (!m_wayland)
        return;
    for (const QImage &picture : pictures) {
        if (!m_wayland->add(picture)) {
            // A picture of another size: painting stays the only path.
            m_wayland.reset();
            return;
        }
    }
    connect(m_wayland.get(), &WaylandPictures::fedBack, this, &PictureView::fedBack);
}

void PictureView::startServerUpload() {
    // Taken once: further paints before this turn find nothing to start.
    const QList<QImage> pictures = std::exchange(m_toKeepOnServer, {});
    if (m_onWayland && QGuiApplication::platformName() == QLatin1String("wayland")) {
        if (!pictures.isEmpty() && devicePixelRatio() == 1.0)
            startWayland(pictures);
        return;
    }
    xcb_connection_t *connection = xcbConnection();
    if (!connection || pictures.isEmpty() || devicePixelRatio() != 1.0)
        return;
    // A window of its own, which the server's window can sit inside; Qt
    // keeps it in place, clipped and stacked with the control.
    setAttribute(Qt::WA_NativeWindow);
    m_server = ServerPictures::create(connection, static_cast<std::uint32_t>(winId()));
    if (!m_server)
        return;
    for (const QImage &picture : pictures)
        m_server->add(picture);
    uploadNextPicture();
}

void PictureView::uploadNextPicture() {
    if (!m_server->uploadNext()) {
        // The server would not keep them (out of memory, say): painting
        // stays the only path.
        m_server.reset();
        m_notifier.reset();
        return;
    }
    if (m_server->pending())
        QTimer::singleShot(0, this, &PictureView::uploadNextPicture);
    else
        startPresenting();
}

// A connection of its own for the Present extension, opened once the
// pictures are on the server; without one the server's copy shows at once.
void PictureView::startPresenting() {
    std::string fault;
    const std::string platform = QGuiApplication::platformName().toStdString();
    std::unique_ptr<present::Presenter> presenter =
        present::Presenter::open({.display = nullptr, .platformName = platform}, fault);
    if (!presenter || !presenter->canPresent() || presenter->facts().waylandPlatform)
        return;
    auto notifier = std::make_unique<present::PresentNotifier>(std::move(presenter));
    if (!m_server->presentAtRefresh(*notifier))
        return;
    m_notifier = std::move(notifier);
    connect(m_notifier.get(), &present::PresentNotifier::presented, this,
            [this](const present::Presentation &presentation) {
                // Refused: the background has the picture, so show it from there.
                if (presentation.mode == present::Mode::Failed && m_server &&
                    presentation.serial == m_presentation)
                    m_server->repaintFromBackground();
                emit presented(presentation);
            });
    emit presenterReady();
}

void PictureView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    updateOpaque();
    if (shownFromServer())
        showFromServer();
}

bool PictureView::event(QEvent *event) {
    // Moved to a screen of another scale: the server's copy would no longer
    // be the size the picture is painted at.
    if (event->type() == QEvent::ScreenChangeInternal && shownFromServer())
        showFromServer();
    return QWidget::event(event);
}

// Without a picture, or with one that leaves part of the control bare or lets
// the background show through, the background has to be painted first: an
// opaque control would show whatever the backing store last held there.
void PictureView::updateOpaque() {
    const QSizeF shown = m_picture.deviceIndependentSize();
    const bool covers = !m_picture.isNull() && !m_picture.hasAlphaChannel() &&
                        shown.width() >= width() && shown.height() >= height();
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void PictureView::paintEvent(QPaintEvent *event) {
    if (!m_toKeepOnServer.isEmpty()) {
        // After this frame has gone out.
        QTimer::singleShot(0, this, &PictureView::startServerUpload);
    }
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // On a scaled desktop the painter enlarges the picture; without smoothing
    // it replicates whole pixels, so every colour on screen is one of the
    // stimulus's own.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), m_picture);
    if (!m_paintedAt)
        m_paintedAt = std::chrono::steady_clock::now();
}

PictureHolder::PictureHolder(QWidget *parent, const QImage &picture)
    : QWidget(parent)
    , m_picture(picture) {
    setVisible(false);
}

} // namespace ombrevast::ui
