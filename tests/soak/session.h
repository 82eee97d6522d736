#pragma once

#include "tests/soak/event.h"
#include "tests/soak/model.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

namespace ombrevast::stimuli {
class PictureSet;
}
namespace ombrevast::trial {
class SeededRandom;
}
namespace ombrevast::ui {
class MainWindow;
}

namespace ombrevast::soak {

// One real window, shown and active, driven through the application, with
// the model beside it. The window's random source is seeded, so the same
// seed and events give the same window every time.
class Session {
public:
    Session(const stimuli::PictureSet &pictures, std::uint32_t seed);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // The start screen against the model; empty when they agree.
    QString checkStart();
    // Delivers one event to the window and to the model, then compares them.
    // Returns the first difference, empty when they agree.
    QString apply(const Event &event);

    const Model &model() const { return m_model; }
    // step, focus and the captions by the model, for a report.
    QString describeState() const;
    bool windowOpen() const;

private:
    void deliver(const Event &event);
    QString readOrder();
    QString compare();
    QPoint toWindow(QPoint client) const;

    std::unique_ptr<trial::SeededRandom> m_random;
    QPointer<ui::MainWindow> m_form;
    Model m_model;
};

} // namespace ombrevast::soak
