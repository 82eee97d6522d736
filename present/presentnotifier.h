#pragma once

#include "present/presenter.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace ombrevast::present {

// A Presenter in Qt's event loop: its reports come as signals on the thread
// this lives in, read from its connection's socket as soon as the server
// sends them.
class PresentNotifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PresentNotifier)

public:
    PresentNotifier(std::unique_ptr<Presenter> presenter, QObject *parent = nullptr);
    ~PresentNotifier() override;

    Presenter &presenter() { return *m_presenter; }
    const DisplayFacts &facts() const { return m_presenter->facts(); }

    bool watch(std::uint32_t window, QString *fault = nullptr);
    std::optional<std::uint32_t> present(std::uint32_t window, std::uint32_t pixmap);

signals:
    void presented(const ombrevast::present::Presentation &presentation);
    void refreshed(std::uint32_t window, const ombrevast::present::Refresh &refresh);
    void idled(std::uint32_t serial, std::uint32_t pixmap);
    void faulted(const QString &fault);

private:
    void dispatch();
    // Reports read while a call waited on the connection arrive with no new
    // bytes on the socket to wake the notifier.
    void dispatchLater();

    std::unique_ptr<Presenter> m_presenter;
    QSocketNotifier *m_notifier = nullptr;
    bool m_dispatchQueued = false;
};

} // namespace ombrevast::present

Q_DECLARE_METATYPE(ombrevast::present::Presentation)
Q_DECLARE_METATYPE(ombrevast::present::Refresh)
