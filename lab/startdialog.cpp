#include "startdialog.h"

#include <labels.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace ombrevast::lab {

namespace {

const QString participantField = QStringLiteral(u"参加者ラベル");
const QString sessionField = QStringLiteral(u"セッションラベル");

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

} // namespace

QString labelProblemText(const QString &field, const QString &label) {
    if (label.isEmpty())
        return QStringLiteral(u"%1を入力して下さい。").arg(field);
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (isLabelCharacter(label[i]))
            continue;
        const QString shown =
            label[i] == u' ' ? QStringLiteral(u"空白") : QStringLiteral(u"「%1」").arg(label[i]);
        return QStringLiteral(u"%1には半角の英字と数字だけが使えます（%2文字目の%3は使えません）。")
            .arg(field)
            .arg(i + 1)
            .arg(shown);
    }
    if (label.size() > qsizetype(record::maxLabelLength))
        return QStringLiteral(u"%1が長すぎます（%2文字）。%3文字以内で入力して下さい。")
            .arg(field)
            .arg(label.size())
            .arg(record::maxLabelLength);
    return {};
}

StartDialog::StartDialog(const LabOptions &initial, Starter starter, QWidget *parent)
    : QDialog(parent)
    , m_starter(std::move(starter)) {
    setWindowTitle(QStringLiteral(u"Ombrevast ラボ版\u3000記録の設定"));

    m_participant = new QLineEdit(initial.participant, this);
    m_participant->setObjectName(QStringLiteral("participant"));
    m_session = new QLineEdit(initial.session, this);
    m_session->setObjectName(QStringLiteral("session"));
    m_folder = new QLineEdit(initial.folder, this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setMinimumWidth(360);
    auto *browse = new QPushButton(QStringLiteral(u"参照..."), this);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &StartDialog::chooseFolder);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(browse);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral(u"参加者ラベル（必須）"), m_participant);
    form->addRow(QStringLiteral(u"セッションラベル（任意）"), m_session);
    form->addRow(QStringLiteral(u"記録フォルダ"), folderRow);
    m_colourManaged =
        new QCheckBox(QStringLiteral(u"刺激を表示装置のプロファイルに合わせて変換する"), this);
    m_colourManaged->setObjectName(QStringLiteral("colourManaged"));
    m_colourManaged->setChecked(initial.colourManaged);
    connect(m_colourManaged, &QCheckBox::toggled, this, &StartDialog::showDisplayWarnings);
    form->addRow(QStringLiteral(u"色の管理"), m_colourManaged);

    auto *hint = new QLabel(
        QStringLiteral(u"ラベルは半角の英字と数字だけで入力して下さい（例: 01, P7）。"), this);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    // The dialog's width comes from its fields; a message wraps within it
    // instead of widening it, and its room is kept while there is none, so
    // that the fields do not move when one appears.
    m_problem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_problem->setMinimumHeight(3 * m_problem->fontMetrics().lineSpacing());
    m_problem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy keepRoom = m_problem->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_problem->setSizePolicy(keepRoom);
    m_problem->setVisible(false);

    m_displayWarning = new QLabel(this);
    m_displayWarning->setObjectName(QStringLiteral("displayWarning"));
    m_displayWarning->setWordWrap(true);
    m_displayWarning->setTextFormat(Qt::PlainText);
    m_displayWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    m_displayWarning->setVisible(false);

    auto *buttons = new QDialogButtonBox(this);
    m_start = buttons->addButton(QStringLiteral(u"開始"), QDialogButtonBox::AcceptRole);
    m_start->setDefault(true);
    buttons->addButton(QStringLiteral(u"キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &StartDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StartDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(m_displayWarning);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    m_participant->setFocus(Qt::OtherFocusReason);
}

LabOptions StartDialog::options() const {
    LabOptions chosen;
    chosen.participant = m_participant->text();
    chosen.session = m_session->text();
    chosen.folder = m_folder->text().trimmed();
    chosen.colourManaged = m_colourManaged->isChecked();
    return chosen;
}

void StartDialog::accept() {
    const LabOptions chosen = options();
    if (QString problem = labelProblemText(participantField, chosen.participant);
        !problem.isEmpty())
        return showProblem(problem, m_participant);
    if (!chosen.session.isEmpty())
        if (QString problem = labelProblemText(sessionField, chosen.session); !problem.isEmpty())
            return showProblem(problem, m_session);
    if (chosen.folder.isEmpty())
        return showProblem(QStringLiteral(u"記録フォルダを入力して下さい。"), m_folder);
    if (const QString problem = m_starter(chosen); !problem.isEmpty())
        return showProblem(QStringLiteral(u"記録を始められません: %1").arg(problem), m_folder);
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
        QFileDialog::getExistingDirectory(this, QStringLiteral(u"記録フォルダ"), m_folder->text());
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

void StartDialog::setDisplayWarnings(const QString &always, const QString &unlessManaged) {
    m_warnAlways = always;
    m_warnUnlessManaged = unlessManaged;
    showDisplayWarnings();
}

void StartDialog::showDisplayWarnings() {
    QStringList warnings;
    if (!m_warnAlways.isEmpty())
        warnings.append(QStringLiteral(u"表示装置の色: %1").arg(m_warnAlways));
    if (!m_warnUnlessManaged.isEmpty() && !m_colourManaged->isChecked())
        warnings.append(QStringLiteral(u"表示装置の色: %1").arg(m_warnUnlessManaged));
    m_displayWarning->setText(warnings.join(u'\n'));
    m_displayWarning->setVisible(!warnings.isEmpty());
}

} // namespace ombrevast::lab
