#pragma once

#include "stimuli/pictureset.h"
#include "trial/clockrandom.h"
#include "ui/mainwindow.h"
#include "ui/windowlayout.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace ombrevast::ui::testing {

// The fourteen pictures, decoded once per test program.
inline const stimuli::PictureSet &pictures() {
    static const stimuli::PictureSet set = stimuli::PictureSet::loadEmbedded();
    return set;
}

// A shown, active main window with a seeded generator, driven with input
// delivered to its window as the window system delivers it.
class WindowFixture {
public:
    explicit WindowFixture(std::uint32_t seed = 2017)
        : m_random(seed)
        , m_form(std::make_unique<MainWindow>(pictures(), m_random)) {
        m_form->show();
        m_active = QTest::qWaitForWindowActive(m_form.get());
    }

    MainWindow &mainWindow() { return *m_form; }
    bool active() const { return m_active; }
    QWindow *window() { return m_form->windowHandle(); }

    void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {}) {
        QTest::sendKeyEvent(QTest::Click, window(), key, text, mods);
    }
    void type(char c) { QTest::keyClick(window(), c); }
    // One auto-repeated press, as a held key sends them, to the focused control.
    void repeat(Qt::Key key, const QString &text = {}) {
        QTest::simulateEvent(window(), true, key, Qt::NoModifier, text, true);
    }

    // The centre of a control (or a point in it) in window coordinates.
    QPoint at(const QWidget *control, QPoint point = QPoint(-1, -1)) const {
        if (point == QPoint(-1, -1))
            point = control->rect().center();
        return control->mapTo(m_form.get(), point);
    }
    void click(const QWidget *control) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, at(control));
    }
    void doubleClick(const QWidget *control) {
        QTest::mouseDClick(window(), Qt::LeftButton, {}, at(control));
    }
    QPoint cellCentre(int col, int row) const {
        return at(m_form->answerGrid(), m_form->answerGrid()->cellRect(col, row).center());
    }

    int step() const { return m_form->trial().step(); }
    int order(int p) const { return m_form->trial().order()[static_cast<std::size_t>(p)]; }
    QWidget *focus() const { return QApplication::focusWidget(); }
    QString answers() const {
        QString row;
        for (int col = 1; col < layout::gridColumns; ++col) {
            const QString text = m_form->answerGrid()->cell(col, 1);
            row += text.isEmpty() ? QStringLiteral("-") : text;
        }
        return row;
    }

private:
    trial::SeededRandom m_random;
    std::unique_ptr<MainWindow> m_form;
    bool m_active = false;
};

// For each test program's initTestCase: a closed window leaves the
// application running for the next test, and the pictures are decoded once.
inline void prepareApplication() {
    QApplication::setQuitOnLastWindowClosed(false);
    pictures();
}

// A focusable control by its object name, as the tables of cases name them.
inline QWidget *control(MainWindow &form, const QString &name) {
    const std::initializer_list<std::pair<QWidget *, const char *>> controls{
        {form.closeButton(), "BitBtn1"},
        {form.startButton(), "BitBtn2"},
        {form.nextRunButton(), "BitBtn3"},
        {form.resetButton(), "Button1"},
        {form.answerGrid(), "StringGrid1"}};
    for (const auto &[widget, controlName] : controls)
        if (name == QLatin1String(controlName))
            return widget;
    return nullptr;
}

inline QString nameOf(const QWidget *widget) {
    return widget ? widget->objectName() : QStringLiteral("none");
}

// Steps the fixture with the keyboard into a state of the trial: "ready"
// (as it opens), "presenting" (step 1) or "over" (step 14).
inline void enterState(WindowFixture &f, const QString &state) {
    if (state == QLatin1String("presenting")) {
        f.key(Qt::Key_Return); // on the start button
        QCOMPARE(f.step(), 1);
    } else if (state == QLatin1String("over")) {
        for (int step = 1; step <= stimuli::kLevelCount + 1; ++step)
            f.key(Qt::Key_Return);
        QCOMPARE(f.step(), stimuli::kLevelCount + 1);
        QCOMPARE(f.focus(), f.mainWindow().nextRunButton());
    }
}

inline QImage rgb32(const QImage &image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace ombrevast::ui::testing
