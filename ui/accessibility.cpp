#include "ui/accessibility.h"

#include "ui/pictureview.h"

#include <QAccessibleWidget>

namespace ombrevast::ui {

namespace {

class StimulusAccessible final : public QAccessibleWidget {
public:
    explicit StimulusAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Graphic) {}
};

class OrderLabelAccessible final : public QAccessibleWidget {
public:
    explicit OrderLabelAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface *windowAccessibles(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String(PictureView::staticMetaObject.className()))
        return new StimulusAccessible(widget);
    if (className == QLatin1String(OrderLabel::staticMetaObject.className()))
        return new OrderLabelAccessible(widget);
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessibles);
        return true;
    }();
    (void)installed;
}

} // namespace ombrevast::ui
