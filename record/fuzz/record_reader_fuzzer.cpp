// libFuzzer target for the reader a launch runs over the record it appends
// to: any bytes, fed in any pieces, give the same contents, and those
// contents agree with the bytes (where the whole lines end, how many there
// are, which lines are faulty, a run within its bounds). With the first
// byte odd the input follows the program's own header, so that mutation
// works on rows.
#include "record/columns.h"
#include "record/recordreader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace ombrevast::record;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool operator==(const RecordContents &a, const RecordContents &b) {
    return a.wholeLines == b.wholeLines && a.wholeSize == b.wholeSize &&
           a.unfinishedSize == b.unfinishedSize && a.highestRun == b.highestRun &&
           a.faultyLines == b.faultyLines && a.faultyCount == b.faultyCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    std::string text = data[0] % 2 == 1 ? headerLine() : std::string();
    text.append(reinterpret_cast<const char *>(data) + 1, size - 1);

    RecordReader whole;
    whole.feed(text);
    const RecordContents contents = whole.contents();

    check(contents.wholeSize + contents.unfinishedSize == text.size());
    check(contents.wholeSize == 0 || text[contents.wholeSize - 1] == '\n');
    check(text.find('\n', contents.wholeSize) == std::string::npos);
    check(contents.wholeLines ==
          static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')));
    check(contents.highestRun >= 0 && contents.highestRun <= RecordReader::maxRun);
    check(contents.faultyLines.size() <= RecordReader::faultyLinesKept);
    check(contents.faultyLines.size() <= contents.faultyCount);
    check(contents.faultyCount < std::max<std::uint64_t>(contents.wholeLines, 1));
    check(std::is_sorted(contents.faultyLines.begin(), contents.faultyLines.end()));
    for (std::uint64_t line : contents.faultyLines)
        check(line >= 2 && line <= contents.wholeLines);

    // Pieces cut where the input's own bytes say.
    RecordReader pieces;
    std::string_view rest = text;
    for (std::size_t i = 1; !rest.empty(); ++i) {
        const std::size_t piece = std::min<std::size_t>(rest.size(), 1 + data[i % size] % 97);
        pieces.feed(rest.substr(0, piece));
        rest.remove_prefix(piece);
    }
    check(pieces.contents() == contents);
    return 0;
}
