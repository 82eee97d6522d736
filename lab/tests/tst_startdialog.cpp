#include <folders.h>
#include <labels.h>
#include <recorderror.h>
#include <startdialog.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using ombrevast::lab::LabOptions;
using ombrevast::lab::StartDialog;

class StartDialogTest : public QObject {
    Q_OBJECT

private slots:
    void refusesUntilCorrected_data();
    void refusesUntilCorrected();
    void longProblemsWrapInPlace_data();
    void longProblemsWrapInPlace();
    void escapeCancels();
    void colourChoiceAndWarnings();

private:
    // Key events that carry each character as their text, as an input method
    // delivers characters beyond Latin-1.
    static void type(QWidget *widget, const QString &text) {
        for (QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
    static void retype(QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        type(edit, text);
    }
};

void StartDialogTest::refusesUntilCorrected_data() {
    QTest::addColumn<QString>("participant");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("problem");

    QTest::newRow("empty participant") << ""
                                       << "" << u"参加者ラベルを入力して下さい。"_qs;
    QTest::newRow("hyphen")
        << "P-7"
        << ""
        << u"参加者ラベルには半角の英字と数字だけが使えます（2文字目の「-」は使えません）。"_qs;
    QTest::newRow("full-width digit") << u"P７"_qs << "" << u"2文字目の「７」"_qs;
    QTest::newRow("space in session") << "P7"
                                      << "1 2" << u"セッションラベルには"_qs;
    QTest::newRow("240-character participant")
        << QString(240, u'a') << ""
        << QStringLiteral(u"参加者ラベルが長すぎます（240文字）。%1文字以内で入力して下さい。")
               .arg(ombrevast::record::maxLabelLength);
    QTest::newRow("session one too long")
        << "P7" << QString(ombrevast::record::maxLabelLength + 1, u'1')
        << QStringLiteral(u"セッションラベルが長すぎます（%1文字）")
               .arg(ombrevast::record::maxLabelLength + 1);
    QTest::newRow("the record cannot start") << "P7"
                                             << "" << u"記録を始められません: no room"_qs;
}

// Typed with real key events; Enter presses the start button.
void StartDialogTest::refusesUntilCorrected() {
    QFETCH(QString, participant);
    QFETCH(QString, session);
    QFETCH(QString, problem);

    QList<LabOptions> tried;
    bool refuse = problem.contains(u"記録を始められません");
    StartDialog dialog({"", "", "/records"}, [&](const LabOptions &options) {
        tried.append(options);
        return refuse ? QStringLiteral("no room") : QString();
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.participantEdit());

    type(dialog.participantEdit(), participant);
    retype(dialog.sessionEdit(), session);
    QTest::keyClick(dialog.sessionEdit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY2(dialog.problemLabel()->text().contains(problem),
             qPrintable(dialog.problemLabel()->text()));
    QVERIFY(dialog.problemLabel()->isVisible());
    QCOMPARE(tried.size(), refuse ? 1 : 0);

    // Corrected in place, the next Enter starts.
    refuse = false;
    retype(dialog.participantEdit(), "P7");
    retype(dialog.sessionEdit(), "2");
    QTest::keyClick(dialog.sessionEdit(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tried.back().participant, "P7");
    QCOMPARE(tried.back().session, "2");
    QCOMPARE(tried.back().folder, "/records");
}

void StartDialogTest::longProblemsWrapInPlace_data() {
    QTest::addColumn<QString>("participant");
    // Typed into the folder field; %T stands for a temporary folder.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("problem");
    QTest::newRow("240-character label")
        << QString(240, u'x') << "%T/records" << u"参加者ラベルが長すぎます"_qs;
    // The system's own message, with the whole path in it.
    QTest::newRow("folder name the system refuses")
        << "P7"
        << "%T/" + QString(300, u'f') << u"記録を始められません: cannot create"_qs;
}

// The dialog keeps the width its fields give it, and a message longer than
// a line, even one path without a space, wraps inside it and is shown whole,
// the fields left as they were (a longer message makes the dialog taller).
void StartDialogTest::longProblemsWrapInPlace() {
    QFETCH(QString, participant);
    QFETCH(QString, folder);
    QFETCH(QString, problem);
    QTemporaryDir temp;
    folder.replace(QStringLiteral("%T"), temp.path());

    // What the records folder would meet first: making the folder.
    StartDialog dialog({"", "", ""}, [](const LabOptions &options) {
        try {
            ombrevast::record::CreatedFolders made(options.folder.toStdString());
        } catch (const ombrevast::record::RecordError &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize before = dialog.size();
    auto fields = [&dialog] {
        return QList<QRect>{dialog.participantEdit()->geometry(), dialog.sessionEdit()->geometry(),
                            dialog.folderEdit()->geometry()};
    };
    const QList<QRect> fieldsBefore = fields();

    type(dialog.participantEdit(), participant);
    retype(dialog.folderEdit(), folder);
    QTest::keyClick(dialog.folderEdit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QLabel *label = dialog.problemLabel();
    const QString shown = label->text().remove(QChar(0x200b));
    QVERIFY2(shown.contains(problem), qPrintable(shown));
    if (!folder.endsWith(u"records"))
        QVERIFY2(shown.contains(folder), qPrintable(shown));
    QApplication::processEvents();

    QCOMPARE(dialog.width(), before.width());
    // The fields are where they were, not squeezed to make room.
    QCOMPARE(fields(), fieldsBefore);
    QVERIFY(label->geometry().right() < dialog.width());
    QVERIFY(label->geometry().bottom() < dialog.startButton()->mapTo(&dialog, QPoint(0, 0)).y());
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QStringLiteral("needs %1 pixels, has %2")
                            .arg(label->heightForWidth(label->width()))
                            .arg(label->height())));
    // A message of up to three lines takes the room kept for it.
    if (label->heightForWidth(label->width()) <= 3 * label->fontMetrics().lineSpacing())
        QCOMPARE(dialog.size(), before);
    else
        QVERIFY(label->height() > 3 * label->fontMetrics().lineSpacing());
}

void StartDialogTest::escapeCancels() {
    bool tried = false;
    StartDialog dialog({"P7", "", "/records"}, [&](const LabOptions &) {
        tried = true;
        return QString();
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(dialog.participantEdit(), Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!tried);
}

// The far-from-sRGB warning stands only while colours are not managed; a
// damaged profile's stays. The box is toggled with the space bar.
void StartDialogTest::colourChoiceAndWarnings() {
    QList<LabOptions> tried;
    StartDialog dialog({"P7", "", "/records"}, [&](const LabOptions &options) {
        tried.append(options);
        return QString();
    });
    dialog.setDisplayWarnings("a damaged one", "far from sRGB");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLabel *warning = dialog.displayWarningLabel();
    QVERIFY(warning->isVisible());
    QVERIFY2(warning->text().contains("a damaged one"), qPrintable(warning->text()));
    QVERIFY2(warning->text().contains("far from sRGB"), qPrintable(warning->text()));
    QVERIFY(!dialog.colourManagedBox()->isChecked());

    dialog.colourManagedBox()->setFocus();
    QTest::keyClick(dialog.colourManagedBox(), Qt::Key_Space);
    QVERIFY(dialog.colourManagedBox()->isChecked());
    QVERIFY(warning->text().contains("a damaged one"));
    QVERIFY2(!warning->text().contains("far from sRGB"), qPrintable(warning->text()));

    QTest::keyClick(dialog.colourManagedBox(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tried.size(), 1);
    QVERIFY(tried.back().colourManaged);

    // Without warnings there is nothing to see.
    StartDialog quiet({"P7", "", "/records"}, [](const LabOptions &) { return QString(); });
    quiet.setDisplayWarnings({}, {});
    quiet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&quiet));
    QVERIFY(!quiet.displayWarningLabel()->isVisible());
}

QTEST_MAIN(StartDialogTest)
#include "tst_startdialog.moc"
