#pragma once

// The shape both command lines share, the lab edition's (lab/commandline.cpp)
// and its fit command's (fit/cli/fitcommand.cpp): each program's options are
// members of its parser class, listed once in the help's order, and each
// step of the reading throws at the first fault; these take that list.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <span>

namespace ombrevast::i18n {

using OptionList = std::span<const QCommandLineOption *const>;

// Gives the parser every option, in the help's order.
void addOptions(QCommandLineParser &parser, OptionList options);

// Every name of every option, long and short, as the help lists them.
QStringList optionNames(OptionList options);

// "--name": the option as the messages name it, by its first name.
QString dashed(const QCommandLineOption &option);

// The first of `options` (languages: --language and the like) that is given
// a value which is not one of `codes`, or null.
const QCommandLineOption *
firstUnknownLanguage(const QCommandLineParser &parser,
                     std::initializer_list<const QCommandLineOption *> options,
                     const QStringList &codes);

} // namespace ombrevast::i18n
