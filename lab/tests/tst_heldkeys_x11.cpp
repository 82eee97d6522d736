// Held keys under a real X server (Xvfb, run by tools/with-xvfb.sh): the
// server's own auto-repeat of a key held down through XTest with xdotool.
// The plain window answers once per repeated character; the lab edition's
// answers, steps and records once per press. With OMBREVAST_DETECTABLE=1 the
// server sends the repeats as the programs ask for them (XKB detectable
// auto-repeat: presses alone, no release between); without, as release and
// press pairs.
#include "ui/tests/windowfixture.h"

#include "app/desktopsession.h"

#include "lab/labsession.h"
#include "lab/sidecarinfo.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ombrevast;
using ui::testing::WindowFixture;

namespace {

// Holds `key` down for `seconds` with XTest, on the window that has the focus.
bool hold(const QString &key, double seconds) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("keydown"), key, QStringLiteral("sleep"),
                   QString::number(seconds), QStringLiteral("keyup"), key});
    if (!xdotool.waitForFinished(30'000))
        return false;
    // The repeats are in the server's queue: let the window take them all.
    QTest::qWait(300);
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

int recordedRows(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count('\n')) - 1;
}

} // namespace

class HeldKeysX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        if (qEnvironmentVariableIntValue("OMBREVAST_DETECTABLE") == 1)
            QVERIFY(app::adjustToWindowSystem());
        ui::testing::prepareApplication();
    }
    void heldKeys_data();
    void heldKeys();
};

void HeldKeysX11Test::heldKeys_data() {
    QTest::addColumn<bool>("lab");
    QTest::addColumn<QString>("key");
    QTest::newRow("plain, held N") << false << "n";
    QTest::newRow("lab, held N") << true << "n";
    QTest::newRow("plain, held Enter on the start button") << false << "Return";
    QTest::newRow("lab, held Enter on the start button") << true << "Return";
}

void HeldKeysX11Test::heldKeys() {
    QFETCH(bool, lab);
    QFETCH(QString, key);
    QTemporaryDir folder;
    WindowFixture f;
    // Xvfb has no window manager to give the new window the focus.
    if (!f.active()) {
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                           QString::number(f.window()->winId())});
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
    }
    std::unique_ptr<lab::LabSession> session;
    if (lab) {
        session = std::make_unique<lab::LabSession>(
            lab::LabOptions{QStringLiteral("H1"), {}, folder.path()},
            lab::sidecarInfo(ui::testing::pictures().reference(), nullptr, {}),
            record::Launch::now());
        session->attach(f.mainWindow());
    }
    QVERIFY(hold(QStringLiteral("Return"), 0.05)); // starts the run
    QCOMPARE(f.step(), 1);
    QVERIFY(hold(key, 1.5));
    const int answers = int(f.answers().count(u'N'));
    if (lab) {
        // One step; a row for it (an answer or a level passed over).
        QCOMPARE(f.step(), 2);
        QCOMPARE(answers, key == u"n" ? 1 : 0);
        session.reset();
        QCOMPARE(recordedRows(folder.filePath(QStringLiteral("sub-H1/beh/sub-H1_task-"
                                                             "colourconstancy_beh.tsv"))),
                 1);
    } else {
        // The server repeats a held key about 25 times a second after 660 ms.
        QVERIFY2(f.step() > 5, qPrintable(QString::number(f.step())));
        if (key == u"n")
            QCOMPARE(answers, f.step() - 1);
    }
}

QTEST_MAIN(HeldKeysX11Test)
#include "tst_heldkeys_x11.moc"
