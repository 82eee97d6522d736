#include "i18n/recordproblem.h"

#include <QCoreApplication>
#include <QTranslator>

#include <array>
#include <cerrno>
#include <cstring>

namespace ombrevast::i18n {

namespace {

constexpr const char *context = "ombrevast::i18n::RecordProblem";

struct Fault {
    int errnum;
    const char *text; // in the sentence's words, after the file
};

// The faults a records folder usually meets.
constexpr std::array<Fault, 6> faults{{
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "the name is too long")},
    {EACCES, QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "permission is denied")},
    {ENOSPC, QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "the disk is full")},
    {EROFS, QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "the disk is read-only")},
    {ENOENT, QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "a folder on the way is missing")},
    {EEXIST,
     QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "something of that name is there")},
}};

struct Action {
    const char *english; // as the record words it, before the path
    const char *sentence;
};

// What the record was doing, as it says it, and the sentence for it: %1 is
// the file or folder, %2 the fault.
constexpr std::array<Action, 10> actions{{
    {"cannot open the record file",
     QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "Cannot open the record file %1: %2.")},
    {"cannot read the record file",
     QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "Cannot read the record file %1: %2.")},
    {"cannot lock the record file",
     QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "Cannot lock the record file %1: %2.")},
    {"cannot flush the record file",
     QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "Cannot save the record file %1: %2.")},
    {"cannot flush the records folder",
     QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "Cannot save the records folder %1: %2.")},
    {"cannot create the records folder",
     QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem",
                       "Cannot create the records folder %1: %2.")},
    {"cannot flush the folder of",
     QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "Cannot save the folder of %1: %2.")},
    {"cannot write to",
     QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "Cannot write to %1: %2.")},
    {"cannot write", QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "Cannot write %1: %2.")},
    {"cannot flush", QT_TRANSLATE_NOOP("ombrevast::i18n::RecordProblem", "Cannot save %1: %2.")},
}};

// Where the sentences come from: a translator of its own, or the installed ones.
struct Source {
    const QTranslator *translator;
    bool installed;
};

QString tr(Source from, const char *source) {
    if (from.installed)
        return QCoreApplication::translate(context, source);
    const QString text = from.translator ? from.translator->translate(context, source) : QString();
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

QString systemText(int errnum) {
    // strerror_r's GNU form may return a static string instead of filling the buffer.
    char buffer[256] = {};
    return QString::fromLocal8Bit(::strerror_r(errnum, buffer, sizeof buffer));
}

// What the record's English says: what it was doing, on which file, and
// which of the common faults; nothing when it is none of them.
struct Parsed {
    const Action *action = nullptr;
    const Fault *fault = nullptr;
    QString path;
    QString system;
};

Parsed parse(const QString &problem) {
    for (const Fault &fault : faults) {
        const QString system = systemText(fault.errnum);
        const QString tail = QStringLiteral(": ") + system;
        if (!problem.endsWith(tail))
            continue;
        const QString head = problem.chopped(tail.size());
        for (const Action &action : actions) {
            const QString start = QLatin1String(action.english) + u' ';
            if (head.startsWith(start))
                return {&action, &fault, head.mid(start.size()), system};
        }
    }
    return {};
}

// Untranslated, the record's own English already names the file and the fault.
bool translates(Source translator) {
    return tr(translator, actions.front().sentence) != QLatin1String(actions.front().sentence);
}

QString describe(const QString &problem, Source translator) {
    const Parsed parsed = parse(problem);
    if (!translates(translator) || !parsed.action)
        return problem;
    return tr(translator, parsed.action->sentence)
               .arg(parsed.path, tr(translator, parsed.fault->text)) +
           QStringLiteral(" (") + parsed.system + u')';
}

} // namespace

QString recordProblemText(const QString &problem) {
    return describe(problem, {nullptr, true});
}

QString recordProblemText(const QString &problem, const QTranslator *translator) {
    return describe(problem, {translator, false});
}

QString recordFaultText(const QString &problem, const QTranslator *translator) {
    const Source source{translator, false};
    const Parsed parsed = parse(problem);
    if (!translates(source) || !parsed.fault)
        return {};
    return tr(source, parsed.fault->text) + QStringLiteral(" (") + parsed.system + u')';
}

} // namespace ombrevast::i18n
