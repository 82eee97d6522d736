// Every key the window receives goes through KeyRouter: what each key does in
// each state with each control focused, and held keys' auto-repeat.
#include "ui/tests/windowfixture.h"

using namespace ombrevast::ui;
using namespace ombrevast::ui::testing;
using ombrevast::stimuli::kLevelCount;

// Each test function builds its own WindowFixture, and keyRouting runs once for each row of
// keyRouting_data.
class TestWindowKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void keyRouting_data();
    void keyRouting();
    void spaceClicksOnceOnRelease();
    void heldEnterPassesEveryLevelAndStartsNextRun();
    void heldAnswerKeyAnswersPerRepeat();
};

// One key, typed or pressed, in one state with one control focused: what
// happens to the trial, the focus and the window.
void TestWindowKeys::keyRouting_data() {
    QTest::addColumn<QString>("state"); // ready, presenting (step 1) or over (step 14)
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("focusAfter"); // "closed" when the window closed
    // The number of answers recorded after the key, counted as columns no longer holding '-'.
    QTest::addColumn<int>("answers");

    // Modifiers are stored as int and turned back into Qt::KeyboardModifiers in keyRouting.
    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    // These are object names: keyRouting resolves them to controls and compares them with the
    // focused widget's name.
    const QString b1 = "BitBtn1", b2 = "BitBtn2", b3 = "BitBtn3", grid = "StringGrid1";
    const QString closed = "closed";
    // With thirteen levels this is 14.
    const int over = kLevelCount + 1; // the step count once the run is over
    // Returns the new row so the columns can be streamed onto it.
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // Typed characters: Respond, then the focused control, which ignores them.
    row("Y in ready starts the run")
        << "ready" << b2 << int(Qt::Key_Y) << none << "Y" << 1 << b2 << 0;
    // In the ready state, Y or N starts the run at step 1 and records nothing, whatever control
    // has the focus.
    row("y in ready starts the run")
        << "ready" << b2 << int(Qt::Key_Y) << none << "y" << 1 << b2 << 0;
    row("N on the grid in ready") << "ready" << grid << int(Qt::Key_N) << none << "N" << 1 << grid
                                  << 0;
    // At step 1, an answer key records one answer and advances to step 2, and the focused control
    // keeps the focus.
    row("Y answers on the start button")
        << "presenting" << b2 << int(Qt::Key_Y) << none << "Y" << 2 << b2 << 1;
    row("n answers on the grid") << "presenting" << grid << int(Qt::Key_N) << none << "n" << 2
                                 << grid << 1;
    row("Y answers on the close button")
        << "presenting" << b1 << int(Qt::Key_Y) << none << "Y" << 2 << b1 << 1;
    // With Alt or Ctrl held, the same letter neither answers nor advances, even though the event
    // still carries text.
    row("Alt+Y does nothing") << "presenting" << b2 << int(Qt::Key_Y) << alt << "y" << 1 << b2 << 0;
    row("Alt+N on the grid does nothing")
        << "presenting" << grid << int(Qt::Key_N) << alt << "n" << 1 << grid << 0;
    row("Ctrl+Y does nothing") << "presenting" << b2 << int(Qt::Key_Y) << ctrl << "\x19" << 1 << b2
                               << 0;
    row("Ctrl+N on the grid does nothing")
        << "presenting" << grid << int(Qt::Key_N) << ctrl << "\x0e" << 1 << grid << 0;
    // The full-width letter comes with Key_unknown and a text other than ASCII Y, and it is not
    // taken as an answer.
    row("full-width Y does nothing") << "presenting" << b2 << int(Qt::Key_unknown) << none
                                     << QStringLiteral(u"Ｙ") << 1 << b2 << 0;
    row("digit does nothing") << "presenting" << b2 << int(Qt::Key_1) << none << "1" << 1 << b2
                              << 0;
    // Once the run is over, answer keys do nothing and the next-run button keeps the focus.
    row("Y in run over is ignored")
        << "over" << b3 << int(Qt::Key_Y) << none << "Y" << over << b3 << 0;

    // The close button's accelerator, from anywhere.
    row("C closes") << "presenting" << b2 << int(Qt::Key_C) << shift << "C" << 1 << closed << 0;
    row("c closes from the grid") << "presenting" << grid << int(Qt::Key_C) << none << "c" << 1
                                  << closed << 0;
    row("Alt+C closes") << "ready" << b2 << int(Qt::Key_C) << alt << "c" << 0 << closed << 0;
    // Alt+C closes even with no text, so the accelerator is matched without the event's text.
    row("Alt+C closes with no text")
        << "ready" << grid << int(Qt::Key_C) << alt << "" << 0 << closed << 0;
    row("c on the close button closes")
        << "ready" << b1 << int(Qt::Key_C) << none << "c" << 0 << closed << 0;
    row("c in run over closes") << "over" << b3 << int(Qt::Key_C) << none << "c" << over << closed
                                << 0;
    // Ctrl+C and the full-width letter do not close the window.
    row("Ctrl+C does nothing") << "presenting" << b2 << int(Qt::Key_C) << ctrl << "\x03" << 1 << b2
                               << 0;
    row("full-width C does nothing") << "presenting" << b2 << int(Qt::Key_unknown) << none
                                     << QStringLiteral(u"Ｃ") << 1 << b2 << 0;

    // Enter clicks the focused button, without modifiers only.
    row("Enter on the start button advances")
        << "presenting" << b2 << int(Qt::Key_Return) << none << "\r" << 2 << b2 << 0;
    // Keypad Enter carries KeypadModifier, yet it still counts as Enter without modifiers.
    row("keypad Enter on the start button advances")
        << "presenting" << b2 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 2 << b2
        << 0;
    row("Shift+Enter does nothing")
        << "presenting" << b2 << int(Qt::Key_Return) << shift << "\r" << 1 << b2 << 0;
    row("Ctrl+Enter does nothing")
        << "presenting" << b2 << int(Qt::Key_Return) << ctrl << "\r" << 1 << b2 << 0;
    row("Alt+Enter does nothing") << "presenting" << b2 << int(Qt::Key_Return) << alt << "\r" << 1
                                  << b2 << 0;
    row("Enter on the close button closes")
        << "presenting" << b1 << int(Qt::Key_Return) << none << "\r" << 1 << closed << 0;
    // The grid takes no click from Enter.
    row("Enter on the grid does nothing")
        << "presenting" << grid << int(Qt::Key_Return) << none << "\r" << 1 << grid << 0;
    // After the run, Enter on the next-run button begins the next run at step 1 and moves the
    // focus to the start button.
    row("Enter on the next-run button starts the next run")
        << "over" << b3 << int(Qt::Key_Return) << none << "\r" << 1 << b2 << 0;
    // The start button, though covered by the next-run button, still takes Enter while it has the
    // focus. The step passes to over + 1 and the focus moves to the next-run button.
    row("Enter on the covered start button in run over")
        << "over" << b2 << int(Qt::Key_Return) << none << "\r" << over + 1 << b3 << 0;

    // Space clicks the focused button (on release).
    row("Space on the start button starts the run")
        << "ready" << b2 << int(Qt::Key_Space) << none << " " << 1 << b2 << 0;
    // Space on the close button closes the window before any step.
    row("Space on the close button closes")
        << "ready" << b1 << int(Qt::Key_Space) << none << " " << 0 << closed << 0;
    row("Space on the grid does nothing")
        << "presenting" << grid << int(Qt::Key_Space) << none << " " << 1 << grid << 0;
    // Space on the next-run button acts as Enter does there.
    row("Space on the next-run button starts the next run")
        << "over" << b3 << int(Qt::Key_Space) << none << " " << 1 << b2 << 0;

    // Esc: no cancel button, the window stays.
    row("Esc on the start button does nothing")
        << "presenting" << b2 << int(Qt::Key_Escape) << none << "\x1b" << 1 << b2 << 0;
    row("Esc on the grid does nothing")
        << "presenting" << grid << int(Qt::Key_Escape) << none << "\x1b" << 1 << grid << 0;
    // Even on the close button, Esc leaves the window open.
    row("Esc on the close button does nothing")
        << "ready" << b1 << int(Qt::Key_Escape) << none << "\x1b" << 0 << b1 << 0;

    // Tab order: close, start, the grid, and next run while shown, wrapping.
    row("Tab from the close button to the start button")
        << "ready" << b1 << int(Qt::Key_Tab) << none << "\t" << 0 << b2 << 0;
    row("Tab from the start button to the grid")
        << "ready" << b2 << int(Qt::Key_Tab) << none << "\t" << 0 << grid << 0;
    // In the ready state the next-run button is hidden, so Tab from the grid wraps to the close
    // button. Once the run is over the button is shown and comes after the grid.
    row("Tab leaves the grid, wrapping to the close button")
        << "ready" << grid << int(Qt::Key_Tab) << none << "\t" << 0 << b1 << 0;
    row("Tab from the grid to the shown next-run button")
        << "over" << grid << int(Qt::Key_Tab) << none << "\t" << over << b3 << 0;
    row("Tab from the next-run button wraps to the close button")
        << "over" << b3 << int(Qt::Key_Tab) << none << "\t" << over << b1 << 0;
    row("Shift+Tab from the close button wraps to the grid")
        << "ready" << b1 << int(Qt::Key_Backtab) << shift << "" << 0 << grid << 0;
    row("Shift+Tab from the grid to the start button")
        << "ready" << grid << int(Qt::Key_Backtab) << shift << "" << 0 << b2 << 0;
    // Tab with Shift held acts as Backtab.
    row("Shift+Tab as Tab with Shift")
        << "ready" << b2 << int(Qt::Key_Tab) << shift << "" << 0 << b1 << 0;
    row("Shift+Tab from the close button wraps to the next-run button")
        << "over" << b1 << int(Qt::Key_Backtab) << shift << "" << over << b3 << 0;
    // Ctrl+Tab moves no focus, on a button or on the grid.
    row("Ctrl+Tab does nothing") << "ready" << b2 << int(Qt::Key_Tab) << ctrl << "" << 0 << b2 << 0;
    row("Ctrl+Tab on the grid does nothing")
        << "ready" << grid << int(Qt::Key_Tab) << ctrl << "" << 0 << grid << 0;

    // Arrows on a button move the focus in tab order, not with Alt.
    row("Up from the start button to the close button")
        << "ready" << b2 << int(Qt::Key_Up) << none << "" << 0 << b1 << 0;
    row("Left from the start button to the close button")
        << "ready" << b2 << int(Qt::Key_Left) << none << "" << 0 << b1 << 0;
    row("Down from the start button to the grid")
        << "ready" << b2 << int(Qt::Key_Down) << none << "" << 0 << grid << 0;
    row("Right from the start button to the grid")
        << "ready" << b2 << int(Qt::Key_Right) << none << "" << 0 << grid << 0;
    // In the ready state the wrap skips the hidden next-run button and lands on the grid. Once the
    // button shows, wrapping back lands on it.
    row("Up from the close button wraps to the grid")
        << "ready" << b1 << int(Qt::Key_Up) << none << "" << 0 << grid << 0;
    row("Left from the close button wraps to the next-run button")
        << "over" << b1 << int(Qt::Key_Left) << none << "" << over << b3 << 0;
    row("Right from the next-run button wraps to the close button")
        << "over" << b3 << int(Qt::Key_Right) << none << "" << over << b1 << 0;
    // With Alt held, the arrows move nothing.
    row("Alt+Up does nothing") << "ready" << b2 << int(Qt::Key_Up) << alt << "" << 0 << b2 << 0;
    row("Alt+Down does nothing") << "ready" << b2 << int(Qt::Key_Down) << alt << "" << 0 << b2 << 0;
    // On the grid the arrows are the grid's own and never take the focus out. tst_window_grid
    // covers where the current cell goes.
    row("Up stays in the grid") << "ready" << grid << int(Qt::Key_Up) << none << "" << 0 << grid
                                << 0;
    row("Down stays in the grid") << "ready" << grid << int(Qt::Key_Down) << none << "" << 0 << grid
                                  << 0;
    row("Left stays in the grid") << "ready" << grid << int(Qt::Key_Left) << none << "" << 0 << grid
                                  << 0;
    row("Right stays in the grid")
        << "over" << grid << int(Qt::Key_Right) << none << "" << over << grid << 0;
}

// Builds a fresh window, brings it to the row's state and gives the focus to the row's control. It
// then sends one key and compares the step, the window or focus, and the answer count.
void TestWindowKeys::keyRouting() {
    QFETCH(QString, state);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, step);
    QFETCH(QString, focusAfter);
    QFETCH(int, answers);

    WindowFixture f;
    QVERIFY(f.active());
    enterState(f, state);
    QWidget *start = control(f.mainWindow(), focus);
    start->setFocus(Qt::OtherFocusReason);
    // Confirms the focus took before the key is sent, so a failure here points to the setup, not
    // to key handling.
    QCOMPARE(f.focus(), start);

    // The text is sent as given, apart from the key code, which lets rows pair a key with unusual
    // text.
    f.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers), text);

    QCOMPARE(f.step(), step);
    if (focusAfter == QLatin1String("closed")) {
        // For a closed window, only its being hidden is checked; the focus is not compared.
        QVERIFY(!f.mainWindow().isVisible());
    } else {
        QVERIFY(f.mainWindow().isVisible());
        QCOMPARE(nameOf(f.focus()), focusAfter);
    }
    // For example, answers "Y------------" holds twelve '-', giving 13 - 12 = 1 answer.
    QCOMPARE(kLevelCount - f.answers().count(u'-'), answers);
}

// Space acts on release only. The press and its auto-repeats leave step 0, and the release starts
// the run once.
void TestWindowKeys::spaceClicksOnceOnRelease() {
    WindowFixture f;
    // The final false marks this as a first press, not an auto-repeat.
    QTest::simulateEvent(f.window(), true, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                         false);
    QCOMPARE(f.step(), 0);
    f.repeat(Qt::Key_Space, QStringLiteral(" "));
    f.repeat(Qt::Key_Space, QStringLiteral(" "));
    QCOMPARE(f.step(), 0);
    QTest::simulateEvent(f.window(), false, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                         false);
    QCOMPARE(f.step(), 1);
}

// A held Enter on the start button passes level after level without answers;
// at the end of the run the focus is on the next-run button, and the held key
// starts the next run.
void TestWindowKeys::heldEnterPassesEveryLevelAndStartsNextRun() {
    // Enter acts on press: one press gives step 1, and each repeat adds one more step.
    WindowFixture f;
    MainWindow &form = f.mainWindow();
    QTest::simulateEvent(f.window(), true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                         false);
    for (int step = 1; step <= kLevelCount; ++step) {
        // At each step the label shows the step number, the start button its running text, and the
        // view the picture of level order(step).
        QCOMPARE(f.step(), step);
        QCOMPARE(form.stepLabel()->text(), QString::number(step));
        QCOMPARE(form.startButton()->text(), QStringLiteral(u"試行中"));
        QCOMPARE(form.stimulusView()->picture().cacheKey(),
                 form.levelHolder(f.order(step))->picture().cacheKey());
        // The repeat at step kLevelCount ends the run, so the loop finishes at kLevelCount + 1
        // with no answers recorded.
        f.repeat(Qt::Key_Return, QStringLiteral("\r"));
    }
    QCOMPARE(f.step(), kLevelCount + 1);
    QCOMPARE(f.answers(), QStringLiteral("-------------"));
    QCOMPARE(f.focus(), form.nextRunButton());
    QCOMPARE(form.stepLabel()->text(), QStringLiteral(u"１試行終わり"));
    QCOMPARE(form.stimulusView()->picture().cacheKey(),
             form.referenceHolder()->picture().cacheKey());

    // The same held key, now on the next-run button, starts the next run at step 1 and hands the
    // focus back to the start button.
    f.repeat(Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(f.step(), 1);
    QCOMPARE(f.focus(), form.startButton());
    QVERIFY(!form.nextRunButton()->isVisible());
    QCOMPARE(form.stimulusView()->picture().cacheKey(),
             form.levelHolder(f.order(1))->picture().cacheKey());
    // Releasing Enter adds no click, so the step stays at 1.
    QTest::simulateEvent(f.window(), false, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                         false);
    QCOMPARE(f.step(), 1);
}

// A held Y answers once per event. The press at step 1 and two repeats take the run to step 4 with
// three Y answers, and the release adds none.
void TestWindowKeys::heldAnswerKeyAnswersPerRepeat() {
    WindowFixture f;
    f.key(Qt::Key_Return);
    QTest::simulateEvent(f.window(), true, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"), false);
    f.repeat(Qt::Key_Y, QStringLiteral("y"));
    f.repeat(Qt::Key_Y, QStringLiteral("y"));
    QTest::simulateEvent(f.window(), false, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"), false);
    QCOMPARE(f.step(), 4);
    QCOMPARE(f.answers().count(u'Y'), 3);
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(TestWindowKeys)
#include "tst_window_keys.moc"
