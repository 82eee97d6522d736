/*
 * Tests StartDialog, the settings dialog shown before a record starts. Each test builds a dialog
 * from initial LabOptions and a start callback, which returns an empty string to accept or a
 * message to refuse. The test then drives the dialog with real key events and checks the problem
 * label, the dialog's visibility and result, and the options the callback received. speak()
 * installs a language's two translators and cleanup() removes them after each test function, so no
 * language carries over. setConditionsCheck adds a second callback that is asked before the start
 * callback.
 */
#include "i18n/recordmessage.h"
#include "lab/language.h"
#include "lab/startdialog.h"
#include "record/folders.h"
#include "record/labels.h"
#include "record/recorderror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

using ombrevast::lab::LabOptions;
using ombrevast::lab::StartDialog;

// The translators are members so they outlive each dialog a test builds.
class StartDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Called by QtTest after every test function and data row; also called first by speak().
    void cleanup();
    void speaksTheLanguage_data();
    void speaksTheLanguage();
    void refusesUntilCorrected_data();
    void refusesUntilCorrected();
    void longProblemsWrapInPlace_data();
    void longProblemsWrapInPlace();
    void escapeCancels();
    void colourChoiceAndWarnings();
    void participantLanguageByKeys_data();
    void participantLanguageByKeys();
    void changedConditionsAreShownBeforeTheStart_data();
    void changedConditionsAreShownBeforeTheStart();

private:
    // The dialog's language, as the program installs it: its own
    // translation and the record's messages' beside it.
    void speak(const QString &code) {
        // Removes any earlier pair, so only one language's translators are installed at a time.
        cleanup();
        // Either translator may be null, and only the non-null ones are installed.
        m_translator = ombrevast::lab::translatorFor(code);
        m_recordTranslator = ombrevast::i18n::recordTranslatorFor(code);
        for (QTranslator *translator : {m_translator.get(), m_recordTranslator.get()})
            if (translator)
                QCoreApplication::installTranslator(translator);
    }
    // Owns the translator; cleanup() unregisters it before resetting it.
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_recordTranslator;

    // Key events that carry each character as their text, as an input method
    // delivers characters beyond Latin-1.
    static void type(QWidget *widget, const QString &text) {
        // Sends one UTF-16 unit per press and release.
        for (QChar c : text) {
            // Key_unknown with the character as text, so the field inserts the text itself; this
            // works for a full-width digit as well as for ASCII.
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
    // Selects all and deletes before typing, so the field ends up holding exactly text; an empty
    // text leaves the field empty.
    static void retype(QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        type(edit, text);
    }
};

void StartDialogTest::cleanup() {
    // Iterates over pointers to the members, so reset() clears the members themselves and not
    // copies.
    for (std::unique_ptr<QTranslator> *translator : {&m_translator, &m_recordTranslator}) {
        if (*translator)
            QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
}

// The dialog's title and the start button's caption in each language.
void StartDialogTest::speaksTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("start");
    QTest::newRow("English") << "en"
                             << "Ombrevast lab edition: recording settings"
                             << "Start";
    QTest::newRow("Japanese") << "ja" << u"Ombrevast ラボ版\u3000記録の設定"_qs << u"開始"_qs;
}

void StartDialogTest::speaksTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, start);
    speak(language);
    // Built after speak(), so its texts are translated when it is created. The options are
    // participant, session and folder, the order refusesUntilCorrected reads them back in.
    const StartDialog dialog({"", "", "/records"}, [](const LabOptions &) { return QString(); });
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.startButton()->text(), start);
}

// problem is a part of the text the problem label must contain.
void StartDialogTest::refusesUntilCorrected_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("participant");
    QTest::addColumn<QString>("session");
    // What the record says when it cannot start (ENAMETOOLONG: its message
    // of a name too long); empty when it starts.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("problem");

    QTest::newRow("empty participant") << "ja"
                                       << ""
                                       << ""
                                       << "" << u"参加者ラベルを入力して下さい。"_qs;
    QTest::newRow("hyphen")
        << "ja"
        << "P-7"
        << ""
        << ""
        << u"参加者ラベルには半角の英字と数字だけが使えます（2文字目の「-」は使えません）。"_qs;
    QTest::newRow("full-width digit") << "ja" << u"P７"_qs << ""
                                      << "" << u"2文字目の「７」"_qs;
    QTest::newRow("space in session") << "ja"
                                      << "P7"
                                      << "1 2"
                                      << "" << u"セッションラベルには"_qs;
    // The callback returns "no room" as it is, and the dialog puts its own wording of "cannot
    // start the record" before it.
    QTest::newRow("the record cannot start") << "ja"
                                             << "P7"
                                             << ""
                                             << "no room" << u"記録を始められません: no room"_qs;
    // The system's wording of ENAMETOOLONG, which the rows expect at the end of the record's own
    // message.
    const QString tooLong = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
    QTest::newRow("a system fault in Japanese")
        << "ja"
        << "P7"
        << ""
        << "ENAMETOOLONG"
        << u"記録を始められません: 記録ファイル /records/x.tsv を開けません: 名前が長すぎます ("_qs +
               tooLong + u')';
    QTest::newRow("empty participant, English") << "en"
                                                << ""
                                                << ""
                                                << ""
                                                << "Enter the participant label.";
    QTest::newRow("hyphen, English")
        << "en"
        << "P-7"
        << ""
        << ""
        << "Only ASCII letters and digits may be used in the participant label (character 2, "
           "\"-\", cannot be).";
    QTest::newRow("a system fault in English")
        << "en"
        << "P7"
        << ""
        << "ENAMETOOLONG"
        << "Cannot start the record: cannot open the record file /records/x.tsv: " + tooLong;
    QTest::newRow("240-character participant")
        << "ja" << QString(240, u'a') << ""
        << ""
        << QStringLiteral(u"参加者ラベルが長すぎます（240文字）。%1文字以内で入力して下さい。")
               .arg(ombrevast::record::maxLabelLength);
    // One character over maxLabelLength, the boundary case for the session label.
    QTest::newRow("session one too long")
        << "ja"
        << "P7" << QString(ombrevast::record::maxLabelLength + 1, u'1') << ""
        << QStringLiteral(u"セッションラベルが長すぎます（%1文字）")
               .arg(ombrevast::record::maxLabelLength + 1);
}

// Typed with real key events; Enter presses the start button.
void StartDialogTest::refusesUntilCorrected() {
    // Focus must start in the participant field. The row's labels are typed, and Return in the
    // session field presses Start. The dialog must stay open and show the problem. The callback
    // runs only when the labels pass the dialog's own checks. After both fields are corrected, the
    // same Return accepts with P7, 2 and /records.
    QFETCH(QString, language);
    QFETCH(QString, participant);
    QFETCH(QString, session);
    QFETCH(QString, refusal);
    QFETCH(QString, problem);
    speak(language);

    QList<LabOptions> tried;
    // Captured by reference, so setting it to false below makes the same callback accept.
    bool refuse = !refusal.isEmpty();
    StartDialog dialog({"", "", "/records"}, [&](const LabOptions &options) {
        tried.append(options);
        // The marker is turned into a real message here, through the current translators.
        if (refuse && refusal == u"ENAMETOOLONG")
            // As the program words the record's fault, in the dialog's language.
            return ombrevast::i18n::messageText(ombrevast::record::messageOf(
                ombrevast::record::Wording::OpenRecordFile, {"/records/x.tsv"}, ENAMETOOLONG));
        return refuse ? refusal : QString();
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
    // Label problems are refused by the dialog itself and never reach the callback; only a refusal
    // by the record calls it once.
    QCOMPARE(tried.size(), refuse ? 1 : 0);

    // Corrected in place, the next Enter starts.
    refuse = false;
    // Replaces whatever the row typed.
    retype(dialog.participantEdit(), "P7");
    retype(dialog.sessionEdit(), "2");
    QTest::keyClick(dialog.sessionEdit(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tried.back().participant, "P7");
    QCOMPARE(tried.back().session, "2");
    QCOMPARE(tried.back().folder, "/records");
}

// Folders are given with %T in them. A 300-character name is longer than common file systems allow
// for one name, so making that folder fails with the system's "name too long" error.
void StartDialogTest::longProblemsWrapInPlace_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("participant");
    // Typed into the folder field; %T stands for a temporary folder.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("problem");
    QTest::newRow("240-character label")
        << "ja" << QString(240, u'x') << "%T/records" << u"参加者ラベルが長すぎます"_qs;
    // The system's own message, with the whole path in it.
    QTest::newRow("folder name the system refuses")
        << "ja"
        << "P7"
        << "%T/" + QString(300, u'f') << u"を作れません: 名前が長すぎます ("_qs;
    QTest::newRow("240-character label, English")
        << "en" << QString(240, u'x') << "%T/records"
        << "Too long: the participant label has 240 characters";
    QTest::newRow("folder name the system refuses, English")
        << "en"
        << "P7"
        << "%T/" + QString(300, u'f') << "Cannot start the record: cannot create the folder";
}

// The dialog keeps the width its fields give it, and a message longer than
// a line, even one path without a space, wraps inside it and is shown whole,
// the fields left as they were (a longer message makes the dialog taller).
void StartDialogTest::longProblemsWrapInPlace() {
    // Starts with no folder. The callback makes the folders and returns the translated message of
    // any RecordError; the 240-character label is refused by the dialog before the callback runs.
    QFETCH(QString, language);
    QFETCH(QString, participant);
    QFETCH(QString, folder);
    QFETCH(QString, problem);
    QTemporaryDir temp;
    folder.replace(QStringLiteral("%T"), temp.path());
    speak(language);

    // What the records folder would meet first: making the folder.
    StartDialog dialog({"", "", ""}, [](const LabOptions &options) {
        try {
            ombrevast::record::CreatedFolders made(options.folder.toStdString());
        } catch (const ombrevast::record::RecordError &error) {
            return ombrevast::i18n::messageText(error.message());
        }
        return QString();
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog's size and the field rectangles before anything is typed, to compare with after
    // the message.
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
    // Strips U+200B so the comparison is against the visible characters only.
    const QString shown = label->text().remove(QChar(0x200b));
    QVERIFY2(shown.contains(problem), qPrintable(shown));
    // Only the folder rows put the path in the message.
    if (!folder.endsWith(u"records"))
        QVERIFY2(shown.contains(folder), qPrintable(shown));
    // Lets the layout settle before the geometry is read.
    QApplication::processEvents();

    QCOMPARE(dialog.width(), before.width());
    // The fields are where they were, not squeezed to make room.
    QCOMPARE(fields(), fieldsBefore);
    // The label lies within the dialog's width and above the start button, both in the dialog's
    // coordinates.
    QVERIFY(label->geometry().right() < dialog.width());
    QVERIFY(label->geometry().bottom() < dialog.startButton()->mapTo(&dialog, QPoint(0, 0)).y());
    // The height the label needs at its width fits in the height it has, so every wrapped line
    // shows.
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

// Escape rejects the dialog and never calls the start callback.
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
    // The first argument is the damaged-profile warning and the second the far-from-sRGB one.
    // Space checks the box and hides only the second. Return then accepts with colourManaged set.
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

// The participant's language is chosen with the keys in its box; the
// command line's choice is where it starts.
void StartDialogTest::participantLanguageByKeys_data() {
    // Up and Home both reach English from Japanese, and Down reaches Japanese from English, so
    // English comes first in the box.
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::newRow("untouched") << "ja" << QList<int>{} << "ja" << u"日本語"_qs;
    QTest::newRow("up to English") << "ja" << QList<int>{Qt::Key_Up} << "en"
                                   << "English";
    QTest::newRow("home") << "ja" << QList<int>{Qt::Key_Home} << "en"
                          << "English";
    QTest::newRow("from English, down") << "en" << QList<int>{Qt::Key_Down} << "ja" << u"日本語"_qs;
    QTest::newRow("from the command line") << "en" << QList<int>{} << "en"
                                           << "English";
}

void StartDialogTest::participantLanguageByKeys() {
    QFETCH(QString, initial);
    QFETCH(QList<int>, keys);
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    // participantLanguage is set after the three-field initialisation.
    LabOptions initialOptions{"P7", "", "/records"};
    initialOptions.participantLanguage = initial;
    QList<LabOptions> tried;
    StartDialog dialog(initialOptions, [&](const LabOptions &options) {
        tried.append(options);
        return QString();
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Tab by Tab from the participant field to the language box.
    QComboBox *box = dialog.participantLanguageBox();
    // At most eight presses of Tab. If the box is never reached, the QCOMPARE below fails instead
    // of the loop running forever.
    for (int tabs = 0; QApplication::focusWidget() != box && tabs < 8; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box);
    for (int key : keys)
        QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->currentText(), shown);
    // Return in the box accepts the dialog with the chosen language.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tried.size(), 1);
    QCOMPARE(tried.back().participantLanguage, chosen);
}

// What would differ from the record's earlier launches is shown before the
// record opens, in the dialog's language, with the name of the control that
// starts; a second Start with the same options starts, other options are
// checked again. A far-from-sRGB warning names the dialog's check box.
void StartDialogTest::changedConditionsAreShownBeforeTheStart_data() {
    // again is the request to press Start again, and control is the check box's name as
    // colourManagedControl gives it.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("control");
    QTest::newRow("English")
        << "en"
        << "Press Start again"
        << "\"Transform the stimuli to the display's profile\" (Colour management)";
    QTest::newRow("Japanese")
        << "ja" << u"もう一度「開始」を押してください"_qs
        << u"「刺激を表示装置のプロファイルに合わせて変換する」（色の管理）"_qs;
}

// The conditions check always reports a difference. The first Return shows it with the request to
// press Start again and starts nothing. A Return with changed options runs the check again. A
// Return with the same options skips the check and starts.
void StartDialogTest::changedConditionsAreShownBeforeTheStart() {
    QFETCH(QString, language);
    QFETCH(QString, again);
    QFETCH(QString, control);
    speak(language);
    QList<LabOptions> checked, started;
    StartDialog dialog({"P7", "", "/records"}, [&](const LabOptions &options) {
        started.append(options);
        return QString();
    });
    dialog.setConditionsCheck([&](const LabOptions &options) {
        checked.append(options);
        return QStringLiteral("differs in: Surround");
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.colourManagedControl(), control);

    QTest::keyClick(dialog.participantEdit(), Qt::Key_Return);
    QCOMPARE(checked.size(), 1);
    QVERIFY(started.isEmpty());
    QVERIFY(dialog.isVisible());
    const QString shown = dialog.problemLabel()->text().remove(QChar(0x200b));
    QVERIFY2(shown.contains(u"differs in: Surround"), qPrintable(shown));
    QVERIFY2(shown.contains(again), qPrintable(shown));

    // Other options: checked again before anything starts.
    retype(dialog.sessionEdit(), QStringLiteral("2"));
    QTest::keyClick(dialog.sessionEdit(), Qt::Key_Return);
    // The session changed, so the options are checked again and refused again.
    QCOMPARE(checked.size(), 2);
    QVERIFY(started.isEmpty());

    // The same again: started.
    QTest::keyClick(dialog.sessionEdit(), Qt::Key_Return);
    // Unchanged options are not checked again.
    QCOMPARE(checked.size(), 2);
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.back().session, QStringLiteral("2"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(StartDialogTest)
#include "tst_lab_startdialog.moc"
