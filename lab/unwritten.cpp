/*
 * Tells the experimenter, when a record closes, that some answers never reached the record file.
 * One message is built from the closing's count, problem and rescue path, written to standard
 * error and then shown in a modal box. The exit status it returns shows whether a rescue file
 * holds the answers.
 */
#include "lab/unwritten.h"

#include "lab/commandline.h"

#include "i18n/recordmessage.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>

namespace ombrevast::lab {

namespace {

// Must match the context string in each QT_TRANSLATE_NOOP below, so the extracted texts are found
// again at lookup.
constexpr const char *context = "ombrevast::lab::Unwritten";

QString tr(const char *text) {
    return QCoreApplication::translate(context, text);
}

} // namespace

int reportUnwritten(const record::RecordClosing &closing, const std::string &recordPath) {
    const QString count = QString::number(closing.unwritten.size());
    const QString record = QString::fromStdString(recordPath);
    const QString problem = i18n::messageText(closing.problem);
    // A non-empty rescue path alone chooses both the message and the exit status.
    const bool rescued = !closing.rescuePath.empty();
    const QString text =
        rescued ? tr(QT_TRANSLATE_NOOP("ombrevast::lab::Unwritten",
                                       "%1 answers could not be written to %2 (%3). They are "
                                       "kept in the rescue file %4; the next launch of the same "
                                       "participant and session in the same records folder adds "
                                       "them to the record."))
                      .arg(count, record, problem, QString::fromStdString(closing.rescuePath))
                : tr(QT_TRANSLATE_NOOP("ombrevast::lab::Unwritten",
                                       "%1 answers could not be written to %2 (%3), nor to a "
                                       "rescue file. They follow on standard error as rows of "
                                       "the record: copy them into it."))
                      .arg(count, record, problem);
    std::fputs(diagnosticLine(text).toLocal8Bit().constData(), stderr);
    // fputs adds no newline, so each row is written exactly as stored.
    if (!rescued)
        for (const std::string &row : closing.unwritten)
            std::fputs(row.c_str(), stderr);
    // Flushed before the box blocks, so the text is already on standard error while the
    // experimenter reads it.
    std::fflush(stderr);
    QMessageBox box(
        QMessageBox::Critical,
        tr(QT_TRANSLATE_NOOP("ombrevast::lab::Unwritten", "ombrevast-lab: answers not recorded")),
        text, QMessageBox::Ok);
    box.exec();
    return rescued ? kExitRescued : kExitUnrescued;
}

} // namespace ombrevast::lab
