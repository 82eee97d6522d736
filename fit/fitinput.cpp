#include "fit/fitinput.h"

#include "fit/inputerror.h"
#include "fit/textfields.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace ombrevast::fit {

namespace {

// Column names as they are matched: spreadsheets and people capitalise
// them ("Level", "Yes", "N"), which changes nothing.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

using Header = std::map<std::string, std::size_t>;

Header indexColumns(const std::vector<std::string_view> &names) {
    Header header;
    for (std::size_t i = 0; i < names.size(); ++i)
        header.emplace(lowered(names[i]), i); // the first of two same-named columns counts
    return header;
}

enum class FileKind { SummaryTable, LabRecord };

Message missingColumn(FileKind kind, const std::string &column) {
    return kind == FileKind::LabRecord ? Message::of("lab record has no column '%1'", {column})
                                       : Message::of("summary table has no column '%1'", {column});
}

std::size_t requireColumn(const Header &header, const std::string &column, const std::string &name,
                          int line, FileKind kind) {
    const auto it = header.find(column);
    if (it == header.end())
        throw InputError(name, line, missingColumn(kind, column));
    return it->second;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A decimal comma ("2,5"), as spreadsheets in many languages write numbers.
bool hasDecimalComma(std::string_view text) {
    const auto comma = text.find(',');
    return comma != std::string_view::npos && comma > 0 && comma + 1 < text.size() &&
           parseNumber(std::string(text).replace(comma, 1, ".")).has_value();
}

Message levelNotANumber(std::string_view text) {
    if (hasDecimalComma(text))
        return Message::of("level %1 is not a number (a decimal comma: write the number with a "
                           "point, as %2)",
                           {quoted(text), std::string(text).replace(text.find(','), 1, ".")});
    return Message::of("level %1 is not a number", {quoted(text)});
}

Message fieldCount(std::size_t fields, std::size_t header) {
    return Message::of("%1 fields, the header has %2",
                       {std::to_string(fields), std::to_string(header)});
}

// A table is text: a control byte other than the tab (a picture, a
// spreadsheet's own file, random bytes) means it is not one.
void refuseBinary(std::string_view text, const std::string &name, int line) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7f) {
            static constexpr char hex[] = "0123456789ABCDEF";
            throw InputError(name, line,
                             Message::of("holds binary data, not a table of text (the control "
                                         "byte 0x%1)",
                                         {std::string{hex[byte >> 4], hex[byte & 0xf]}}));
        }
    }
}

// Line ends of carriage returns alone (old Mac OS) make the file one line.
void refuseBareCarriageReturns(std::string_view text, const std::string &name, int line) {
    refuseBinary(text, name, line);
    if (text.find('\r') != std::string_view::npos)
        throw InputError(name, line,
                         Message::of("the lines end in carriage returns alone (an old Mac OS "
                                     "text file); save it with line feeds (LF) or CR LF"));
}

void readSummary(LineReader &lines, char delimiter, const std::vector<std::string_view> &names,
                 const std::string &name, FitInput &into) {
    const FileKind kind = FileKind::SummaryTable;
    const Header header = indexColumns(names);
    const int headerLine = lines.number();
    const std::size_t levelColumn = requireColumn(header, "level", name, headerLine, kind);
    const std::size_t yesColumn = requireColumn(header, "yes", name, headerLine, kind);
    const std::size_t nColumn = requireColumn(header, "n", name, headerLine, kind);
    const std::size_t width = names.size();

    std::vector<std::string_view> fields;
    while (lines.next()) {
        const int line = lines.number();
        refuseBareCarriageReturns(lines.text(), name, line);
        splitFields(lines.text(), delimiter, fields);
        if (fields.size() != width)
            throw InputError(name, line, fieldCount(fields.size(), width));
        const auto level = parseNumber(fields[levelColumn]);
        if (!level)
            throw InputError(name, line, levelNotANumber(fields[levelColumn]));
        const auto yes = parseInteger(fields[yesColumn]);
        if (!yes || *yes < 0)
            throw InputError(name, line,
                             Message::of("yes %1 is not a whole number of 0 or more",
                                         {quoted(fields[yesColumn])}));
        const auto n = parseInteger(fields[nColumn]);
        if (!n || *n < 0)
            throw InputError(
                name, line,
                Message::of("n %1 is not a whole number of 0 or more", {quoted(fields[nColumn])}));
        if (*yes > *n)
            throw InputError(name, line,
                             Message::of("yes (%1) is more than n (%2)",
                                         {std::to_string(*yes), std::to_string(*n)}));
        into.counts.push_back({*level, *yes, *n});
        into.runOf.push_back(-1);
    }
    ++into.summaryFiles;
}

// BIDS writes labels with their entity's prefix ("sub-01"); the options may
// name them either way ("01" or "sub-01").
bool matches(const std::set<std::string> &wanted, const std::string &value,
             const std::string &prefix = {}) {
    if (wanted.empty() || wanted.count(value) > 0)
        return true;
    return !prefix.empty() && value.rfind(prefix, 0) == 0 &&
           wanted.count(value.substr(prefix.size())) > 0;
}

bool wanted(const RecordFilter &filter, const RunKey &key) {
    return matches(filter.participants, key.participant, "sub-") &&
           matches(filter.sessions, key.session, "ses-") && matches(filter.launches, key.launch) &&
           (filter.runs.empty() || filter.runs.count(key.run) > 0);
}

// Where a record's columns are.
struct RecordColumns {
    std::size_t participant = 0;
    std::size_t session = 0;
    std::size_t launch = 0;
    std::size_t run = 0;
    std::size_t level = 0;
    std::size_t response = 0;
};

// The rows of one record: mostly whole runs one after the other, so the run
// of the row before is kept and looked up again only when the row names
// another one.
class RecordReader {
public:
    RecordReader(const std::string &name, const RecordFilter &filter, FitInput &into)
        : m_name(name)
        , m_filter(filter)
        , m_into(into) {}

    void read(LineReader &lines, const std::vector<std::string_view> &names);

private:
    // The index in m_into.runs of the run of this row, or -1 for a run the
    // filter leaves out.
    int runFor(std::string_view participant, std::string_view session, std::string_view launch,
               int run, int line);
    RecordColumns findColumns(const std::vector<std::string_view> &names, int headerLine) const;
    // Checks one whole row and counts its answer.
    void readRow(const std::vector<std::string_view> &fields, const RecordColumns &columns,
                 int line);

    const std::string &m_name;
    const RecordFilter &m_filter;
    FitInput &m_into;
    RunKey m_last;
    int m_lastIndex = -2; // none yet
    // Runs that were already in m_into before this file.
    std::size_t m_runsBefore = 0;
};

int RecordReader::runFor(std::string_view participant, std::string_view session,
                         std::string_view launch, int run, int line) {
    if (m_lastIndex != -2 && run == m_last.run && participant == m_last.participant &&
        session == m_last.session && launch == m_last.launch)
        return m_lastIndex;
    m_last = RunKey{std::string(participant), std::string(session), std::string(launch), run};
    if (!wanted(m_filter, m_last)) {
        m_lastIndex = -1;
        return m_lastIndex;
    }
    const auto [it, added] = m_into.runIndex.try_emplace(m_last, 0);
    if (added) {
        it->second = static_cast<int>(m_into.runs.size());
        m_into.runs.push_back({m_last, m_name, 0, 0});
        m_into.participants.insert(m_last.participant);
    } else if (static_cast<std::size_t>(it->second) < m_runsBefore) {
        // A run already read from another file means the same record given
        // twice (or a copy of it): counting it again would shrink every
        // interval.
        throw InputError(
            m_name, line,
            Message::of("run %1 of the launch at %2 (%3) was read from %4 already; is this file "
                        "given twice?",
                        {std::to_string(run), m_last.launch, m_last.participant,
                         m_into.runs[static_cast<std::size_t>(it->second)].file}));
    }
    m_lastIndex = it->second;
    return m_lastIndex;
}

RecordColumns RecordReader::findColumns(const std::vector<std::string_view> &names,
                                        int headerLine) const {
    const FileKind kind = FileKind::LabRecord;
    const Header header = indexColumns(names);
    return {requireColumn(header, "participant_id", m_name, headerLine, kind),
            requireColumn(header, "session", m_name, headerLine, kind),
            requireColumn(header, "launch", m_name, headerLine, kind),
            requireColumn(header, "run", m_name, headerLine, kind),
            requireColumn(header, "level", m_name, headerLine, kind),
            requireColumn(header, "response", m_name, headerLine, kind)};
}

void RecordReader::readRow(const std::vector<std::string_view> &fields,
                           const RecordColumns &columns, int line) {
    const std::string_view participant = fields[columns.participant];
    if (participant.empty() || participant == "n/a")
        throw InputError(m_name, line, Message::of("participant_id is missing"));
    const std::string_view launch = fields[columns.launch];
    if (launch.empty() || launch == "n/a")
        throw InputError(m_name, line, Message::of("launch is missing"));
    const auto run = parseInteger(fields[columns.run]);
    if (!run || *run < 1)
        throw InputError(m_name, line,
                         Message::of("run %1 is not a whole number of 1 or more",
                                     {quoted(fields[columns.run])}));
    const std::string_view response = fields[columns.response];
    if (response != "Y" && response != "N" && response != "n/a")
        throw InputError(m_name, line,
                         Message::of("response %1 is not Y, N or n/a", {quoted(response)}));
    const auto level = parseNumber(fields[columns.level]);
    if (!level && !(response == "n/a" && fields[columns.level] == "n/a"))
        throw InputError(m_name, line, levelNotANumber(fields[columns.level]));

    const int index = runFor(participant, fields[columns.session], launch, *run, line);
    if (index < 0)
        return;
    RunInfo &info = m_into.runs[static_cast<std::size_t>(index)];
    ++info.positions;
    // A step passed over without an answer is not a trial.
    if (response == "n/a")
        return;
    ++info.trials;
    m_into.counts.push_back({*level, response == "Y" ? 1 : 0, 1});
    m_into.runOf.push_back(index);
}

void RecordReader::read(LineReader &lines, const std::vector<std::string_view> &names) {
    const RecordColumns columns = findColumns(names, lines.number());
    const std::size_t width = names.size();
    m_runsBefore = m_into.runs.size();

    std::vector<std::string_view> fields;
    while (lines.next()) {
        const int line = lines.number();
        refuseBareCarriageReturns(lines.text(), m_name, line);
        splitFields(lines.text(), '\t', fields);
        if (fields.size() < width) {
            // The recorder writes each row whole; a shorter one is what a
            // power cut in the middle of a row leaves. It holds no answer
            // that can be trusted, and the rest of the file is sound.
            m_into.warnings.push_back(
                Message::of("%1:%2: a row cut short (%3 fields, the header has %4), as a power "
                            "cut leaves one; left out",
                            {m_name, std::to_string(line), std::to_string(fields.size()),
                             std::to_string(width)}));
            continue;
        }
        if (fields.size() > width)
            throw InputError(m_name, line, fieldCount(fields.size(), width));
        readRow(fields, columns, line);
    }
    ++m_into.recordFiles;
}

// The separator of a summary table: a tab, else a semicolon (what
// spreadsheets write as CSV where the comma is the decimal sign), else a comma.
char delimiterOf(std::string_view header) {
    if (header.find('\t') != std::string_view::npos)
        return '\t';
    if (header.find(';') != std::string_view::npos)
        return ';';
    return ',';
}

Message separatedWrongly(char delimiter) {
    return delimiter == ';'
               ? Message::of("a lab record is separated by tabs, and this one by semicolons "
                             "(saved by a spreadsheet?); save it as tab-separated text")
               : Message::of("a lab record is separated by tabs, and this one by commas (saved "
                             "by a spreadsheet?); save it as tab-separated text");
}

} // namespace

void readFitInput(std::istream &in, const std::string &name, const RecordFilter &filter,
                  FitInput &into) {
    LineReader lines(in);
    if (!lines.next()) {
        if (in.bad())
            throw InputError(name, 0, Message::of("could not be read"));
        throw InputError(name, 0, Message::of("is empty: a header line and data are needed"));
    }
    refuseBareCarriageReturns(lines.text(), name, lines.number());
    // The header's text, kept: the reader's buffer moves on.
    const std::string first(lines.text());
    const int headerLine = lines.number();
    const char delimiter = delimiterOf(first);
    std::vector<std::string_view> names;
    splitFields(first, delimiter, names);
    const Header header = indexColumns(names);
    const bool isRecord = header.count("response") > 0 || header.count("participant_id") > 0;
    const bool isSummary =
        header.count("level") > 0 || header.count("yes") > 0 || header.count("n") > 0;
    if (isRecord && delimiter != '\t')
        throw InputError(name, lines.number(), separatedWrongly(delimiter));
    if (isRecord)
        RecordReader(name, filter, into).read(lines, names);
    else if (isSummary)
        readSummary(lines, delimiter, names, name, into);
    else if (lines.next())
        // Bytes that only look like a header line: say what they are.
        refuseBinary(lines.text(), name, lines.number());
    if (!isRecord && !isSummary)
        throw InputError(name, headerLine,
                         Message::of("the header names neither a summary table (level, yes, n) "
                                     "nor a lab record (participant_id, session, launch, run, "
                                     "level, response)"));
    if (in.bad())
        throw InputError(name, 0, Message::of("could not be read to its end"));
}

} // namespace ombrevast::fit
