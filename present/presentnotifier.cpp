/*
 * Turns a Presenter's callbacks into Qt signals on this object's thread. The constructor points
 * each callback at a signal and hangs a socket notifier on the presenter's connection, so bytes
 * from the server lead to dispatch(). watch() and present() can read events while they wait on the
 * connection, so each queues a dispatch of its own through dispatchLater(). The destructor clears
 * the callbacks before the presenter goes.
 */
#include "present/presentnotifier.h"

#include <QSocketNotifier>

#include <string>
#include <utility>

namespace ombrevast::present {

PresentNotifier::PresentNotifier(std::unique_ptr<Presenter> presenter, QObject *parent)
    : QObject(parent)
    , m_presenter(std::move(presenter)) {
    // Registering the types lets the signals carry them through queued connections.
    qRegisterMetaType<Presentation>();
    qRegisterMetaType<Refresh>();
    m_presenter->onPresented = [this](const Presentation &p) { emit presented(p); };
    m_presenter->onRefresh = [this](std::uint32_t window, const Refresh &r) {
        emit refreshed(window, r);
    };
    m_presenter->onIdle = [this](std::uint32_t serial, std::uint32_t pixmap) {
        emit idled(serial, pixmap);
    };
    m_presenter->onFault = [this](const std::string &fault) {
        emit faulted(QString::fromStdString(fault));
    };
    m_notifier = new QSocketNotifier(m_presenter->fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PresentNotifier::dispatch);
}

PresentNotifier::~PresentNotifier() {
    // The callbacks point here; the presenter outlives nothing of ours.
    m_presenter->onPresented = nullptr;
    m_presenter->onRefresh = nullptr;
    m_presenter->onIdle = nullptr;
    m_presenter->onFault = nullptr;
}

bool PresentNotifier::watch(std::uint32_t window, QString *fault) {
    std::string why;
    const bool watched = m_presenter->watch(window, why);
    if (!watched && fault)
        *fault = QString::fromStdString(why);
    // Queued even when watching failed, since the wait may have read other reports all the same.
    dispatchLater();
    return watched;
}

std::optional<std::uint32_t> PresentNotifier::present(std::uint32_t window, std::uint32_t pixmap) {
    const std::optional<std::uint32_t> serial = m_presenter->present(window, pixmap);
    dispatchLater();
    return serial;
}

void PresentNotifier::dispatch() {
    m_presenter->dispatch();
}

void PresentNotifier::dispatchLater() {
    // One queued call covers any number of present() calls made before the loop runs it; nothing
    // is queued when no report waits.
    if (!m_presenter->hasUndelivered() || m_dispatchQueued)
        return;
    m_dispatchQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before dispatching, so a present() from a slot connected to these signals
            // can queue the next one.
            m_dispatchQueued = false;
            dispatch();
        },
        Qt::QueuedConnection);
}

} // namespace ombrevast::present
