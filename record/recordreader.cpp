/*
 * Parses a record in chunks and keeps only counters and a few short fields per line, so its memory
 * stays bounded for any file size. The header line sets the 1-based columns of "run" and "launch".
 * Each later line is judged at its newline against the header's field count and run, and its
 * launch is collected. Bytes after the last newline are reported by contents() as unfinished.
 */
#include "record/recordreader.h"

#include <algorithm>
#include <charconv>

namespace ombrevast::record {

namespace {

// Longer than any header name or run this reader looks for.
constexpr std::size_t longestField = 9;

// A run as the program writes it: a whole number from 1 to `max`, in digits.
int runNumber(std::string_view text, int max) {
    // Digits only, so "+5", "-3" and " 7" are refused before from_chars. An overflow or a value
    // above max gives 0, and 0 is also never a valid run: "12" gives 12, while "1000000000" gives
    // 0.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > max)
        return 0;
    return value;
}

} // namespace

void RecordReader::feed(std::string_view bytes) {
    for (char c : bytes) {
        if (c == '\n') {
            endLine();
            continue;
        }
        ++m_lineBytes;
        const bool header = m_contents.wholeLines == 0;
        if (c == '\t') {
            if (header) {
                headerField();
                m_headerField.clear();
                m_fieldTooLong = false;
            }
            ++m_fields;
            continue;
        }
        // Launch bytes beyond longestLaunch only set the too-long flag, so that row adds no
        // launch.
        if (!header && m_fields == m_launchColumn) {
            if (m_launchField.size() < longestLaunch)
                m_launchField += c;
            else
                m_launchTooLong = true;
            continue;
        }
        std::string &field = header ? m_headerField : m_runField;
        // Row bytes outside the run column are counted but not kept.
        if (!header && m_fields != m_runColumn)
            continue;
        // longestField is 9, the digits of maxRun, so a 10-digit run, or a header name longer than
        // 9 bytes, is marked too long and never matches.
        if (field.size() < longestField)
            field += c;
        else
            m_fieldTooLong = true;
    }
}

void RecordReader::endLine() {
    RecordContents &c = m_contents;
    if (c.wholeLines == 0) {
        headerField();
        m_headerFields = m_fields;
    } else {
        const int run = m_runColumn == 0 || m_fieldTooLong ? 0 : runNumber(m_runField, maxRun);
        const bool fits = m_fields == m_headerFields && (m_runColumn == 0 || run > 0);
        if (fits) {
            c.highestRun = std::max(c.highestRun, run);
            // A launch is added only if it is not in the list yet; the search starts from the
            // newest.
            if (m_launchColumn != 0 && !m_launchTooLong && !m_launchField.empty() &&
                c.launches.size() < launchesKept &&
                std::find(c.launches.rbegin(), c.launches.rend(), m_launchField) ==
                    c.launches.rend())
                c.launches.push_back(m_launchField);
        } else {
            if (c.faultyLines.size() < faultyLinesKept)
                c.faultyLines.push_back(c.wholeLines + 1);
            ++c.faultyCount;
        }
    }
    ++c.wholeLines;
    // One byte more for the newline itself.
    c.wholeSize += m_lineBytes + 1;
    m_lineBytes = 0;
    // A line without tabs has one field.
    m_fields = 1;
    m_runField.clear();
    m_launchField.clear();
    m_headerField.clear();
    m_fieldTooLong = false;
    m_launchTooLong = false;
}

void RecordReader::headerField() {
    if (m_fieldTooLong)
        return;
    // When two columns share a name, the later one wins.
    if (m_headerField == "run")
        m_runColumn = m_fields;
    else if (m_headerField == "launch")
        m_launchColumn = m_fields;
}

RecordContents RecordReader::contents() const {
    RecordContents out = m_contents;
    // The bytes after the last newline are counted here, because only a newline moves them into
    // the whole lines.
    out.unfinishedSize = m_lineBytes;
    return out;
}

} // namespace ombrevast::record
