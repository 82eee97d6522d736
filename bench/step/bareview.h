#pragma once

#include "stimuli/bmpfile.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace ombrevast::bench {

// The least a Qt program can do per step: one opaque widget that draws the
// picture, updated and repainted through the same repaint and flush path as
// the window.
class BareView : public QWidget {
public:
    BareView() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(stimuli::kPictureSize, stimuli::kPictureSize);
    }
    void setPicture(const QImage &picture) {
        m_picture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_picture);
    }

private:
    QImage m_picture;
};

} // namespace ombrevast::bench
