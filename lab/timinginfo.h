#pragma once

#include "present/screentiming.h"
#include "record/sidecar.h"

#include <QString>
#include <QStringList>

class QScreen;

namespace ombrevast::ui {
struct WaylandProbe;
struct X11PresentCheck;
} // namespace ombrevast::ui

namespace ombrevast::lab {

// How the pictures will reach the screen, as the sidecar records it: the
// server's facts measured at the launch, the screen the window opens on, and
// Qt's platform. The stimulus view presents through the X server only on
// xcb, with the Present extension, at scale 1; under Wayland through a
// surface of its own where `wayland`, the compositor's check at the launch,
// found wp_presentation; on X the completion modes of `x11`, the server's
// check at the launch, where it ran.
record::PresentationInfo presentationInfo(const present::ScreenTiming &timing,
                                          const QScreen *screen, const QString &platformName,
                                          const ui::WaylandProbe *wayland = nullptr,
                                          const ui::X11PresentCheck *x11 = nullptr);

// What weakens the recorded onsets and response times, one sentence each, in
// the experimenter's language; empty when nothing does.
QStringList timingWarnings(const record::PresentationInfo &presentation);

} // namespace ombrevast::lab
