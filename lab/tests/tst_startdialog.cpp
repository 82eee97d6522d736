#include <startdialog.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using ombrevast::lab::LabOptions;
using ombrevast::lab::StartDialog;

class StartDialogTest : public QObject {
    Q_OBJECT

private slots:
    void refusesUntilCorrected_data();
    void refusesUntilCorrected();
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
