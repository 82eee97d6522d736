#include "fit/cli/fitcommand.h"
#include "files/atomicwrite.h"

#include "fit/fitgroups.h"
#include "fit/fitinput.h"
#include "fit/fitreport.h"
#include "fit/fitter.h"
#include "fit/grouptable.h"
#include "fit/inputerror.h"
#include "fit/message.h"
#include "fit/plot/fitplot.h"
#include "fit/plot/reportpdf.h"
#include "i18n/commandline.h"
#include "i18n/languages.h"
#include "i18n/recordmessage.h"
#include "record/recorderror.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace ombrevast::fit {

namespace {

constexpr int kUsageError = 2;
constexpr int kOutputError = 1;

const char *const kCommand = "ombrevast-lab fit";

// Qt's own words in the help and the parser's errors, translated with the rest.
[[maybe_unused]] constexpr std::array<const char *, 8> parserTexts{
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Arguments:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help on commandline options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays version information."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

// The fit library's messages in the experimenter's language: the wording
// translated, its arguments (file names, numbers, column names) as they are.
QString translated(const Message &message) {
    const QString wording = QCoreApplication::translate("Message", message.wording.c_str());
    return QString::fromStdString(fillIn(wording.toStdString(), message.arguments));
}

std::string say(const Message &message) {
    return translated(message).toStdString();
}

// A fault of an input file: "file:line: fault" in the experimenter's language.
QString translated(const InputError &error) {
    const QString file = QString::fromStdString(error.file());
    const QString fault = translated(error.fault());
    return error.line() > 0
               ? QStringLiteral("%1:%2: %3").arg(file, QString::number(error.line()), fault)
               : QStringLiteral("%1: %2").arg(file, fault);
}

// A line of standard error, after the command's name.
void printWarning(const std::string &warning) {
    std::fprintf(stderr, "%s: %s\n", kCommand, warningLine(warning, say).c_str());
}

// Why the command stops without its full result: the message for standard
// error and the exit status.
struct Refusal {
    QString message;
    int status = kUsageError;
};

// What the command line asks for.
struct FitCommand {
    FitOptions options;
    RecordFilter filter;
    QStringList files; // files and folders; "-": standard input
    bool json = false;
    std::optional<QString> plotPath;
    GroupBy by = GroupBy::None;
    std::optional<QString> tablePath;
    std::optional<QString> reportPath;
    int threads = 0; // fits at once; 0: one per processor
};

// "1,3-5" and repeated options: the run numbers.
std::optional<std::set<int>> parseRuns(const QStringList &values) {
    std::set<int> runs;
    for (const QString &value : values) {
        for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList ends = part.trimmed().split(QLatin1Char('-'));
            bool firstOk = false;
            bool lastOk = false;
            const int first = ends.front().toInt(&firstOk);
            const int last = ends.size() == 2 ? ends.back().toInt(&lastOk) : first;
            if (ends.size() == 1)
                lastOk = firstOk;
            if (ends.size() > 2 || !firstOk || !lastOk || first < 1 || last < first)
                return std::nullopt;
            for (int r = first; r <= last; ++r)
                runs.insert(r);
        }
    }
    return runs;
}

std::set<std::string> parseList(const QStringList &values) {
    std::set<std::string> items;
    for (const QString &value : values) {
        for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            items.insert(part.trimmed().toStdString());
    }
    return items;
}

// The command's options, with the fit's own defaults, and what a parse of
// them asks for: the shape of the lab edition's (i18n/commandline.h).
class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(ombrevast::fit::FitCommand)

public:
    // `languages`: the codes --language accepts.
    explicit CommandLine(QStringList languages);

    // The command to run, or nothing when the help or the version was asked
    // for (and printed). Throws Refusal at the first fault.
    std::optional<FitCommand> parse(const QStringList &arguments);
    // Every name of every option, long and short, as the help lists them.
    QStringList optionNames() const;

private:
    FitOptions fitOptions() const;
    RecordFilter recordFilter() const;
    std::optional<QString> plotPath() const;
    std::optional<QString> outputPath(const QCommandLineOption &option,
                                      const QString &suffix) const;
    void printHelp() const;

    const FitOptions m_defaults;
    const QStringList m_languages;
    QCommandLineParser m_parser;
    // Qt's own help option would bring --help-all, for Qt's options, which
    // the command neither has nor answers; these two say what Qt's say.
    const QCommandLineOption m_help{
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("QCommandLineParser", "Displays help on commandline options.")};
    const QCommandLineOption m_version{
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("QCommandLineParser", "Displays version information.")};
    const QCommandLineOption m_sigmoid{
        QStringLiteral("sigmoid"),
        tr("The curve: norm (cumulative Gaussian, the default), logistic, or weibull "
           "(on log levels; every level must be above 0)."),
        QStringLiteral("name"), QString::fromStdString(sigmoidName(m_defaults.sigmoid))};
    const QCommandLineOption m_json{QStringLiteral("json"),
                                    tr("Print the result as one JSON object.")};
    const QCommandLineOption m_plot{QStringLiteral("plot"),
                                    tr("Draw the data and the fit to FILE.svg or FILE.png."),
                                    QStringLiteral("file")};
    const QCommandLineOption m_participant{
        QStringLiteral("participant"),
        tr("Use only this participant's runs (repeat or separate with commas)."),
        QStringLiteral("id")};
    const QCommandLineOption m_session{QStringLiteral("session"),
                                       tr("Use only runs of this session (n/a: none)."),
                                       QStringLiteral("id")};
    const QCommandLineOption m_launch{
        QStringLiteral("launch"),
        tr("Use only runs of the launch that started at this time (as written in "
           "the record's launch column)."),
        QStringLiteral("time")};
    const QCommandLineOption m_run{
        QStringLiteral("run"),
        tr("Use only these run numbers, e.g. 2-10 or 1,3 (a record numbers its "
           "runs on across launches; one of version 1.0 anew in each launch)."),
        QStringLiteral("numbers")};
    const QCommandLineOption m_by{
        QStringLiteral("by"),
        tr("Fit each participant (participant) or each participant's session "
           "(participant,session) on its own, several at once, and print a table "
           "of them."),
        QStringLiteral("groups")};
    const QCommandLineOption m_table{QStringLiteral("table"),
                                     tr("Write the table of fits to FILE as tab-separated text."),
                                     QStringLiteral("file")};
    const QCommandLineOption m_report{
        QStringLiteral("report"),
        tr("Write a report to FILE.pdf: every threshold on one page, then a page "
           "per fit with its plot."),
        QStringLiteral("file")};
    const QCommandLineOption m_language{
        QStringLiteral("language"),
        tr("The language of these messages (%1; default: the system's locale, else English).")
            .arg(m_languages.join(QStringLiteral(", "))),
        QStringLiteral("code")};
    const QCommandLineOption m_threads{QStringLiteral("threads"),
                                       tr("Fits run at once (default: one per processor)."),
                                       QStringLiteral("count"), QStringLiteral("0")};
    const QCommandLineOption m_simulations{
        QStringLiteral("simulations"),
        tr("Simulated data sets for the deviance's p value (default %1; 0: none).")
            .arg(m_defaults.simulations),
        QStringLiteral("count"), QString::number(m_defaults.simulations)};
    const QCommandLineOption m_noOverdispersion{
        QStringLiteral("no-overdispersion"),
        tr("Fit the binomial model, eta fixed at 0 (answers that vary by chance alone).")};
    const QCommandLineOption m_seed{
        QStringLiteral("seed"),
        tr("Seed of those simulations (the same seed gives the same p value)."),
        QStringLiteral("number"), QString::number(m_defaults.seed)};
    // Every option in the help's order.
    const std::array<const QCommandLineOption *, 17> m_options{
        &m_help,        &m_version, &m_sigmoid,          &m_json,    &m_plot,    &m_by,
        &m_table,       &m_report,  &m_participant,      &m_session, &m_launch,  &m_run,
        &m_simulations, &m_seed,    &m_noOverdispersion, &m_threads, &m_language};
};

CommandLine::CommandLine(QStringList languages)
    : m_languages(std::move(languages)) {
    m_parser.setApplicationDescription(
        tr("Fits a psychometric function to yes/no answers by the Bayesian method of Schuett,\n"
           "Harmeling, Macke and Wichmann (2016) and reports the threshold, the width, the\n"
           "lapse and guess rates and the overdispersion with 68, 90 and 95 % credible\n"
           "intervals, and the deviance with its p value.\n\n"
           "FILE is a lab record of the lab edition (.tsv), a folder of them (a dataset:\n"
           "every *_beh.tsv in it and its subfolders) or a summary table with the columns\n"
           "level, yes and n (tab-, semicolon- or comma-separated); - reads standard input.\n"
           "All files are pooled by level, or split into fits with --by."));
    i18n::addOptions(m_parser, m_options);
    m_parser.addPositionalArgument(QStringLiteral("FILE"),
                                   tr("Lab records, dataset folders or summary tables."),
                                   QStringLiteral("FILE..."));
}

std::optional<FitCommand> CommandLine::parse(const QStringList &arguments) {
    if (!m_parser.parse(arguments))
        throw Refusal{tr("%1 (see --help)").arg(m_parser.errorText())};
    if (m_parser.isSet(m_help)) {
        printHelp();
        return std::nullopt;
    }
    if (m_parser.isSet(m_version)) {
        std::printf("%s %s\n", kCommand, OMBREVAST_VERSION);
        return std::nullopt;
    }
    if (i18n::firstUnknownLanguage(m_parser, {&m_language}, m_languages))
        throw Refusal{tr("--language: '%1' is not a language of this program; give one of %2")
                          .arg(m_parser.value(m_language), m_languages.join(QStringLiteral(", ")))};
    FitCommand command;
    command.options = fitOptions();
    command.filter = recordFilter();
    command.plotPath = plotPath();
    command.files = m_parser.positionalArguments();
    if (command.files.isEmpty())
        throw Refusal{tr("no input file (see --help)")};
    command.json = m_parser.isSet(m_json);
    if (m_parser.isSet(m_by)) {
        const auto by = groupByFromName(m_parser.value(m_by).toStdString());
        if (!by)
            throw Refusal{tr("--by: '%1' is not participant or participant,session")
                              .arg(m_parser.value(m_by))};
        command.by = *by;
    }
    if (command.by != GroupBy::None && command.plotPath)
        throw Refusal{tr("--plot draws one fit; with --by, --report draws one per group")};
    command.tablePath = outputPath(m_table, {});
    command.reportPath = outputPath(m_report, QStringLiteral(".pdf"));
    bool ok = false;
    command.threads = m_parser.value(m_threads).toInt(&ok);
    if (!ok || command.threads < 0)
        throw Refusal{tr("--threads: '%1' is not a whole number of 0 or more")
                          .arg(m_parser.value(m_threads))};
    return command;
}

QStringList CommandLine::optionNames() const {
    return i18n::optionNames(m_options);
}

FitOptions CommandLine::fitOptions() const {
    FitOptions options = m_defaults;
    const auto sigmoid = sigmoidFromName(m_parser.value(m_sigmoid).toStdString());
    if (!sigmoid)
        throw Refusal{
            tr("--sigmoid: '%1' is not norm, logistic or weibull").arg(m_parser.value(m_sigmoid))};
    options.sigmoid = *sigmoid;
    bool ok = false;
    options.simulations = m_parser.value(m_simulations).toInt(&ok);
    if (!ok || options.simulations < 0)
        throw Refusal{tr("--simulations: '%1' is not a whole number of 0 or more")
                          .arg(m_parser.value(m_simulations))};
    options.overdispersion = !m_parser.isSet(m_noOverdispersion);
    options.seed = m_parser.value(m_seed).toULongLong(&ok);
    if (!ok)
        throw Refusal{tr("--seed: '%1' is not a whole number").arg(m_parser.value(m_seed))};
    return options;
}

RecordFilter CommandLine::recordFilter() const {
    RecordFilter filter;
    filter.participants = parseList(m_parser.values(m_participant));
    filter.sessions = parseList(m_parser.values(m_session));
    filter.launches = parseList(m_parser.values(m_launch));
    const auto runs = parseRuns(m_parser.values(m_run));
    if (!runs)
        throw Refusal{tr("--run: '%1' is not a list of run numbers such as 1,3-5")
                          .arg(m_parser.values(m_run).join(QLatin1Char(',')))};
    filter.runs = *runs;
    return filter;
}

std::optional<QString> CommandLine::plotPath() const {
    if (!m_parser.isSet(m_plot))
        return std::nullopt;
    const QString path = m_parser.value(m_plot);
    if (!path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) &&
        !path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        throw Refusal{tr("--plot: '%1' must end in .svg or .png").arg(path)};
    return path;
}

std::optional<QString> CommandLine::outputPath(const QCommandLineOption &option,
                                               const QString &suffix) const {
    if (!m_parser.isSet(option))
        return std::nullopt;
    const QString path = m_parser.value(option);
    const QString name = i18n::dashed(option);
    if (path.isEmpty() || QFileInfo(path).isDir())
        throw Refusal{tr("%1: '%2' is not a file name").arg(name, path)};
    if (!suffix.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive))
        throw Refusal{tr("%1: '%2' must end in %3").arg(name, path, suffix)};
    return path;
}

void CommandLine::printHelp() const {
    // The parser names the executable alone; the command is two words.
    QString help = m_parser.helpText();
    help.replace(0, help.indexOf(QLatin1Char('\n')),
                 tr("Usage: %1 [options] FILE...").arg(QLatin1String(kCommand)));
    std::fputs(help.toLocal8Bit().constData(), stdout);
}

// An application object for the plot's fonts and painting, unless the
// caller has one already. `argc` is kept by the application, so it is the
// caller's own.
std::unique_ptr<QGuiApplication> makeApplication(int &argc, char **argv) {
    if (QCoreApplication::instance())
        return nullptr;
    // The plot is drawn into files only: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns while starting when XDG_RUNTIME_DIR is unset (under sudo, in
    // CI), about a folder the fit never uses; other messages pass.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))
                return;
            std::fprintf(stderr, "%s\n",
                         qFormatLogMessage(type, context, message).toLocal8Bit().constData());
        });
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    QCoreApplication::setApplicationName(QStringLiteral("ombrevast-lab"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OMBREVAST_VERSION));
    return app;
}

// The parser sees "ombrevast-lab fit" as the program and the rest as its own.
QStringList commandArguments(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() >= 2)
        arguments.removeAt(1);
    return arguments;
}

// The records in a folder and its subfolders, in the order of their paths:
// the lab edition's *_beh.tsv files, whether laid out as a dataset or flat.
// Hidden files and folders (a half-written temporary file) are passed over,
// as is everything else: fragments moved aside, participants.tsv, sidecars.
QStringList recordsIn(const QString &folder) {
    QStringList records;
    QDirIterator it(folder, {QStringLiteral("*_beh.tsv")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        records << it.next();
    std::sort(records.begin(), records.end());
    if (records.isEmpty())
        throw Refusal{
            CommandLine::tr("%1: the folder holds no records (*_beh.tsv files)").arg(folder)};
    return records;
}

// The files as the messages name them, standard input by that name.
QString fileNames(QStringList files) {
    files.replaceInStrings(QRegularExpression(QStringLiteral("^-$")),
                           CommandLine::tr("standard input"));
    return files.join(QStringLiteral(", "));
}

// Every file's answers, in the order given, a folder's records in the order
// of their paths. Throws Refusal naming the file (and the line) of the first
// fault.
FitInput readInputs(const QStringList &arguments, const RecordFilter &filter) {
    QStringList files;
    for (const QString &argument : arguments) {
        if (argument != QLatin1String("-") && QFileInfo(argument).isDir())
            files << recordsIn(argument);
        else
            files << argument;
    }
    FitInput input;
    try {
        for (const QString &file : files) {
            const std::string name = file.toStdString();
            if (file == QLatin1String("-")) {
                readFitInput(std::cin, CommandLine::tr("standard input").toStdString(), filter,
                             input);
                continue;
            }
            std::ifstream in(file.toLocal8Bit().constData(), std::ios::binary);
            if (!in) {
                // The system's reason as the record's catalogue says it in this language.
                const int error = errno;
                throw InputError(
                    name, 0,
                    Message::of("cannot be opened: %1",
                                {i18n::systemReasonText(error).toUtf8().toStdString()}));
            }
            readFitInput(in, name, filter, input);
        }
    } catch (const InputError &error) {
        throw Refusal{translated(error)};
    } catch (const std::exception &error) {
        throw Refusal{
            CommandLine::tr("%1: cannot be read: %2")
                .arg(files.join(QStringLiteral(", ")), QString::fromLocal8Bit(error.what()))};
    }
    return input;
}

QString noAnswers(const RecordFilter &filter) {
    return filter.empty() ? CommandLine::tr("the files hold no answers to fit")
                          : CommandLine::tr("no answers are left after --participant, --session, "
                                            "--launch and --run");
}

// The fit to the answers pooled by level. Throws Refusal when there are none
// or they cannot be fitted.
FitResult fitPooled(const FitInput &input, const FitCommand &command) {
    const std::vector<LevelCount> pooled = poolByLevel(input.counts);
    if (pooled.empty())
        throw Refusal{noAnswers(command.filter)};
    try {
        return fitPsychometric(pooled, command.options);
    } catch (const FitError &error) {
        throw Refusal{
            QStringLiteral("%1: %2").arg(fileNames(command.files), translated(error.message()))};
    } catch (const std::exception &error) {
        throw Refusal{CommandLine::tr("%1: the fit failed: %2")
                          .arg(fileNames(command.files), QString::fromLocal8Bit(error.what()))};
    }
}

// The table or the JSON on standard output. The table carries its warnings;
// with the JSON they also go to standard error, for the person running it.
void printReport(const FitResult &result, const FitInput &input, bool json) {
    const FitGroup all = groupInput(input, GroupBy::None).front();
    ReportSource source;
    source.runs = all.runs;
    source.participants = all.participants;
    source.summaryFiles = all.summaryFiles;
    source.cutShort = all.cutShort;
    source.inputWarnings = input.warnings;
    const std::string report = json ? formatJson(result, source) : formatTable(result, source, say);
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    if (json) {
        for (const Message &warning : input.warnings)
            printWarning(say(warning));
        for (const Message &warning : result.warnings)
            printWarning(say(warning));
    }
}

// `content` to `path` as a whole or not at all. Throws Refusal.
void writeOutput(const QString &path, std::string_view content) {
    const QFileInfo info(path);
    try {
        files::writeFileAtomically(QFile::encodeName(info.absoluteFilePath()).toStdString(),
                                   content);
    } catch (const files::WriteError &error) {
        throw Refusal{i18n::messageText(record::faultMessage(error.fault())), kOutputError};
    }
}

// Progress of the fits on standard error, once they have taken a second:
// on a terminal one line rewritten in place, elsewhere a line each time a
// fit is done.
class ProgressLine {
public:
    ProgressLine()
        : m_terminal(::isatty(STDERR_FILENO) == 1) {}
    ~ProgressLine() {
        if (m_shown && m_terminal)
            std::fputc('\n', stderr);
    }

    void operator()(int done, int total, double seconds) {
        if (seconds < 1 || (done == m_done && !m_terminal))
            return;
        m_done = done;
        m_shown = true;
        const QString line = CommandLine::tr("fits done: %1 of %2 (%3 s)")
                                 .arg(done)
                                 .arg(total)
                                 .arg(QString::number(seconds, 'f', 0));
        std::fprintf(stderr, "%s%s: %s%s", m_terminal ? "\r" : "", kCommand,
                     line.toLocal8Bit().constData(), m_terminal ? "" : "\n");
        std::fflush(stderr);
    }

private:
    bool m_terminal;
    bool m_shown = false;
    int m_done = -1;
};

// Each group's fit, several at once. Throws Refusal when there is nothing
// to fit or no group could be fitted.
std::vector<GroupFit> fitByGroup(const FitInput &input, const FitCommand &command) {
    std::vector<FitGroup> groups;
    try {
        groups = groupInput(input, command.by);
    } catch (const FitError &error) {
        throw Refusal{translated(error.message())};
    }
    if (groups.empty())
        throw Refusal{noAnswers(command.filter)};
    std::vector<GroupFit> fits;
    {
        ProgressLine progress;
        fits = fitGroups(groups, command.options, command.threads, std::ref(progress));
    }
    if (std::none_of(fits.begin(), fits.end(), [](const GroupFit &f) { return f.result; })) {
        QString reasons;
        for (const GroupFit &fit : fits)
            reasons += QStringLiteral("\n  %1: %2")
                           .arg(QString::fromStdString(fit.group.label()), translated(fit.failure));
        throw Refusal{CommandLine::tr("no group could be fitted:") + reasons};
    }
    return fits;
}

void writeTableAndReport(const GroupTable &table, const FitCommand &command) {
    if (command.tablePath)
        writeOutput(*command.tablePath, formatGroupsTsv(table));
    if (command.reportPath) {
        const QByteArray pdf = reportPdf(table);
        writeOutput(*command.reportPath, std::string_view(pdf.constData(), pdf.size()));
    }
}

void runPooled(const FitCommand &command, const FitInput &input) {
    const FitResult result = fitPooled(input, command);
    printReport(result, input, command.json);
    if (command.plotPath) {
        QString error;
        if (!writeFitPlot(result, *command.plotPath, &error))
            throw Refusal{error, kOutputError};
    }
    if (command.tablePath || command.reportPath) {
        GroupTable table;
        table.by = GroupBy::None;
        table.sigmoid = command.options.sigmoid;
        table.inputWarnings = input.warnings;
        GroupFit fit;
        fit.group = groupInput(input, GroupBy::None).front();
        fit.result = result;
        table.fits.push_back(std::move(fit));
        writeTableAndReport(table, command);
    }
}

void runGrouped(const FitCommand &command, const FitInput &input) {
    GroupTable table;
    table.by = command.by;
    table.sigmoid = command.options.sigmoid;
    table.inputWarnings = input.warnings;
    table.fits = fitByGroup(input, command);
    const std::string report =
        command.json ? formatGroupsJson(table) : formatGroupsText(table, say);
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    if (command.json) {
        for (const Message &warning : input.warnings)
            printWarning(say(warning));
        for (const GroupFit &fit : table.fits) {
            for (const std::string &warning : groupWarnings(fit, say))
                printWarning(fit.group.label() + ": " + warning);
        }
    }
    writeTableAndReport(table, command);
}

void runFit(const FitCommand &command) {
    const FitInput input = readInputs(command.files, command.filter);
    if (command.by == GroupBy::None)
        runPooled(command, input);
    else
        runGrouped(command, input);
}

} // namespace

QStringList commandOptionNames() {
    return CommandLine(i18n::Translations(QStringLiteral("ombrevast-fit")).languageCodes())
        .optionNames();
}

int runFitMain(int argc, char **argv) {
    const std::unique_ptr<QGuiApplication> app = makeApplication(argc, argv);
    const QStringList arguments = commandArguments(argc, argv);
    // The messages are in the experimenter's language, chosen as the lab
    // edition's are, from the translations of the fit command.
    const i18n::Translations translations(QStringLiteral("ombrevast-fit"));
    const QString language = translations.chosenLanguage(i18n::requestedLanguage(arguments.mid(1)));
    // The command's own translation and the record's messages' beside it.
    const std::unique_ptr<QTranslator> translators[] = {translations.translatorFor(language),
                                                        i18n::recordTranslatorFor(language)};
    for (const std::unique_ptr<QTranslator> &translator : translators)
        if (translator)
            QCoreApplication::installTranslator(translator.get());
    try {
        CommandLine commandLine(translations.languageCodes());
        if (const std::optional<FitCommand> command = commandLine.parse(arguments))
            runFit(*command);
        return 0;
    } catch (const Refusal &refusal) {
        std::fprintf(stderr, "%s: %s\n", kCommand, refusal.message.toLocal8Bit().constData());
        return refusal.status;
    } catch (const std::exception &error) {
        // Whatever else went wrong (no memory left, say) ends the command
        // with its reason, never an abort.
        const QString message =
            CommandLine::tr("stopped: %1").arg(QString::fromLocal8Bit(error.what()));
        std::fprintf(stderr, "%s: %s\n", kCommand, message.toLocal8Bit().constData());
        return kUsageError;
    }
}

} // namespace ombrevast::fit
