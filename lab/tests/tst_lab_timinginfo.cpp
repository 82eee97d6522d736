// What the sidecar and the warnings say of the timing under Wayland, from
// the compositor's check at the launch: presented through wp_presentation
// or painted and why, and the display-locked warning; on X, the completion
// modes of the server's check where the pictures are presented.
#include "lab/timinginfo.h"

#include "present/waylandtiming.h"
#include "ui/waylandpictures.h"
#include "ui/x11check.h"

#include <QTest>

using namespace ombrevast;

// Qt Test runs each slot once per row that its `_data` partner adds, and `QFETCH` reads that row's
// columns by name.
class TimingInfoTest : public QObject {
    Q_OBJECT

private slots:
    void wayland_data();
    void wayland();
    void x11CompletionModes_data();
    void x11CompletionModes();
};

namespace {

// Builds a check that answered as the compositor `"mutter"`, with `flagsSeen` and `flagsAlways`
// both set to `flags`, so the flags hold for every feedback in the check.
ui::WaylandProbe probe(bool ran, bool presentation, std::uint32_t presented, std::uint32_t flags) {
    ui::WaylandProbe p;
    p.ran = ran;
    p.presentation = presentation;
    p.compositor = "mutter";
    p.presented = presented;
    p.flagsSeen = flags;
    p.flagsAlways = flags;
    const std::uint32_t locked = present::kFeedbackVsync | present::kFeedbackHwCompletion;
    // Display-locked needs at least one presented change and both the vsync and
    // hardware-completion bits; for example, 8 presented with hardware completion alone gives
    // false.
    p.displayLocked = presented > 0 && (flags & locked) == locked;
    // 16,666,667 ns per frame is 1e9 / 16,666,667 ≈ 59.99999 Hz, within the 1e-3 tolerance of 60
    // that `wayland()` checks.
    p.refreshNs = 16'666'667;
    return p;
}

} // namespace

// Each row gives the platform, whether a check is passed at all, the check, the expected method, a
// piece of the painted reason, and the warning pieces that must and must not appear.
void TimingInfoTest::wayland_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("probed");
    QTest::addColumn<ui::WaylandProbe>("check");
    QTest::addColumn<QString>("method");
    // A piece of PaintedBecause; empty: none.
    QTest::addColumn<QString>("because");
    // A piece of a warning that must be there, and one that must not.
    QTest::addColumn<QString>("warned");
    QTest::addColumn<QString>("notWarned");
    const std::uint32_t locked = present::kFeedbackVsync | present::kFeedbackHwCompletion;
    const QString unlocked = "does not say its times come from the display";
    QTest::newRow("locked to the display")
        << "wayland" << true << probe(true, true, 8, locked | present::kFeedbackZeroCopy)
        << "wp_presentation"
        << ""
        << "" << unlocked;
    // Here changes were presented, so `wp_presentation` is kept, but the missing vsync bit brings
    // the unlocked warning instead of the painted one.
    QTest::newRow("headless mutter: hw_completion alone")
        << "wayland" << true << probe(true, true, 8, present::kFeedbackHwCompletion)
        << "wp_presentation"
        << "" << unlocked << "painted it";
    QTest::newRow("weston headless: no flags")
        << "wayland" << true << probe(true, true, 8, 0) << "wp_presentation"
        << "" << unlocked << "painted it";
    // The rows that fall back to painting expect the painted warning and never the unlocked one.
    QTest::newRow("no wp_presentation (KWin)")
        << "wayland" << true << probe(true, false, 0, 0) << "painted"
        << "does not offer wp_presentation"
        << "painted it" << unlocked;
    QTest::newRow("never answered (sway headless)")
        << "wayland" << true << probe(true, true, 0, 0) << "painted"
        << "presented none of the changes"
        << "painted it" << unlocked;
    QTest::newRow("no surface of its own")
        << "wayland" << true << probe(false, false, 0, 0) << "painted"
        << "would not take a surface"
        << "painted it" << unlocked;
    // The probe in this row is never read, because `probed` is false and `nullptr` is passed
    // instead.
    QTest::newRow("no check") << "wayland" << false << ui::WaylandProbe{} << "painted"
                              << "no Present extension"
                              << "painted it" << unlocked;
    // A check of Wayland says nothing of an X server.
    QTest::newRow("xcb ignores it") << "xcb" << true << probe(true, true, 8, locked) << "painted"
                                    << "no connection to the X server"
                                    << "onsets are approximate" << unlocked;
}

void TimingInfoTest::wayland() {
    QFETCH(QString, platform);
    QFETCH(bool, probed);
    QFETCH(ui::WaylandProbe, check);
    QFETCH(QString, method);
    QFETCH(QString, because);
    QFETCH(QString, warned);
    QFETCH(QString, notWarned);
    // The screen timing stays default-constructed; only the Wayland check varies between rows.
    const present::ScreenTiming timing;
    const record::PresentationInfo info =
        lab::presentationInfo(timing, nullptr, platform, probed ? &check : nullptr);
    QCOMPARE(QString::fromStdString(info.method), method);
    if (because.isEmpty())
        QVERIFY(info.paintedBecause.empty());
    else
        QVERIFY2(QString::fromStdString(info.paintedBecause).contains(because),
                 info.paintedBecause.c_str());
    // The Wayland section is filled exactly when the method is `wp_presentation`, so every painted
    // row must leave it empty.
    QCOMPARE(info.wayland.has_value(), method == "wp_presentation");
    if (info.wayland) {
        QCOMPARE(info.wayland->compositor, std::string("mutter"));
        QCOMPARE(info.wayland->clock, std::string("CLOCK_MONOTONIC"));
        // The raw bits are compared in the list form that `feedbackFlagList` makes of them.
        QCOMPARE(info.wayland->flagsSeen, present::feedbackFlagList(check.flagsSeen));
        QCOMPARE(info.wayland->displayLocked, check.displayLocked);
        QVERIFY(info.refreshRateHz && qAbs(*info.refreshRateHz - 60.0) < 1e-3);
    }
    // Joining the warnings lets one search cover them all; an empty `warned` skips the positive
    // check, while `notWarned` is checked in every row.
    const QString warnings = lab::timingWarnings(info).join(u'\n');
    if (!warned.isEmpty())
        QVERIFY2(warnings.contains(warned), qPrintable(warnings));
    QVERIFY2(!warnings.contains(notWarned), qPrintable(warnings));
}

// The modes are expected only on xcb with the Present extension and a check that ran; the other
// rows each miss one of these.
void TimingInfoTest::x11CompletionModes_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("presented: recorded") << "xcb" << true << true << true;
    QTest::newRow("no Present extension: painted, none") << "xcb" << false << true << false;
    QTest::newRow("the check did not run") << "xcb" << true << false << false;
    QTest::newRow("Wayland: none") << "wayland" << true << true << false;
}

void TimingInfoTest::x11CompletionModes() {
    QFETCH(QString, platform);
    QFETCH(bool, present);
    QFETCH(bool, ran);
    QFETCH(bool, recorded);
    // `connected` is set so that only `facts.present` and the platform decide whether the method
    // is `"present"`.
    present::ScreenTiming timing;
    timing.connected = true;
    timing.facts.present = present;
    ui::X11PresentCheck check;
    check.ran = ran;
    check.modes = {{"copy", 6}, {"flip", 1}, {"skip", 1}};
    const record::PresentationInfo info =
        lab::presentationInfo(timing, nullptr, platform, nullptr, &check);
    // For example, the row whose check did not run still expects `"present"` as the method, but no
    // completion modes.
    QCOMPARE(info.method == "present", present && platform == "xcb");
    QCOMPARE(info.completionModes.empty(), !recorded);
    if (recorded)
        QCOMPARE(info.completionModes, check.modes);
}

QTEST_MAIN(TimingInfoTest)
#include "tst_lab_timinginfo.moc"
