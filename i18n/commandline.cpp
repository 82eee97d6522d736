/*
 * Helpers over a list of option pointers: registering them in order with a parser, gathering all
 * their names, spelling one as "--" plus its first name, and checking language values.
 */
#include "i18n/commandline.h"

namespace ombrevast::i18n {

void addOptions(QCommandLineParser &parser, OptionList options) {
    for (const QCommandLineOption *option : options)
        parser.addOption(*option);
}

QStringList optionNames(OptionList options) {
    QStringList names;
    for (const QCommandLineOption *option : options)
        names += option->names();
    return names;
}

QString dashed(const QCommandLineOption &option) {
    return QStringLiteral("--") + option.names().front();
}

const QCommandLineOption *
firstUnknownLanguage(const QCommandLineParser &parser,
                     std::initializer_list<const QCommandLineOption *> options,
                     const QStringList &codes) {
    // Unset options are skipped; the first set one whose value is outside codes wins, in list
    // order.
    for (const QCommandLineOption *option : options)
        if (parser.isSet(*option) && !codes.contains(parser.value(*option)))
            return option;
    return nullptr;
}

} // namespace ombrevast::i18n
