#pragma once

#include <QLabel>

namespace ombrevast::ui {

// The order labels (object names Label1 ... Label13): hold the presentation
// order under the grid. Their own class lets the accessibility layer keep the
// order from a screen reader as the grid keeps it from the eye.
class OrderLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderLabel)

public:
    explicit OrderLabel(QWidget *parent)
        : QLabel(parent) {}
};

// Registers how the window's own widget classes present themselves to
// assistive technology: the stimulus view as a graphic, the order labels as
// invisible.
// Safe to call more than once.
void installAccessibility();

} // namespace ombrevast::ui
