#include "lab/startdialog.h"

#include "lab/language.h"

#include "record/labels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ombrevast::lab {

namespace {

// Each language by its own name, so that anyone finds theirs.
QString nativeName(const QString &code) {
    if (code == QLatin1String(englishCode))
        return QStringLiteral("English");
    const QString name = QLocale(code).nativeLanguageName();
    return name.isEmpty() ? code : name;
}

bool isLabelCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A label wraps only at spaces, so a path without any (a folder the system
// refused, with its name) would widen the dialog to its whole length. In a
// run of ASCII without a space longer than a line's part, a zero-width space
// after each separator and every so many characters lets it wrap there;
// shorter runs, and Japanese, which wraps between any two characters, are
// left as they are.
QString breakable(const QString &text) {
    constexpr qsizetype longestRun = 24;
    auto joins = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x80; };
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && joins(text[end]))
            ++end;
        if (end == i) {
            out += text[i++];
            continue;
        }
        const QStringView run = QStringView(text).sliced(i, end - i);
        if (run.size() <= longestRun) {
            out += run;
        } else {
            qsizetype sinceBreak = 0;
            for (QChar c : run) {
                out += c;
                if (++sinceBreak >= longestRun || c == u'/' || c == u'_' || c == u'-') {
                    out += QChar(0x200b);
                    sinceBreak = 0;
                }
            }
        }
        i = end;
    }
    return out;
}

// A red message that wraps, as plain text.
QLabel *warningLabel(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    return label;
}

} // namespace

QString labelProblemText(const QString &field, const QString &label) {
    if (label.isEmpty())
        return StartDialog::tr("Enter %1.").arg(field);
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (isLabelCharacter(label[i]))
            continue;
        const QString shown = label[i] == u' ' ? StartDialog::tr("the space")
                                               : StartDialog::tr("\"%1\"").arg(label[i]);
        return StartDialog::tr(
                   "Only ASCII letters and digits may be used in %1 (character %2, %3, cannot be).")
            .arg(field)
            .arg(i + 1)
            .arg(shown);
    }
    if (label.size() > qsizetype(record::maxLabelLength))
        return StartDialog::tr("Too long: %1 has %2 characters; enter at most %3.")
            .arg(field)
            .arg(label.size())
            .arg(record::maxLabelLength);
    return {};
}

// The controls are made in the order the Tab key visits them.
StartDialog::StartDialog(const LabOptions &initial, Starter starter, QWidget *parent)
    : QDialog(parent)
    , m_starter(std::move(starter)) {
    setWindowTitle(tr("Ombrevast lab edition: recording settings"));
    QFormLayout *form = makeForm(initial);
    auto *hint =
        new QLabel(tr("Enter the labels in ASCII letters and digits only (e.g. 01, P7)."), this);
    makeProblemLabel();
    m_displayWarning = warningLabel(QStringLiteral("displayWarning"), this);
    m_displayWarning->setVisible(false);
    QDialogButtonBox *buttons = makeButtons();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(m_displayWarning);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    m_participant->setFocus(Qt::OtherFocusReason);
}

// The fields, each as the experimenter last gave it.
QFormLayout *StartDialog::makeForm(const LabOptions &initial) {
    m_participant = new QLineEdit(initial.participant, this);
    m_participant->setObjectName(QStringLiteral("participant"));
    m_session = new QLineEdit(initial.session, this);
    m_session->setObjectName(QStringLiteral("session"));
    m_folder = new QLineEdit(initial.folder, this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setMinimumWidth(360);
    auto *browse = new QPushButton(tr("Browse..."), this);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &StartDialog::chooseFolder);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(browse);

    m_colourManaged = new QCheckBox(tr("Transform the stimuli to the display's profile"), this);
    m_colourManaged->setObjectName(QStringLiteral("colourManaged"));
    m_colourManaged->setChecked(initial.colourManaged);
    connect(m_colourManaged, &QCheckBox::toggled, this, &StartDialog::showDisplayWarnings);
    m_participantLanguage = new QComboBox(this);
    m_participantLanguage->setObjectName(QStringLiteral("participantLanguage"));
    for (const QString &code : languageCodes())
        m_participantLanguage->addItem(nativeName(code), code);
    m_participantLanguage->setCurrentIndex(
        std::max(0, m_participantLanguage->findData(initial.participantLanguage)));

    auto *form = new QFormLayout;
    form->addRow(tr("Participant label (required)"), m_participant);
    form->addRow(tr("Session label (optional)"), m_session);
    form->addRow(tr("Records folder"), folderRow);
    form->addRow(tr("Participant's language"), m_participantLanguage);
    form->addRow(tr("Colour management"), m_colourManaged);
    return form;
}

// The dialog's width comes from its fields; a message wraps within it
// instead of widening it, and its room is kept while there is none, so
// that the fields do not move when one appears.
void StartDialog::makeProblemLabel() {
    m_problem = warningLabel(QStringLiteral("problem"), this);
    m_problem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_problem->setMinimumHeight(3 * m_problem->fontMetrics().lineSpacing());
    m_problem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy keepRoom = m_problem->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_problem->setSizePolicy(keepRoom);
    m_problem->setVisible(false);
}

QDialogButtonBox *StartDialog::makeButtons() {
    auto *buttons = new QDialogButtonBox(this);
    m_start = buttons->addButton(tr("Start"), QDialogButtonBox::AcceptRole);
    m_start->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &StartDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StartDialog::reject);
    return buttons;
}

LabOptions StartDialog::options() const {
    LabOptions chosen;
    chosen.participant = m_participant->text();
    chosen.session = m_session->text();
    chosen.folder = m_folder->text().trimmed();
    chosen.colourManaged = m_colourManaged->isChecked();
    chosen.participantLanguage = m_participantLanguage->currentData().toString();
    return chosen;
}

void StartDialog::accept() {
    const LabOptions chosen = options();
    if (QString problem = labelProblemText(tr("the participant label"), chosen.participant);
        !problem.isEmpty())
        return showProblem(problem, m_participant);
    if (!chosen.session.isEmpty())
        if (QString problem = labelProblemText(tr("the session label"), chosen.session);
            !problem.isEmpty())
            return showProblem(problem, m_session);
    if (chosen.folder.isEmpty())
        return showProblem(tr("Enter the records folder."), m_folder);
    if (m_conditionsCheck && m_shownDifferences != chosen)
        if (const QString changed = m_conditionsCheck(chosen); !changed.isEmpty()) {
            m_shownDifferences = chosen;
            return showProblem(
                tr("%1. Press Start again to record under these conditions.").arg(changed),
                m_participant);
        }
    if (const QString problem = m_starter(chosen); !problem.isEmpty())
        return showProblem(tr("Cannot start the record: %1").arg(problem), m_folder);
    QDialog::accept();
}

void StartDialog::showProblem(const QString &problem, QLineEdit *field) {
    m_problem->setText(breakable(problem));
    m_problem->setVisible(true);
    // A window takes its minimum height from its layout but not the height
    // a wrapped text needs at its width: a message of more lines than the
    // room kept makes it taller, never wider.
    if (const int needed = layout()->totalHeightForWidth(width()); needed > height())
        resize(width(), needed);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void StartDialog::chooseFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Records folder"), m_folder->text());
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

void StartDialog::setDisplayWarnings(const QString &always, const QString &unlessManaged) {
    m_warnAlways = always;
    m_warnUnlessManaged = unlessManaged;
    showDisplayWarnings();
}

void StartDialog::setTimingWarnings(const QStringList &warnings) {
    m_timingWarnings = warnings;
    showDisplayWarnings();
}

void StartDialog::setScreenWarning(const QString &warning) {
    m_screenWarning = warning;
    showDisplayWarnings();
}

void StartDialog::setConditionsCheck(ConditionsCheck check) {
    m_conditionsCheck = std::move(check);
}

QString StartDialog::colourManagedControl() const {
    return tr("\"%1\" (%2)").arg(m_colourManaged->text(), tr("Colour management"));
}

void StartDialog::showDisplayWarnings() {
    QStringList warnings;
    if (!m_warnAlways.isEmpty())
        warnings.append(tr("Display colours: %1").arg(m_warnAlways));
    if (!m_warnUnlessManaged.isEmpty() && !m_colourManaged->isChecked())
        warnings.append(tr("Display colours: %1").arg(m_warnUnlessManaged));
    for (const QString &warning : m_timingWarnings)
        warnings.append(tr("Timing: %1").arg(warning));
    if (!m_screenWarning.isEmpty())
        warnings.append(tr("Screen: %1").arg(m_screenWarning));
    m_displayWarning->setText(warnings.join(u'\n'));
    m_displayWarning->setVisible(!warnings.isEmpty());
}

} // namespace ombrevast::lab
