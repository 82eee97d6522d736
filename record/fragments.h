#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ombrevast::record {

// Where the unfinished lines of the record at `recordPath` are kept: its path
// with "_fragments.txt" in place of ".tsv".
std::string fragmentsPath(const std::string &recordPath);

// Appends `fragment`, the unfinished last line found at byte `offset` of the
// record at `recordPath`, to the record's fragments file with a line that
// names the launch that found it, and makes both reach the disk before it
// returns, so the record can then be cut back without losing them. A
// fragment that the file already ends with (a launch stopped between saving
// it and cutting the record) is not written twice. Throws RecordError naming
// the fragments file and the reason.
// The fragments file is opened relative to `folder`, the record's folder
// open as a descriptor, and never through a link.
void saveFragment(int folder, const std::string &recordPath, std::uint64_t offset,
                  std::string_view fragment, std::string_view launch);
// The same, the record's folder opened by its path.
void saveFragment(const std::string &recordPath, std::uint64_t offset, std::string_view fragment,
                  std::string_view launch);

} // namespace ombrevast::record
