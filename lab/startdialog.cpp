#include "startdialog.h"

#include "language.h"
#include "recordproblem.h"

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
    return {};
}

StartDialog::StartDialog(const LabOptions &initial, Starter starter, QWidget *parent)
    : QDialog(parent)
    , m_starter(std::move(starter)) {
    setWindowTitle(tr("Ombrevast lab edition: recording settings"));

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

    auto *hint =
        new QLabel(tr("Enter the labels in ASCII letters and digits only (e.g. 01, P7)."), this);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    m_problem->setVisible(false);

    auto *buttons = new QDialogButtonBox(this);
    m_start = buttons->addButton(tr("Start"), QDialogButtonBox::AcceptRole);
    m_start->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &StartDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StartDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    m_participant->setFocus(Qt::OtherFocusReason);
}

LabOptions StartDialog::options() const {
    return {m_participant->text(), m_session->text(), m_folder->text().trimmed(),
            m_participantLanguage->currentData().toString()};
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
    if (const QString problem = m_starter(chosen); !problem.isEmpty())
        return showProblem(tr("Cannot start the record: %1").arg(recordProblemText(problem)),
                           m_folder);
    QDialog::accept();
}

void StartDialog::showProblem(const QString &problem, QLineEdit *field) {
    m_problem->setText(problem);
    m_problem->setVisible(true);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void StartDialog::chooseFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Records folder"), m_folder->text());
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

} // namespace ombrevast::lab
