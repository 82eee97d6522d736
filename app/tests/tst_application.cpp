// The application shell: the title rule, the error box around event
// handlers, start-up from the pictures to the end of the event loop with the
// hook the lab edition uses, and what is settled with the desktop session.
#include "app/application.h"
#include "app/applicationicon.h"
#include "app/desktopsession.h"
#include "app/startup.h"

#include "app/iconsizes.h"
#include "stimuli/pictureset.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <stdexcept>

using ombrevast::app::Application;

namespace {

// Set by main before any test runs. The tests call run() with this one object, since a process
// holds a single QApplication.
Application *application = nullptr;

// The main window, found as a person's tools find it: the top-level window named Form1.
ombrevast::ui::MainWindow *mainWindow() {
    // Returns the first top-level widget named Form1, or null if there is none or qobject_cast
    // finds it is not a MainWindow.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Form1"))
            return qobject_cast<ombrevast::ui::MainWindow *>(widget);
    }
    return nullptr;
}

// What the error box showed, read while it is open, then closed with OK.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    // Whether the main window was visible while the box was open; a picture that fails to load
    // must leave it false.
    bool formShown = false;
};

// Watches for the error box, reads it and closes it with OK.
void closeNextBox(SeenBox &seen, QObject *context) {
    // The timer is parented to context, so it goes with it if no box ever appears. seen is
    // captured by reference and must outlive the timer.
    auto *watch = new QTimer(context);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, context, [&seen, watch] {
        // Polling works because the box's exec runs a nested event loop in which this timer still
        // fires.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped and deleted at the first box found, so only one box is read per call.
        watch->stop();
        watch->deleteLater();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.buttons.append(box->standardButton(button));
        seen.formShown = mainWindow() && mainWindow()->isVisible();
        // OK is the box's only button, so Return presses it and lets the box's exec return.
        QTest::keyClick(box, Qt::Key_Return);
    });
    watch->start();
}

// Sets an environment variable (or unsets it, with no value) for its lifetime.
class ScopedVariable {
public:
    // qgetenv gives an empty array both for an empty value and for none, so m_wasSet is kept to
    // restore the right one of the two.
    ScopedVariable(const char *name, const std::optional<QByteArray> &value)
        : m_name(name)
        , m_saved(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Puts back exactly what was there: the old value, or no variable at all.
    ~ScopedVariable() {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    // Only the pointer is kept, so the name passed in must outlive the object; the string literals
    // used here do.
    const char *m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

// Records what the start-up asked of it, and what the window was then.
class RecordingHook final : public ombrevast::app::StartupHook {
public:
    // With a status, beforeShow returns it and run ends before the window is shown.
    explicit RecordingHook(std::optional<int> stopBeforeShow = std::nullopt)
        : m_stopBeforeShow(stopBeforeShow) {}

    std::optional<int> beforeShow(ombrevast::ui::MainWindow &window,
                                  const ombrevast::stimuli::PictureSet &) override {
        calls.append(QStringLiteral("beforeShow"));
        // Read inside beforeShow: the window must still be hidden and the trial at step 0.
        shownBeforeShow = window.isVisible();
        stepBeforeShow = window.trial().step();
        return m_stopBeforeShow;
    }
    int afterLoop(int status) override {
        calls.append(QStringLiteral("afterLoop"));
        // mainWindow() still finds the window here, because run destroys it only after afterLoop
        // returns.
        windowAfterLoop = mainWindow() != nullptr;
        return status;
    }

    QStringList calls;
    // The defaults are the opposite of what the tests expect, so a beforeShow that was never
    // called fails the checks.
    bool shownBeforeShow = true;
    int stepBeforeShow = -1;
    bool windowAfterLoop = false;

private:
    std::optional<int> m_stopBeforeShow;
};

// Closes the main window with c once it is up.
void closeWhenShown(QObject *context) {
    // With zero delay the lambda fires once run's event loop is processing events, which is after
    // the window is shown.
    QTimer::singleShot(0, context, [] {
        ombrevast::ui::MainWindow *form = mainWindow();
        // If the window does not become active within the wait, no key is sent.
        if (form && QTest::qWaitForWindowActive(form))
            QTest::keyClick(form->windowHandle(), 'c');
    });
}

// A handler that fails, as a fault in the program would, on its first event.
class FailingHandler final : public QObject {
public:
    int events = 0;

protected:
    void customEvent(QEvent *) override {
        // Only the first event throws; the second returns normally, which shows delivery went on
        // after the box.
        if (++events == 1)
            throw std::runtime_error("Access violation at address 00000000");
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutable_data();
    void titleFromExecutable();
    void errorInHandlerShowsBoxAndLoopGoesOn();
    void brokenPictureStopsBeforeWindow();
    void closingEndsWithStatusZero();
    void hookSeesTheWindowBeforeItShowsAndAfterTheLoop();
    void hookCanEndBeforeAnyWindowAppears();
    void runtimeFolderOnlyWhereNoneIsSet_data();
    void runtimeFolderOnlyWhereNoneIsSet();
    void iconAsQIconWouldShowIt_data();
    void iconAsQIconWouldShowIt();
    void iconWithoutFilesIsNull();
    void sessionBusOnlyWhereOneIsSet_data();
    void sessionBusOnlyWhereOneIsSet();
    void keyboardLeftAloneOffX11();
};

void TestApplication::titleFromExecutable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name") << "/usr/bin/ombrevast"
                                << "ombrevast";
    QTest::newRow("capitals after the first lowered") << "/opt/OMBREVAST"
                                                      << "Ombrevast";
    // A lower-case first character stays lower: only the characters after the first are lowered.
    QTest::newRow("first character kept") << "/x/oMBreVast"
                                          << "ombrevast";
    QTest::newRow("everything from the first full stop dropped") << "C:/Tools/Ombrevast.v2.EXE"
                                                                 << "Ombrevast";
    QTest::newRow("no folder") << "Ombrevast.exe"
                               << "Ombrevast";
    // Truncating at index 0 leaves an empty name, and the size check skips the lowering.
    QTest::newRow("full stop first") << "/bin/.hidden"
                                     << "";
    // After .exe is dropped the size is 1, so the lowering branch is skipped and X keeps its case.
    QTest::newRow("one character") << "/bin/X.exe"
                                   << "X";
}

void TestApplication::titleFromExecutable() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ombrevast::app::applicationTitle(path), title);
}

void TestApplication::errorInHandlerShowsBoxAndLoopGoesOn() {
    FailingHandler handler;
    SeenBox seen;
    // The watch is parented to handler, which lives until the end of the test.
    closeNextBox(seen, &handler);
    // Two events: the first throws inside notify, and the second shows delivery continues.
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    // QTRY_COMPARE spins the event loop until both events are handled, so the box opens and is
    // closed within it.
    QTRY_COMPARE(handler.events, 2);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, application->title());
    // The test executable's name has no full stop and is already lower case, so applicationTitle
    // returns it as it is.
    QCOMPARE(seen.title, QStringLiteral("tst_application"));
    QCOMPARE(seen.text, QStringLiteral("Access violation at address 00000000"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

void TestApplication::brokenPictureStopsBeforeWindow() {
    SeenBox seen;
    // Parented to application, the watch lasts through the whole test.
    closeNextBox(seen, application);
    RecordingHook hook;
    const int status = ombrevast::app::run(
        *application,
        []() -> ombrevast::stimuli::PictureSet {
            throw ombrevast::stimuli::PictureError("Image35: checksum 0x1 expected, found 0x2");
        },
        hook);
    QCOMPARE(status, 1);
    // No hook member is called: run returns from the catch before the window loop.
    QCOMPARE(hook.calls, QStringList());
    QVERIFY(seen.shown);
    QVERIFY(!seen.formShown);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.text, QStringLiteral("Image35: checksum 0x1 expected, found 0x2"));
    QCOMPARE(mainWindow(), nullptr);
}

void TestApplication::closingEndsWithStatusZero() {
    bool readyOnShow = false;
    // Queued before run, the lambda fires inside application.exec() once the window is up.
    QTimer::singleShot(0, application, [&readyOnShow] {
        ombrevast::ui::MainWindow *form = mainWindow();
        if (!form || !QTest::qWaitForWindowActive(form))
            return;
        // Step 0 with focus on the start button is what a fresh window must offer when shown.
        readyOnShow =
            form->trial().step() == 0 && QApplication::focusWidget() == form->startButton();
        QTest::keyClick(form->windowHandle(), Qt::Key_Return); // mid-run
        QTest::keyClick(form->windowHandle(), 'c');
    });
    ombrevast::app::StartupHook nothingToAdd;
    const int status = ombrevast::app::run(
        *application, &ombrevast::stimuli::PictureSet::loadEmbedded, nothingToAdd);
    // Closing the window ends exec with 0, which run passes through unchanged by the default
    // afterLoop.
    QCOMPARE(status, 0);
    QVERIFY(readyOnShow);
    // Null because run's unique_ptr destroyed the window before returning.
    QCOMPARE(mainWindow(), nullptr);
}

// The lab edition opens its record between the window's creation and its
// showing, and closes it while the window still exists.
void TestApplication::hookSeesTheWindowBeforeItShowsAndAfterTheLoop() {
    RecordingHook hook;
    closeWhenShown(application);
    const int status =
        ombrevast::app::run(*application, &ombrevast::stimuli::PictureSet::loadEmbedded, hook);
    QCOMPARE(status, 0);
    // Exactly one call of each, in this order.
    QCOMPARE(hook.calls, QStringList({"beforeShow", "afterLoop"}));
    QVERIFY(!hook.shownBeforeShow);
    QCOMPARE(hook.stepBeforeShow, 0);
    QVERIFY(hook.windowAfterLoop);
    QCOMPARE(mainWindow(), nullptr);
}

// A record that cannot be opened, or a cancelled start dialog, ends the
// program with the hook's status and no window ever shown.
void TestApplication::hookCanEndBeforeAnyWindowAppears() {
    // The hook's beforeShow returns 2, so run returns 2 straight from the window loop.
    RecordingHook hook(2);
    const int status =
        ombrevast::app::run(*application, &ombrevast::stimuli::PictureSet::loadEmbedded, hook);
    QCOMPARE(status, 2);
    // afterLoop is absent because exec was never entered.
    QCOMPARE(hook.calls, QStringList({"beforeShow"}));
    QVERIFY(!hook.shownBeforeShow);
    QCOMPARE(mainWindow(), nullptr);
}

void TestApplication::runtimeFolderOnlyWhereNoneIsSet_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("made");
    QTest::newRow("none set: a private one") << false << QByteArray() << true;
    // An empty value counts as none: RuntimeFolder returns early only for a non-empty value.
    QTest::newRow("empty: a private one") << true << QByteArray() << true;
    QTest::newRow("a desktop's folder: kept") << true << QByteArray("/run/user/1000") << false;
}

// Where a session names no runtime folder, Qt would make $TMPDIR/runtime-<user>
// and leave it; the program's own lives exactly as long as the object.
void TestApplication::runtimeFolderOnlyWhereNoneIsSet() {
    QFETCH(bool, set);
    QFETCH(QByteArray, folder);
    QFETCH(bool, made);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // TMPDIR points into a temporary folder, so the folder made there can be found and checked
    // empty afterwards.
    const ScopedVariable tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    const ScopedVariable runtime("XDG_RUNTIME_DIR",
                                 set ? std::optional<QByteArray>(folder) : std::nullopt);
    QString madePath;
    {
        // Scoped in this block so its destructor runs before the emptiness check below.
        const ombrevast::app::RuntimeFolder runtimeFolder;
        madePath = QString::fromStdString(runtimeFolder.made());
        QCOMPARE(!madePath.isEmpty(), made);
        if (made) {
            const QFileInfo info(madePath);
            QVERIFY(info.isDir());
            QCOMPARE(info.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
            // mkdtemp makes the folder with mode 0700, which std::filesystem reports as owner_all.
            QCOMPARE(std::filesystem::status(madePath.toStdString()).permissions(),
                     std::filesystem::perms::owner_all);
            QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), QFile::encodeName(madePath));
            // Whatever Qt or a library puts there goes with it.
            QVERIFY(QDir(madePath).mkpath(QStringLiteral("inner")));
            QFile file(madePath + QStringLiteral("/inner/socket"));
            // file is declared after runtimeFolder, so it is closed before the folder's destructor
            // removes everything.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), folder);
        }
    }
    // An empty temporary folder shows the made folder and its inner file are gone.
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    if (made)
        QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    else
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), folder);
}

void TestApplication::sessionBusOnlyWhereOneIsSet_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("none set: no autolaunch") << false << QByteArray() << QByteArray("disabled:");
    QTest::newRow("empty: no autolaunch") << true << QByteArray() << QByteArray("disabled:");
    QTest::newRow("a desktop's bus: kept") << true << QByteArray("unix:path=/run/user/1000/bus")
                                           << QByteArray("unix:path=/run/user/1000/bus");
}

void TestApplication::sessionBusOnlyWhereOneIsSet() {
    QFETCH(bool, set);
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, expected);
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const bool wasSet = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    if (set)
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    ombrevast::app::prepareSessionEnvironment();
    // Read before restoring and compared after, so a failing QCOMPARE, which returns at once,
    // still leaves the environment as it was.
    const QByteArray seen = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (wasSet)
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QCOMPARE(seen, expected);
}

// The offscreen platform answers to Qt's X11 interface without an X
// connection; the keyboard setting must leave it alone, not crash in it.
void TestApplication::keyboardLeftAloneOffX11() {
    // The test relies on the offscreen platform; under any other platform this check fails first.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!ombrevast::app::adjustToWindowSystem());
}

int main(int argc, char **argv) {
    // Created with only argv[0], as the program does, while QTest still gets the full argc and
    // argv.
    Application app(argv[0]);
    application = &app;
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

void TestApplication::iconAsQIconWouldShowIt_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QIcon::Mode>("mode");
    for (const int side : ombrevast::kIconSizes)
        QTest::addRow("%d px, as drawn", side) << QSize(side, side) << QIcon::Normal;
    // A size that is not drawn is served as QIcon's file engine serves it, from the smallest
    // larger size scaled down.
    QTest::newRow("between two drawn sizes") << QSize(20, 20) << QIcon::Normal;
    // No drawn size fits, so bestMatch falls back to the largest, and actualSize leaves it
    // unscaled.
    QTest::newRow("larger than any") << QSize(512, 512) << QIcon::Normal;
    QTest::newRow("smaller than any") << QSize(8, 8) << QIcon::Normal;
    // A chosen square larger than 20 px is scaled to fit the 40×20 box with its aspect kept,
    // becoming 20×20.
    QTest::newRow("not square") << QSize(40, 20) << QIcon::Normal;
    // Disabled mode goes through the style's generatedIconPixmap in both icons.
    QTest::newRow("disabled") << QSize(32, 32) << QIcon::Disabled;
}

// The window system gets the same pixels for every size it may ask for as
// from an icon that decodes all its files at once.
void TestApplication::iconAsQIconWouldShowIt() {
    QFETCH(QSize, size);
    QFETCH(QIcon::Mode, mode);
    // The eager icon decodes each file in addFile and serves as the reference for sizes and
    // pixels.
    QIcon eager;
    for (const int side : ombrevast::kIconSizes)
        eager.addFile(QStringLiteral(OMBREVAST_ICON_DIR "/ombrevast-%1.png").arg(side),
                      QSize(side, side));
    const QIcon icon = ombrevast::app::applicationIcon(QStringLiteral(OMBREVAST_ICON_DIR));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), eager.availableSizes());
    QCOMPARE(icon.actualSize(size, mode), eager.actualSize(size, mode));
    // A device pixel ratio of 1.0 makes the requested size the pixel size on both sides.
    const QImage shown = icon.pixmap(size, 1.0, mode).toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, eager.pixmap(size, 1.0, mode).toImage());
}

void TestApplication::iconWithoutFilesIsNull() {
    // No file exists under that folder, so the list stays empty and a default, null icon is
    // returned.
    QVERIFY(ombrevast::app::applicationIcon(QStringLiteral("/nonexistent")).isNull());
}

#include "tst_application.moc"
