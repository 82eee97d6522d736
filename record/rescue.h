#pragma once

#include "record/message.h"

#include "files/descriptor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ombrevast::record {

// What keys a rescue file: the records folder (its path, device and inode)
// and the labels, so that two studies with the same labels never mix.
struct RescueKey {
    std::string recordsFolder;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string participant;
    std::string session;
};

// The folders a rescue file may go to, in order: $XDG_STATE_HOME/ombrevast-lab
// (by default ~/.local/state/ombrevast-lab), then the temporary folder
// ($TMPDIR, else /tmp).
std::vector<std::string> rescueFolders();

// The rescue file's name for `key`: rescue_<stem>_<16 hex digits>.tsv, the
// digits a hash of the whole key.
std::string rescueFileName(const RescueKey &key);

// Rows that could not be written to the record, kept outside the records
// folder's file system: each row is appended and flushed (fdatasync) at once,
// so that a kill while the disk is full loses nothing. The file is made on
// the first write, in the first of rescueFolders() whose device differs from
// the records folder's, or the first writable one if none differs; its
// first line says whose rows it holds.
class RescueFile {
public:
    // `recordPath` is the record the rows belong to, named in the first line.
    RescueFile(RescueKey key, std::string recordPath);
    RescueFile(const RescueFile &) = delete;
    RescueFile &operator=(const RescueFile &) = delete;

    // Appends the rows (each ending in a newline) with one write() and
    // flushes them. Returns an empty string, or why they are not in a
    // rescue file.
    Message append(std::string_view rows);
    // Where the rows went; empty before the first append that worked.
    const std::string &path() const { return m_path; }
    // Takes the file away (every row it held is in the record now).
    void remove();

private:
    Message open();

    RescueKey m_key;
    std::string m_recordPath;
    std::string m_path;
    std::string m_name;
    files::Descriptor m_folder;
    files::Descriptor m_file;
};

// A rescue file an earlier launch left for the record of `key`.
struct FoundRescue {
    std::string path;
    // Its rows, in order, without newlines; an unfinished last line is left
    // out (a row's write() cut short).
    std::vector<std::string> rows;
};

// Every rescue file left for `key` in rescueFolders(). Reads through no link.
std::vector<FoundRescue> findRescues(const RescueKey &key);

// Removes a rescue file that findRescues() found.
void removeRescue(const std::string &path);

} // namespace ombrevast::record
