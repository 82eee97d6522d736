/*
 * Works out how the pictures of a run will reach the screen and what the record and the user
 * should be told about it. presentationInfo gathers the system, the screen and the platform, and
 * it asks paintedBecause for the first reason the pictures cannot be presented. It then picks the
 * method "present", "painted" or "wp_presentation", and for Wayland it copies the probe's
 * feedback. timingWarnings reads only that PresentationInfo, so it runs after presentationInfo.
 * paintedBecause keeps its reasons in English for the sidecar, and the warnings translate them
 * back through the same context.
 */
#include "lab/timinginfo.h"

#include "present/waylandtiming.h"
#include "ui/waylandpictures.h"
#include "ui/x11check.h"

#include <QCoreApplication>
#include <QScreen>
#include <QSysInfo>

#include <cmath>

namespace ombrevast::lab {

namespace {

// Must match the context literal written out in each QT_TRANSLATE_NOOP and translate call below,
// or lookups miss and the reasons show in English.
constexpr const char *kContext = "ombrevast::lab::Timing";

// A text marked for this context, translated.
QString translated(const char *text) {
    return QCoreApplication::translate(kContext, text);
}

// Why the pictures will be painted rather than presented (English, as the
// sidecar has it; the warning translates it); empty when they will be
// presented.
const char *paintedBecause(const present::ScreenTiming &timing, double scale,
                           const QString &platformName, const ui::WaylandProbe *wayland) {
    // On Wayland the checks run in this order and the first one that fails gives the reason; the X
    // server facts in timing are not consulted at all.
    if (platformName == QLatin1String("wayland")) {
        if (!wayland)
            return QT_TRANSLATE_NOOP("ombrevast::lab::Timing",
                                     "the program runs on Wayland, which has no Present extension");
        // Tested before the probe's own results, so a scaled screen is reported as scaled even
        // when the probe also failed.
        if (scale != 1.0)
            return QT_TRANSLATE_NOOP("ombrevast::lab::Timing",
                                     "the scale factor is not 1, so the pictures' own surface "
                                     "would not be the size the window shows them at");
        if (!wayland->ran)
            return QT_TRANSLATE_NOOP("ombrevast::lab::Timing",
                                     "the Wayland compositor would not take a surface of the "
                                     "pictures' own");
        if (!wayland->presentation)
            return QT_TRANSLATE_NOOP("ombrevast::lab::Timing",
                                     "the Wayland compositor does not offer wp_presentation");
        if (wayland->presented == 0)
            return QT_TRANSLATE_NOOP("ombrevast::lab::Timing",
                                     "the Wayland compositor presented none of the changes of its "
                                     "check at the launch");
        // An empty, non-null string means the pictures will be presented; presentationInfo tests
        // it with empty().
        return "";
    }
    // Any platform other than wayland and xcb ends here, for instance offscreen.
    if (platformName != QLatin1String("xcb"))
        return QT_TRANSLATE_NOOP("ombrevast::lab::Timing",
                                 "the program does not run on an X server");
    if (!timing.connected)
        return QT_TRANSLATE_NOOP("ombrevast::lab::Timing",
                                 "no connection to the X server could be made for the Present "
                                 "extension");
    if (!timing.facts.present)
        return QT_TRANSLATE_NOOP("ombrevast::lab::Timing", "the X server has no Present extension");
    if (scale != 1.0)
        return QT_TRANSLATE_NOOP("ombrevast::lab::Timing",
                                 "the scale factor is not 1, so the server's copy of a picture "
                                 "would not be the size the window shows it at");
    return "";
}

} // namespace

record::PresentationInfo presentationInfo(const present::ScreenTiming &timing,
                                          const QScreen *screen, const QString &platformName,
                                          const ui::WaylandProbe *wayland,
                                          const ui::X11PresentCheck *x11) {
    record::PresentationInfo info;
    // Capitalises only the first letter, so "linux" becomes "Linux", and the result reads "Linux
    // <kernel version> (<pretty product name>)".
    QString kernel = QSysInfo::kernelType(); // "linux"
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    info.operatingSystem = (kernel + u' ' + QSysInfo::kernelVersion() + QStringLiteral(" (") +
                            QSysInfo::prettyProductName() + u')')
                               .toStdString();
    info.refreshRateHz = timing.refreshRateHz;
    if (screen) {
        info.screenName = screen->name().toStdString();
        info.scaleFactor = screen->devicePixelRatio();
        // Geometry is in logical pixels, so it is scaled to device pixels and rounded: a 1280 wide
        // screen at ratio 1.5 gives 1920.
        info.resolutionWidth =
            static_cast<int>(std::lround(screen->geometry().width() * info.scaleFactor));
        info.resolutionHeight =
            static_cast<int>(std::lround(screen->geometry().height() * info.scaleFactor));
    }
    // Uses info.scaleFactor, so the screen must be read first; without a screen it keeps whatever
    // PresentationInfo starts with.
    info.paintedBecause = paintedBecause(timing, info.scaleFactor, platformName, wayland);
    info.method = info.paintedBecause.empty() ? "present" : "painted";
    // Only a Wayland run whose probe found no reason switches from "present" to "wp_presentation"
    // and fills the wayland part.
    if (wayland && platformName == QLatin1String("wayland") && info.paintedBecause.empty()) {
        info.method = "wp_presentation";
        record::WaylandPresentationInfo &out = info.wayland.emplace();
        out.compositor = wayland->compositor;
        out.clock = present::clockName(wayland->clock);
        out.flagsSeen = present::feedbackFlagList(wayland->flagsSeen);
        out.flagsAlways = present::feedbackFlagList(wayland->flagsAlways);
        out.displayLocked = wayland->displayLocked;
        // The compositor's interval replaces the rate from timing: 16,666,667 ns gives 16.67 ms
        // and about 60 Hz.
        if (wayland->refreshNs) {
            out.refreshIntervalMs = *wayland->refreshNs / 1e6;
            info.refreshRateHz = 1e9 / *wayland->refreshNs;
        }
        out.changesPresented = static_cast<int>(wayland->presented);
        out.changesDiscarded = static_cast<int>(wayland->discarded);
    }
    // Completion modes are kept only for X Present, and only when the check actually ran.
    if (info.method == "present" && x11 && x11->ran)
        info.completionModes = x11->modes;
    info.compositor = timing.facts.compositor;
    info.xwayland = timing.facts.xwayland;
    info.waylandPlatform = platformName == QLatin1String("wayland");
    // Only a connection that was made can show a clock that is not this machine's.
    info.remoteDisplay = timing.connected && !timing.facts.clock.local();
    return info;
}

QStringList timingWarnings(const record::PresentationInfo &presentation) {
    QStringList warnings;
    // wayland is set only for the wp_presentation method, so these three branches are exclusive.
    if (presentation.wayland) {
        if (!presentation.wayland->displayLocked)
            warnings.append(QCoreApplication::translate(
                "ombrevast::lab::Timing",
                "the compositor does not say its times come from the display (not every "
                "presentation feedback had vsync and hw_completion): onsets are its own "
                "estimate, which a software timer can put a refresh or more off the screen's"));
    } else if (presentation.waylandPlatform)
        warnings.append(QCoreApplication::translate(
            "ombrevast::lab::Timing",
            "the program runs on Wayland: the compositor decides when a picture "
            "shows; onsets are when the program painted it, up to a refresh or "
            "more before the screen showed it"));
    else if (presentation.method != "present")
        warnings.append(QCoreApplication::translate(
                            "ombrevast::lab::Timing",
                            "onsets are approximate: %1; they are when the program painted the "
                            "picture, up to a refresh before the screen showed it")
                            .arg(translated(presentation.paintedBecause.c_str())));
    if (presentation.compositor)
        warnings.append(QCoreApplication::translate(
            "ombrevast::lab::Timing",
            "a compositing manager owns the screen: a picture shows up to one "
            "refresh after its recorded onset"));
    // XWayland adds two separate entries: this one for the timing and the next for how to avoid
    // it.
    if (presentation.xwayland)
        warnings.append(QCoreApplication::translate(
            "ombrevast::lab::Timing",
            "the X server is XWayland: the Wayland compositor decides when a "
            "picture shows, up to a refresh or more after its recorded onset"));
    if (presentation.xwayland)
        warnings.append(QCoreApplication::translate(
            "ombrevast::lab::Timing",
            "to run on the Wayland compositor itself, start the program with "
            "QT_QPA_PLATFORM=wayland, or with no QT_QPA_PLATFORM in the Wayland session"));
    if (presentation.remoteDisplay)
        warnings.append(QCoreApplication::translate(
            "ombrevast::lab::Timing",
            "the X server's clock is not this machine's (a remote display?): "
            "onsets and response times are the program's own"));
    // The list is empty when nothing calls for a warning.
    return warnings;
}

} // namespace ombrevast::lab
