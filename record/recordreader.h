#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ombrevast::record {

// What an existing record holds, as far as a launch that appends to it needs
// to know: where its whole lines end, the highest run number in them, and the
// lines that are not rows of the header's shape.
struct RecordContents {
    // Lines ending in a newline, the header included.
    std::uint64_t wholeLines = 0;
    // The bytes up to and with the last newline; what follows is a line a
    // power cut left unfinished.
    std::uint64_t wholeSize = 0;
    // The bytes after the last newline.
    std::uint64_t unfinishedSize = 0;
    // The highest run of the whole rows; 0 when there is none.
    int highestRun = 0;
    // Whole lines after the header whose fields do not match it (another
    // number of fields, or a run that is not a whole number from 1 to
    // maxRun), by line number from 1, the first few only.
    std::vector<std::uint64_t> faultyLines;
    std::uint64_t faultyCount = 0;
    // The values of the column named "launch" in the whole rows, each once,
    // in the order they first appear (the first launchesKept only).
    std::vector<std::string> launches;
};

// Reads a record in pieces of any size, as they come from the file. The first
// line is taken as the header (the caller has checked it); its column named
// "run" gives the run of each row. Plain bytes: nothing is assumed of the
// encoding, and no input makes it fail.
class RecordReader {
public:
    static constexpr int maxRun = 999'999'999;
    static constexpr std::size_t faultyLinesKept = 10;
    static constexpr std::size_t launchesKept = 1000;
    // Longer than any launch time the program writes.
    static constexpr std::size_t longestLaunch = 64;

    RecordReader() = default;

    void feed(std::string_view bytes);
    // What was read so far; the unfinished line counts as unfinished.
    RecordContents contents() const;

private:
    void endLine();
    // The header's field just read: is it a column this reader looks at?
    void headerField();

    RecordContents m_contents;
    // The line being read: its field count so far, its bytes, and the field
    // that matters (a header name, or a row's run), kept only as long as it
    // can still be "run" or a valid run number.
    std::size_t m_fields = 1;
    std::uint64_t m_lineBytes = 0;
    std::string m_headerField;
    std::string m_runField;
    std::string m_launchField;
    bool m_fieldTooLong = false;
    bool m_launchTooLong = false;
    // From the header.
    std::size_t m_headerFields = 0;
    std::size_t m_runColumn = 0; // 0 when there is no run column; else 1-based
    std::size_t m_launchColumn = 0;
};

} // namespace ombrevast::record
