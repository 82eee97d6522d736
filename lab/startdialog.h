#pragma once

#include "lab/commandline.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrevast::lab {

// The small window before the experiment when no participant was given on
// the command line: participant, optional session, records folder. Whatever
// is wrong is said in the window itself, and the user corrects it there.
class StartDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartDialog)

public:
    // Tries to start the record with the options; returns an empty string,
    // or why it cannot, in the experimenter's language, to show in the dialog.
    using Starter = std::function<QString(const LabOptions &)>;

    StartDialog(const LabOptions &initial, Starter starter, QWidget *parent = nullptr);

    LabOptions options() const;

    QLineEdit *participantEdit() const { return m_participant; }
    QLineEdit *sessionEdit() const { return m_session; }
    QLineEdit *folderEdit() const { return m_folder; }
    QComboBox *participantLanguageBox() const { return m_participantLanguage; }
    QPushButton *startButton() const { return m_start; }
    QLabel *problemLabel() const { return m_problem; }
    QCheckBox *colourManagedBox() const { return m_colourManaged; }
    QLabel *displayWarningLabel() const { return m_displayWarning; }

    // What to say of the display: `always` (a damaged profile, say) and
    // `unlessManaged` (far from sRGB) while the colours are not managed.
    void setDisplayWarnings(const QString &always, const QString &unlessManaged);
    // What weakens the recorded times, one sentence each.
    void setTimingWarnings(const QStringList &warnings);
    // That the window does not fit the screen (empty: it does).
    void setScreenWarning(const QString &warning);
    // Before the record opens: what a launch with the options would have
    // other than the record's earlier launches (empty: nothing). A first
    // Start that meets a difference shows it and starts nothing; Start again
    // with the same options starts.
    using ConditionsCheck = std::function<QString(const LabOptions &)>;
    void setConditionsCheck(ConditionsCheck check);
    // The check box that manages colours, as a warning names it.
    QString colourManagedControl() const;

    void accept() override;

private:
    QFormLayout *makeForm(const LabOptions &initial);
    void makeProblemLabel();
    QDialogButtonBox *makeButtons();
    void showProblem(const QString &problem, QLineEdit *field);
    void chooseFolder();
    void showDisplayWarnings();

    Starter m_starter;
    QLineEdit *m_participant = nullptr;
    QLineEdit *m_session = nullptr;
    QLineEdit *m_folder = nullptr;
    QComboBox *m_participantLanguage = nullptr;
    QPushButton *m_start = nullptr;
    QLabel *m_problem = nullptr;
    QCheckBox *m_colourManaged = nullptr;
    QLabel *m_displayWarning = nullptr;
    QString m_warnAlways;
    QString m_warnUnlessManaged;
    QStringList m_timingWarnings;
    QString m_screenWarning;
    ConditionsCheck m_conditionsCheck;
    // The options whose differences were shown, for the Start that confirms them.
    std::optional<LabOptions> m_shownDifferences;
};

// What is wrong with a label, in the dialog's words; empty when it is fine.
// `field` names the field ("the participant label", or an option).
QString labelProblemText(const QString &field, const QString &label);

} // namespace ombrevast::lab
