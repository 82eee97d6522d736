#include "fitcommand.h"

#include <fitinput.h>
#include <fitplot.h>
#include <fitreport.h>
#include <fitter.h>
#include <inputerror.h>

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace ombrevast::fit {

namespace {

constexpr int kUsageError = 2;
constexpr int kOutputError = 1;

const char *const kCommand = "ombrevast-lab fit";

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
    QStringList files; // "-": standard input
    bool json = false;
    std::optional<QString> plotPath;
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
// them asks for.
class CommandLine {
public:
    CommandLine();

    // The command to run, or nothing when the help or the version was asked
    // for (and printed). Throws Refusal at the first fault.
    std::optional<FitCommand> parse(const QStringList &arguments);

private:
    FitOptions fitOptions() const;
    RecordFilter recordFilter() const;
    std::optional<QString> plotPath() const;
    void printHelp() const;

    const FitOptions m_defaults;
    QCommandLineParser m_parser;
    const QCommandLineOption m_help = m_parser.addHelpOption();
    const QCommandLineOption m_version = m_parser.addVersionOption();
    const QCommandLineOption m_sigmoid{
        QStringLiteral("sigmoid"),
        QStringLiteral("The curve: norm (cumulative Gaussian, the default), logistic, or weibull "
                       "(on log levels; every level must be above 0)."),
        QStringLiteral("name"), QString::fromStdString(sigmoidName(m_defaults.sigmoid))};
    const QCommandLineOption m_json{QStringLiteral("json"),
                                    QStringLiteral("Print the result as one JSON object.")};
    const QCommandLineOption m_plot{
        QStringLiteral("plot"),
        QStringLiteral("Draw the data and the fit to FILE.svg or FILE.png."),
        QStringLiteral("file")};
    const QCommandLineOption m_participant{
        QStringLiteral("participant"),
        QStringLiteral("Use only this participant's runs (repeat or separate with commas)."),
        QStringLiteral("id")};
    const QCommandLineOption m_session{QStringLiteral("session"),
                                       QStringLiteral("Use only runs of this session (n/a: none)."),
                                       QStringLiteral("id")};
    const QCommandLineOption m_launch{
        QStringLiteral("launch"),
        QStringLiteral("Use only runs of the launch that started at this time (as written in "
                       "the record's launch column)."),
        QStringLiteral("time")};
    const QCommandLineOption m_run{
        QStringLiteral("run"),
        QStringLiteral("Use only these run numbers within each launch, e.g. 2-10 or 1,3."),
        QStringLiteral("numbers")};
    const QCommandLineOption m_simulations{
        QStringLiteral("simulations"),
        QStringLiteral("Simulated data sets for the deviance's p value (default %1; 0: none).")
            .arg(m_defaults.simulations),
        QStringLiteral("count"), QString::number(m_defaults.simulations)};
    const QCommandLineOption m_seed{
        QStringLiteral("seed"),
        QStringLiteral("Seed of those simulations (the same seed gives the same p value)."),
        QStringLiteral("number"), QString::number(m_defaults.seed)};
};

CommandLine::CommandLine() {
    m_parser.setApplicationDescription(QStringLiteral(
        "Fits a psychometric function to yes/no answers by the Bayesian method of Schuett,\n"
        "Harmeling, Macke and Wichmann (2016) and reports the threshold, the width, the\n"
        "lapse and guess rates and the overdispersion with 68, 90 and 95 % credible\n"
        "intervals, and the deviance with its p value.\n\n"
        "FILE is a lab record of the lab edition (.tsv) or a summary table with the\n"
        "columns level, yes and n (tab- or comma-separated); - reads standard input.\n"
        "All files are pooled by level."));
    m_parser.addOptions({m_sigmoid, m_json, m_plot, m_participant, m_session, m_launch, m_run,
                         m_simulations, m_seed});
    m_parser.addPositionalArgument(QStringLiteral("FILE"),
                                   QStringLiteral("Lab records or summary tables."),
                                   QStringLiteral("FILE..."));
}

std::optional<FitCommand> CommandLine::parse(const QStringList &arguments) {
    if (!m_parser.parse(arguments))
        throw Refusal{m_parser.errorText() + QStringLiteral(" (see --help)")};
    if (m_parser.isSet(m_help)) {
        printHelp();
        return std::nullopt;
    }
    if (m_parser.isSet(m_version)) {
        std::printf("%s %s\n", kCommand, OMBREVAST_VERSION);
        return std::nullopt;
    }
    FitCommand command;
    command.options = fitOptions();
    command.filter = recordFilter();
    command.plotPath = plotPath();
    command.files = m_parser.positionalArguments();
    if (command.files.isEmpty())
        throw Refusal{QStringLiteral("no input file (see --help)")};
    command.json = m_parser.isSet(m_json);
    return command;
}

FitOptions CommandLine::fitOptions() const {
    FitOptions options = m_defaults;
    const auto sigmoid = sigmoidFromName(m_parser.value(m_sigmoid).toStdString());
    if (!sigmoid)
        throw Refusal{QStringLiteral("--sigmoid: '%1' is not norm, logistic or weibull")
                          .arg(m_parser.value(m_sigmoid))};
    options.sigmoid = *sigmoid;
    bool ok = false;
    options.simulations = m_parser.value(m_simulations).toInt(&ok);
    if (!ok || options.simulations < 0)
        throw Refusal{QStringLiteral("--simulations: '%1' is not a whole number of 0 or more")
                          .arg(m_parser.value(m_simulations))};
    options.seed = m_parser.value(m_seed).toULongLong(&ok);
    if (!ok)
        throw Refusal{
            QStringLiteral("--seed: '%1' is not a whole number").arg(m_parser.value(m_seed))};
    return options;
}

RecordFilter CommandLine::recordFilter() const {
    RecordFilter filter;
    filter.participants = parseList(m_parser.values(m_participant));
    filter.sessions = parseList(m_parser.values(m_session));
    filter.launches = parseList(m_parser.values(m_launch));
    const auto runs = parseRuns(m_parser.values(m_run));
    if (!runs)
        throw Refusal{QStringLiteral("--run: '%1' is not a list of run numbers such as 1,3-5")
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
        throw Refusal{QStringLiteral("--plot: '%1' must end in .svg or .png").arg(path)};
    return path;
}

void CommandLine::printHelp() const {
    // The parser names the executable alone; the command is two words.
    QString help = m_parser.helpText();
    help.replace(0, help.indexOf(QLatin1Char('\n')),
                 QStringLiteral("Usage: %1 [options] FILE...").arg(QLatin1String(kCommand)));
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

// Every file's answers, in the order given. Throws Refusal naming the file
// (and the line) of the first fault.
FitInput readInputs(const QStringList &files, const RecordFilter &filter) {
    FitInput input;
    try {
        for (const QString &file : files) {
            const std::string name = file.toStdString();
            if (file == QLatin1String("-")) {
                readFitInput(std::cin, "standard input", filter, input);
                continue;
            }
            std::ifstream in(file.toLocal8Bit().constData(), std::ios::binary);
            if (!in)
                throw InputError(name, 0, "cannot be opened");
            readFitInput(in, name, filter, input);
        }
    } catch (const InputError &error) {
        throw Refusal{QString::fromStdString(error.what())};
    }
    return input;
}

// The fit to the answers pooled by level. Throws Refusal when there are none
// or they cannot be fitted.
FitResult fitPooled(const FitInput &input, const FitCommand &command) {
    const std::vector<LevelCount> pooled = poolByLevel(input.counts);
    if (pooled.empty())
        throw Refusal{command.filter.empty()
                          ? QStringLiteral("the files hold no answers to fit")
                          : QStringLiteral("no answers are left after --participant, --session, "
                                           "--launch and --run")};
    try {
        return fitPsychometric(pooled, command.options);
    } catch (const std::invalid_argument &error) {
        throw Refusal{QString::fromStdString(error.what())};
    }
}

// The table or the JSON on standard output. The table carries its warnings;
// with the JSON they also go to standard error, for the person running it.
void printReport(const FitResult &result, const FitInput &input, bool json) {
    ReportSource source;
    source.runs = static_cast<int>(input.runs.size());
    source.participants = static_cast<int>(input.participants.size());
    source.summaryFiles = input.summaryFiles;
    const std::string report = json ? formatJson(result, source) : formatTable(result, source);
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    if (json) {
        for (const std::string &warning : result.warnings)
            std::fprintf(stderr, "%s: warning: %s\n", kCommand, warning.c_str());
    }
}

void runFit(const FitCommand &command) {
    const FitInput input = readInputs(command.files, command.filter);
    const FitResult result = fitPooled(input, command);
    printReport(result, input, command.json);
    if (command.plotPath) {
        QString error;
        if (!writeFitPlot(result, *command.plotPath, &error))
            throw Refusal{error, kOutputError};
    }
}

} // namespace

int runFitMain(int argc, char **argv) {
    const std::unique_ptr<QGuiApplication> app = makeApplication(argc, argv);
    try {
        CommandLine commandLine;
        if (const std::optional<FitCommand> command =
                commandLine.parse(commandArguments(argc, argv)))
            runFit(*command);
        return 0;
    } catch (const Refusal &refusal) {
        std::fprintf(stderr, "%s: %s\n", kCommand, refusal.message.toLocal8Bit().constData());
        return refusal.status;
    }
}

} // namespace ombrevast::fit
