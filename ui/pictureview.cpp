#include "pictureview.h"

#include <QPaintEvent>
#include <QPainter>

namespace ombrevast::ui {

PictureView::PictureView(QWidget *parent)
    : QWidget(parent) {}

void PictureView::setPicture(const QImage &picture) {
    m_picture = picture;
    update();
}

void PictureView::paintEvent(QPaintEvent *event) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // On a scaled desktop the painter enlarges the picture; without smoothing
    // it replicates whole pixels, so every colour on screen is one of the
    // stimulus's own.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), m_picture);
}

PictureHolder::PictureHolder(QWidget *parent, const QImage &picture)
    : QWidget(parent)
    , m_picture(picture) {
    setVisible(false);
}

} // namespace ombrevast::ui
