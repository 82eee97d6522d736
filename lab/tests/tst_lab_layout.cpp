// Every participant text in every language fits its control as the window
// places it, at the design size, and under QT_SCALE_FACTOR=2 in its second
// run; the picture and the grid stay where they were designed.
#include "ui/tests/windowfixture.h"

#include "lab/labsession.h"
#include "lab/language.h"
#include "record/message.h"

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

} // namespace

class LabLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::testing::pictures(); }
    void textsFit_data();
    void textsFit();
};

void LabLayoutTest::textsFit_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("field");
    for (const QString &code : lab::languageCodes()) {
        const auto row = [&](const char *name, const char *control, int field) {
            QTest::addRow("%s, %s", qPrintable(code), name) << code << control << field;
        };
        row("yes instruction", "Label15", 0);
        row("no instruction", "Label16", 1);
        row("start run", "BitBtn2", 2);
        row("run in progress", "BitBtn2", 3);
        row("next run", "BitBtn3", 4);
        row("reference picture", "Label14", 5);
        row("run finished", "Label14", 6);
        row("no automatic saving", "Label17", 7);
        row("saved notice", "Label17", 8);
        row("stopped notice", "Label17", 9);
        row("response row", "StringGrid1", 10);
        row("close", "BitBtn1", 11);
    }
}

void LabLayoutTest::textsFit() {
    QFETCH(QString, language);
    QFETCH(QString, control);
    QFETCH(int, field);
    const lab::ParticipantLanguage participant(language);
    trial::SeededRandom random(2017);
    ui::MainWindow window(ui::testing::pictures(), random, participant.texts());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const trial::ParticipantTexts &t = participant.texts();
    const std::string_view fields[] = {
        t.yesInstruction,   t.noInstruction, t.startRun,   t.runInProgress,    t.nextRunCaption,
        t.referencePicture, t.runFinished,   t.noAutoSave, t.responseRowTitle, t.closeCaption};
    QString shown;
    if (field < 8)
        shown = text(fields[field]);
    else if (field >= 10)
        shown = text(fields[field - 2]);
    else if (field == 8)
        shown = lab::recordNotice(participant, recordPath, {});
    else
        shown = lab::recordNotice(participant, recordPath,
                                  {record::messageOf(record::Wording::WriteRecordFile,
                                                     {recordPath.toStdString()}, ENOSPC),
                                   3,
                                   {},
                                   {}});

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
