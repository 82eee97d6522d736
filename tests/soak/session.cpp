/*
 * Drives one real, seeded main window through simulated platform input and checks it against a
 * Model after every event. The constructor shows and activates the window. checkStart reads the
 * first order from the labels and checks the grid's titles. apply sends an event to the window,
 * replays it on the model with applyToModel, and re-reads the labels after any delivery that
 * leaves the model's order stale. It then runs compare, which walks a fixed list of checks and
 * returns the first difference as a message, empty when the window and the model agree.
 */
#include "tests/soak/session.h"

#include "stimuli/pictureset.h"
#include "trial/clockrandom.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QTest>

#include <array>

namespace ombrevast::soak {

namespace {

// The titles expected in row 0 for columns 1..13, in order.
const QStringList columnTitles = {"00", "05", "10", "15", "20", "25", "30",
                                  "35", "40", "45", "50", "55", "60"};

// Empty when equal, otherwise a message naming both values; T must be accepted by QString::arg.
template <typename T> QString differs(const char *what, const T &window, const T &model) {
    if (window == model)
        return {};
    return QStringLiteral("%1: window %2, model %3").arg(what).arg(window).arg(model);
}

// Key presses as the platform sends them: the modifier keys go down first, each
// with the modifiers already held, and come up last.
void modifierKeys(QWindow *window, Qt::KeyboardModifiers modifiers, bool press) {
    struct Modifier {
        Qt::KeyboardModifier flag;
        Qt::Key key;
    };
    static const Modifier order[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                     {Qt::ControlModifier, Qt::Key_Control},
                                     {Qt::AltModifier, Qt::Key_Alt}};
    // On press nothing is held at first, and each flag is added after its key goes down, so Alt's
    // press carries Shift|Ctrl when both are held. On release everything starts held and each flag
    // is dropped after its key comes up.
    Qt::KeyboardModifiers held = press ? Qt::KeyboardModifiers() : modifiers;
    if (press) {
        for (const auto &m : order) {
            if (modifiers & m.flag) {
                QTest::simulateEvent(window, true, m.key, held, QString(), false);
                held |= m.flag;
            }
        }
    } else {
        // Releases go in reverse, Alt then Ctrl then Shift, mirroring the press order.
        for (int i = 2; i >= 0; --i) {
            if (modifiers & order[i].flag) {
                QTest::simulateEvent(window, false, order[i].key, held, QString(), false);
                held &= ~Qt::KeyboardModifiers(order[i].flag);
            }
        }
    }
}

} // namespace

// m_random is declared before m_form, so it is built first and the window can take a reference to
// it.
Session::Session(const stimuli::PictureSet &pictures, std::uint32_t seed)
    : m_random(std::make_unique<trial::SeededRandom>(seed))
    , m_form(new ui::MainWindow(pictures, *m_random))
    , m_model(Model::atStart()) {
    m_form->show();
    m_form->activateWindow();
    // qFatal stops the whole run; without an active window the session cannot go on.
    if (!QTest::qWaitForWindowActive(m_form.data()))
        qFatal("soak: the window did not become active");
}

Session::~Session() {
    // The window is deleted in the body, before m_random is destroyed, because the window holds a
    // reference to it. If the window is already gone, the QPointer is null and the delete does
    // nothing.
    delete m_form.data();
    QCoreApplication::processEvents();
}

QString Session::describeState() const {
    return QStringLiteral("step %1, focus %2, BitBtn3 %3")
        .arg(m_model.step)
        .arg(controlName(m_model.focus))
        .arg(m_model.nextRunShown ? "shown" : "hidden");
}

bool Session::windowOpen() const {
    // QPointer goes null if the window is destroyed, and closing hides the window, so both cases
    // read as closed.
    return m_form && m_form->isVisible();
}

QPoint Session::toWindow(QPoint client) const {
    // Events carry client-area pixels; QTest needs coordinates in the main window.
    return m_form->client()->mapTo(m_form, client);
}

QString Session::checkStart() {
    // The labels are read first because compare checks them against model.order.
    if (const QString why = readOrder(); !why.isEmpty())
        return why;
    for (int k = 1; k <= Model::levelCount; ++k) {
        if (const QString why = differs("title of column " + QByteArray::number(k),
                                        m_form->answerGrid()->cell(k, 0), columnTitles[k - 1]);
            !why.isEmpty())
            return why;
    }
    if (!m_form->answerGrid()->cell(0, 0).isEmpty())
        return QStringLiteral("cell (0, 0) is not empty");
    return compare();
}

void Session::deliver(const Event &e) {
    QWindow *window = m_form->windowHandle();
    if (e.kind == Event::Kind::Key) {
        modifierKeys(window, e.modifiers, true);
        // r = 0 is the first press (not auto-repeat) and r > 0 are auto-repeats; the X11 style
        // adds an auto-repeat release before each. If the window closes partway, the final release
        // and the modifier releases are skipped, matching applyToModel's closed checks.
        for (int r = 0; r <= e.repeats && m_form && m_form->isVisible(); ++r) {
            if (r > 0 && e.releaseBetweenRepeats)
                QTest::simulateEvent(window, false, e.key, e.modifiers, e.text, true);
            QTest::simulateEvent(window, true, e.key, e.modifiers, e.text, r > 0);
        }
        if (m_form && m_form->isVisible()) {
            QTest::simulateEvent(window, false, e.key, e.modifiers, e.text, false);
            modifierKeys(window, e.modifiers, false);
        }
        return;
    }
    const QPoint at = toWindow(e.at);
    // The model replays a double click as two press/release pairs.
    if (e.kind == Event::Kind::Click)
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
    else
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
}

QString Session::apply(const Event &e) {
    // The window receives the whole event before the model replays it, so labels read in the
    // callback show the window's state after the full event. Only the first reading failure is
    // kept.
    deliver(e);
    QString why;
    applyToModel(m_model, e, [&] {
        // A shuffle draws a new order: read it off the labels, as a participant
        // could not, but the model needs it for the answers' columns.
        if (m_model.orderStale && !m_model.closed && why.isEmpty())
            why = readOrder();
    });
    return why.isEmpty() ? compare() : why;
}

QString Session::readOrder() {
    // The labels must hold a permutation of 1..levelCount. A non-number, an out-of-range value or
    // a repeat fails. After a failure orderStale stays true, and order may be partly overwritten.
    std::array<bool, Model::levelCount + 1> seen{};
    for (int p = 1; p <= Model::levelCount; ++p) {
        bool ok = false;
        const QString text = m_form->orderLabel(p)->text();
        const int level = text.toInt(&ok);
        if (!ok || level < 1 || level > Model::levelCount || seen[level])
            return QStringLiteral(
                       "Label%1 reads \"%2\": the labels do not hold a permutation of 1..13")
                .arg(p)
                .arg(text);
        seen[level] = true;
        m_model.order[p] = level;
    }
    m_model.orderStale = false;
    return {};
}

QString Session::compare() {
    const Model &m = m_model;
    // Both closed gives "no" on each side and an empty result; any mismatch is reported.
    if (m.closed || !windowOpen())
        return differs("window open", windowOpen() ? QStringLiteral("yes") : QStringLiteral("no"),
                       m.closed ? QStringLiteral("no") : QStringLiteral("yes"));
    ui::MainWindow &f = *m_form;
    for (int p = 1; p <= Model::levelCount; ++p) {
        // A change here means the window shuffled while the model did not, since apply reads the
        // labels after every model shuffle.
        if (f.orderLabel(p)->text() != QString::number(m.order[p]))
            return QStringLiteral("Label%1 changed to \"%2\" without a shuffle (order[%1] = %3)")
                .arg(p)
                .arg(f.orderLabel(p)->text())
                .arg(m.order[p]);
    }
    QString why = differs("Label14", f.stepLabel()->text(), m.stepCaption);
    if (why.isEmpty())
        why = differs("BitBtn2 caption", f.startButton()->text(), m.startCaption);
    if (why.isEmpty() && f.nextRunButton()->isVisible() != m.nextRunShown)
        why = QStringLiteral("BitBtn3 visible: window %1, model %2")
                  .arg(f.nextRunButton()->isVisible())
                  .arg(m.nextRunShown);
    if (!why.isEmpty())
        return why;
    if (f.answerGrid()->cell(0, 1) != QStringLiteral("反応"))
        return QStringLiteral("cell (0, 1) reads \"%1\"").arg(f.answerGrid()->cell(0, 1));
    for (int c = 1; c <= Model::levelCount; ++c) {
        if (const QString w = f.answerGrid()->cell(c, 1); w != m.answers[c])
            return QStringLiteral("answer cell of column %1: window \"%2\", model \"%3\"")
                .arg(c)
                .arg(w)
                .arg(m.answers[c]);
    }
    const QWidget *focused = QApplication::focusWidget();
    // Any focused widget other than the four controls counts as None, and its class name is added
    // to the message.
    Control focus = Control::None;
    if (focused == f.closeButton())
        focus = Control::CloseButton;
    else if (focused == f.startButton())
        focus = Control::StartButton;
    else if (focused == f.answerGrid())
        focus = Control::AnswerGrid;
    else if (focused == f.nextRunButton())
        focus = Control::NextRunButton;
    if (focus != m.focus)
        return QStringLiteral("focus: window %1%2, model %3")
            .arg(controlName(focus))
            .arg(focus == Control::None && focused
                     ? QStringLiteral(" (%1)").arg(focused->metaObject()->className())
                     : QString())
            .arg(controlName(m.focus));
    // The current cell must be in the answer row, 1, at the model's column.
    if (f.answerGrid()->col() != m.currentColumn || f.answerGrid()->row() != 1)
        return QStringLiteral("grid current cell: window (%1, %2), model (%3, 1)")
            .arg(f.answerGrid()->col())
            .arg(f.answerGrid()->row())
            .arg(m.currentColumn);
    // 0: the reference picture; k: level index k.
    const auto holder = [&f](int k) { return k == 0 ? f.referenceHolder() : f.levelHolder(k); };
    const QImage &shown = f.stimulusView()->picture();
    const QImage &expected = holder(m.levelOnShow())->picture();
    // Both the cache key and the bits pointer must match, so a separate image with equal pixels
    // still counts as a difference. A mismatch then searches the holders by bits to name what is
    // shown, with -1 for none.
    if (shown.cacheKey() != expected.cacheKey() || shown.constBits() != expected.constBits()) {
        int actual = -1;
        for (int k = 0; k <= Model::levelCount; ++k) {
            if (holder(k)->picture().constBits() == shown.constBits())
                actual = k;
        }
        const auto name = [](int k) {
            return k < 0    ? QStringLiteral("no holder's picture")
                   : k == 0 ? QStringLiteral("Image100")
                            : QStringLiteral("level %1").arg(k);
        };
        return QStringLiteral("ImageV shows %1, model %2")
            .arg(name(actual))
            .arg(name(m.levelOnShow()));
    }
    return {};
}

} // namespace ombrevast::soak
