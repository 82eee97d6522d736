#include "lab/heldkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace ombrevast::lab {

HeldKeys::HeldKeys(QObject *parent)
    : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

HeldKeys::~HeldKeys() {
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool HeldKeys::eventFilter(QObject *watched, QEvent *event) {
    // A key event passes the application's filters again on its way from
    // the window to the focused control: it is judged once, at the window.
    if (!watched->isWindowType())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const bool fresh = m_down.insert({key->nativeScanCode(), key->key()}).second;
        if (key->isAutoRepeat() || !fresh) {
            ++m_ignored;
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Without detectable auto-repeat each repeat comes as a release and
        // a press, both marked: the key is still down.
        if (key->isAutoRepeat())
            return true;
        m_down.erase({key->nativeScanCode(), key->key()});
        break;
    }
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
        m_down.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ombrevast::lab
