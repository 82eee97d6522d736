#pragma once

#include <QString>

class QTranslator;

namespace ombrevast::i18n {

// Why a record cannot be started or written, in the reader's language. The
// record says it in English as "<what> <path>: <the system's reason>"; for
// the common system faults (a name too long, no permission, a full or
// read-only disk, a missing folder, a file already there) a translation
// gets a sentence of its own that names the file and the fault, with the
// system's text after it. Anything else is shown as the record says it.
// In the application's installed translation:
QString recordProblemText(const QString &problem);
// In the language of `translator` alone (nullptr: English, the record's words).
QString recordProblemText(const QString &problem, const QTranslator *translator);

// The fault alone, in the language of `translator`, with the system's text
// after it ("the disk is full (No space left on device)"), for a notice that
// names the file itself; empty where recordProblemText has no sentence.
QString recordFaultText(const QString &problem, const QTranslator *translator);

} // namespace ombrevast::i18n
