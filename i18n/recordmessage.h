#pragma once

#include "record/message.h"

#include <QString>
#include <QTranslator>

#include <memory>

namespace ombrevast::i18n {

// The record's messages (record/message.h) in the reader's language: the
// wording translated with its arguments in place, and the system's reason as
// a sentence of that language with the system's own text after it ("the
// disk is full (No space left on device)"). English is the record's own.
//
// The record's messages have catalogues of their own, built into this
// library as :/i18n/ombrevast-record_<code>.qm in the lab edition's
// languages. A program installs the one of its language beside its own
// translation: nullptr for English or a code with no catalogue.
std::unique_ptr<QTranslator> recordTranslatorFor(const QString &code);

// In the application's installed translations (the record's catalogue among them):
QString messageText(const record::Message &message);
// In the language of `translator` (nullptr: English), a program's
// translation loaded as :/i18n/<name>_<code>.qm: the record's catalogue of
// that language.
QString messageText(const record::Message &message, const QTranslator *translator);
// Several, one line each, in the installed translation.
QString messageLines(const std::vector<record::Message> &messages);

// The system's reason alone, as messageText words it, for a notice that
// names the file itself; the whole message where it has no system reason.
QString reasonText(const record::Message &message, const QTranslator *translator);

// The sentence for one errno value, with the system's text after it: in the
// language of `translator`, or in the installed translations.
QString systemReasonText(int errnum, const QTranslator *translator);
QString systemReasonText(int errnum);

} // namespace ombrevast::i18n
