// Every participant text in every language fits its control as the window
// places it, at the design size, and under QT_SCALE_FACTOR=2 in its second
// run; the picture and the grid stay where they were designed.
#include "ui/tests/windowfixture.h"

#include "lab/labsession.h"
#include "lab/language.h"
#include "record/message.h"
#include "trial/participanttexts.h"

#include <QStyle>
#include <QTest>

#include <cerrno>

using namespace ombrevast;
using ui::layout::clientSize;

namespace {

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// A typical record path, as the notice shows it.
const QString recordPath =
    QStringLiteral("/home/lab/Documents/Ombrevast/sub-P07_ses-2_task-colourconstancy_beh.tsv");

// The control that shows each participant text (trial/participanttexts.h),
// by the text's member, never by its place in the list.
const char *controlOf(std::string_view trial::ParticipantTexts::*member) {
    using T = trial::ParticipantTexts;
    const std::pair<std::string_view T::*, const char *> controls[] = {
        {&T::yesInstruction, "Label15"},
        {&T::noInstruction, "Label16"},
        {&T::startRun, "BitBtn2"},
        {&T::runInProgress, "BitBtn2"},
        {&T::nextRunCaption, "BitBtn3"},
        {&T::referencePicture, "Label14"},
        {&T::runFinished, "Label14"},
        {&T::noAutoSave, "Label17"},
        {&T::responseRowTitle, "StringGrid1"},
        {&T::closeCaption, "BitBtn1"},
    };
    for (const auto &[shown, control] : controls)
        if (shown == member)
            return control;
    return nullptr;
}

} // namespace

class LabLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::testing::pictures(); }
    void textsFit_data();
    void textsFit();
};

// Each text of the language's table in its control, and the two notices the
// lab edition writes under the grid in Label17: saved, and stopped by a
// full disk.
void LabLayoutTest::textsFit_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    for (const QString &code : lab::languageCodes()) {
        const lab::ParticipantLanguage participant(code);
        for (const trial::ParticipantTextField &field : trial::participantTextFields)
            QTest::addRow("%s, %s", qPrintable(code), field.name.data())
                << code << QString::fromLatin1(controlOf(field.member))
                << text(participant.texts().*field.member);
        QTest::addRow("%s, saved notice", qPrintable(code))
            << code << QStringLiteral("Label17") << lab::recordNotice(participant, recordPath, {});
        QTest::addRow("%s, stopped notice", qPrintable(code))
            << code << QStringLiteral("Label17")
            << lab::recordNotice(participant, recordPath,
                                 {record::messageOf(record::Wording::WriteRecordFile,
                                                    {recordPath.toStdString()}, ENOSPC),
                                  3,
                                  {},
                                  {}});
    }
}

void LabLayoutTest::textsFit() {
    QFETCH(QString, language);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    QVERIFY2(!control.isEmpty(), "a participant text that no control shows");
    const lab::ParticipantLanguage participant(language);
    trial::SeededRandom random(2017);
    ui::MainWindow window(ui::testing::pictures(), random, participant.texts());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *widget = window.client()->findChild<QWidget *>(control);
    QVERIFY(widget);
    const QFontMetrics metrics(widget->font());
    const int wrap = qobject_cast<QLabel *>(widget) && qobject_cast<QLabel *>(widget)->wordWrap()
                         ? Qt::TextWordWrap
                         : 0;
    // The room each control has: a button its own rectangle less the
    // style's frame; a label, which sizes itself to its text from its
    // top-left corner, up to the next control below it or the window's edge.
    // A grid cell is its own rectangle less a pixel's padding each side.
    QRect room;
    if (auto *grid = qobject_cast<ui::StringGrid *>(widget)) {
        room = grid->cellRect(0, 1).adjusted(2, 0, -2, 0);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        // Inside the frame the style draws, where the caption would be clipped.
        const int margin =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        room = button->geometry().adjusted(margin, margin, -margin, -margin);
        // Beside its icon, with the style's gap.
        if (!button->icon().isNull())
            room.setLeft(room.left() + button->iconSize().width() + 4);
        // The mnemonic's & is drawn as an underline, not as a character.
        shown.remove(u'&');
    } else {
        const QPoint corner = widget->geometry().topLeft();
        int below = clientSize.height();
        if (control == QLatin1String("Label15"))
            below = ui::layout::noInstruction.top();
        else if (control == QLatin1String("Label16"))
            below = ui::layout::stimulusView.top();
        else if (control == QLatin1String("Label14"))
            below = ui::layout::answerGrid.top();
        room = QRect(corner, QPoint(clientSize.width() - 8, below - 1));
    }
    const QRect needed = metrics.boundingRect(QRect(room.topLeft(), QSize(room.width(), 10000)),
                                              wrap | Qt::AlignLeft | Qt::AlignTop, shown);
    QVERIFY2(room.contains(needed),
             qPrintable(QStringLiteral("%1 needs %2x%3 at (%4,%5), has %6x%7: %8")
                            .arg(control)
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(needed.x())
                            .arg(needed.y())
                            .arg(room.width())
                            .arg(room.height())
                            .arg(shown)));

    // The picture and the grid keep their designed places in every language.
    QCOMPARE(window.stimulusView()->geometry(), ui::layout::stimulusView);
    QCOMPARE(window.answerGrid()->geometry(), ui::layout::answerGrid);
    QCOMPARE(window.startButton()->geometry(), ui::layout::startButton);
    QCOMPARE(window.nextRunButton()->geometry(), ui::layout::nextRunButton);
}

QTEST_MAIN(LabLayoutTest)
#include "tst_lab_layout.moc"
