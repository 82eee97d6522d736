#include "record/message.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace ombrevast::record {

namespace {

// In the order of Wording. A path is %1 unless said otherwise.
constexpr std::array<const char *, static_cast<std::size_t>(Wording::Count)> wordings{{
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot open the record file %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot read the record file %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot lock the record file %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot flush the record file %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot flush the folder %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot flush the folder of %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot cut the unfinished last line from %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot cut an unfinished row from %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot write to %1"),
    // %2 bytes taken, %3 given.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "cannot write to %1: the system took only %2 of %3 bytes (is the disk full?)"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use the record file %1: not a regular file"),
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "cannot use the record file %1: another running program is writing to it (is the lab "
        "edition already running for this participant and session?)"),
    // %2: the file's first line.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "cannot use the record file %1: it is not a record of this program (its first line is "
        "\"%2\", not this program's header); it is left as it is: move it away, or give another "
        "participant or session"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot read the record file %1: it changed while it was read"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the record file %1 is closed"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot open the fragments file %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot read the fragments file %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot write to the fragments file %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot flush the fragments file %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "the records folder is empty: give a folder"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot use the records folder %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot use the folder %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot create the folder %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot use %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot open %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot read %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot write %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot put in place the new copy of %1"),
    // %1: the library's reason.
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "the sidecar's texts are not all UTF-8: %1"),
    // %2: why it cannot be read.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "the sidecar %1 cannot be read as JSON (%2): it is left as it is, and this launch is not "
        "described in it"),
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "the rows go on in %1, a record begun by version 1.0 of the program, which lies flat in "
        "the records folder; validators take records only from "
        "sub-<participant>/[ses-<session>/]beh/: move it there, with the files of the same name "
        "beside it, to make it part of the dataset"),
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "the rows go on in %1 in the columns of version 1.0 of the program, which end at "
        "response_time: the refresh counts (frame, late_frames) are not recorded in it; give "
        "another session to have them"),
    // %2: the fragments file.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "%1 ended in an unfinished line (the computer stopped while a row was being written): the "
        "line was moved to %2, and the new rows follow the last whole one"),
    // %2: the line's number.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "%1 has 1 line that does not match its header (line %2), most likely a row a power cut "
        "left unfinished under version 1.0 of the program; the fit leaves it out, and validators "
        "refuse the file while it is in it"),
    // %2: how many, %3: their numbers.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "%1 has %2 lines that do not match its header (lines %3), most likely rows a power cut "
        "left unfinished under version 1.0 of the program; the fit leaves them out, and validators "
        "refuse the file while they are in it"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1 is left as it is: its first column is not participant_id"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1 is left as it is: it starts with a byte-order mark, which a BIDS "
                             "table may not have; save it as UTF-8 without one"),
    // %2: the line's number, %3 its fields, %4 the header's.
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1 is left as it is: its line %2 has %3 fields, the header %4"),
    // %1: the file; the system's reason follows.
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot write %1, so the participants are not all listed in it"),
    // %2: the participants, %3: the records folder.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "%1 lists %2 without a folder in %3; validators want a row for each participant folder "
        "and no other"),
    // %1: the records folder, %2 and %3: the participants with and without sessions.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "in %1, some participants have records in session folders (%2) and some without a "
        "session (%3); validators want every participant alike, so give every launch of the study "
        "a session label, or none"),
    // %1: the record, %2: what differs.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "this launch differs from the earlier launches of %1 in: %2; the sidecar's Launches "
        "describes each launch"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot open the folder %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot write the rescue file %1"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "cannot flush the rescue file %1"),
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "%1 ended in a whole row without its newline (the computer stopped as it was being "
        "written): the newline was added, and the row stays in the record"),
    // %1: how many, %2: the record, %3: the rescue file.
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1 answers that a launch could not write while the disk was full "
                             "were added to %2 from %3, which was removed"),
    // %1 not added of %2, %3: the rescue file, %4: the record.
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1 of %2 answers of the rescue file %3 could not be added to %4 yet; "
                             "they are kept and added as soon as writing works"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a symbolic link, not a file"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a FIFO, not a file"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a device, not a file"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a socket, not a file"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a folder, not a file"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a symbolic link, not a folder"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a file, not a folder"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a FIFO, not a folder"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a device, not a folder"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "cannot use %1: it is a socket, not a folder"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "no folder for a rescue file"),
    // %1: the option or field, as it is in every language.
    OMBREVAST_RECORD_WORDING(
        "ombrevast::record::Message",
        "%1: empty; give a label of ASCII letters and digits (for example 01 or P7)"),
    // %2: the label's length, %3: the most it may have.
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1: %2 characters; a label may have at most %3 (the record's file "
                             "names would be too long)"),
    // %2: the label up to the wrong character, %3: its position.
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1: \"%2...\" has a space at position %3; a label may hold only "
                             "the ASCII letters A-Z, a-z and the digits 0-9"),
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1: \"%2...\" has a character outside ASCII at position %3; a "
                             "label may hold only the ASCII letters A-Z, a-z and the digits 0-9"),
    // %4: the character's code, 0x09 say.
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1: \"%2...\" has the control character %4 at position %3; a "
                             "label may hold only the ASCII letters A-Z, a-z and the digits 0-9"),
    // %4: the character.
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                             "%1: \"%2...\" has '%4' at position %3; a label may hold only the "
                             "ASCII letters A-Z, a-z and the digits 0-9"),
}};

// The errno values that opening, reading, writing, locking, cutting and
// flushing files and folders can meet, in the sentence's words.
const std::vector<SystemReason> reasons{
    {EACCES, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "permission is denied")},
    {EPERM,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the operation is not permitted")},
    {ENOENT, OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                                      "it, or a folder on the way to it, is missing")},
    {ENOTDIR,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "a part of the path is not a folder")},
    {EISDIR, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "it is a folder")},
    {ELOOP, OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                                     "it is a symbolic link, or the path has too many of them")},
    {ENAMETOOLONG, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the name is too long")},
    {EEXIST,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "something of that name is there")},
    {ENOSPC, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the disk is full")},
    {EDQUOT, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the disk quota is used up")},
    {EFBIG, OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                                     "the file has reached the largest size allowed")},
    {EROFS, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the disk is read-only")},
    {EIO, OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                                   "the disk reported an input/output error")},
    {EWOULDBLOCK,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "another program holds it locked")},
    {ENOLCK, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the system has no lock left")},
    {EMFILE,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the program has too many files open")},
    {ENFILE,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the system has too many files open")},
    {ENOMEM, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the system is out of memory")},
    {EBUSY, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "it is busy")},
    {ETXTBSY,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "it is a program that is running")},
    {EINTR, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "it was interrupted")},
    {EINVAL, OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                                      "the system does not allow this on it")},
    {EBADF, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the file is not open")},
    {EOVERFLOW,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "it is too large for the program")},
    {ENXIO,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "it is a device that is not there")},
    {ENODEV, OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                                      "it is a device that does not allow this")},
    {EOPNOTSUPP,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "its file system does not allow this")},
    {EXDEV, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "it is on another disk")},
    {EMLINK,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the folder has too many entries")},
    {ENOTEMPTY, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the folder is not empty")},
    {ESTALE,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the network file system lost it")},
    {ETIMEDOUT, OMBREVAST_RECORD_WORDING("ombrevast::record::Message",
                                         "the network file system did not answer in time")},
    {EPIPE, OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the other end was closed")},
    {EFAULT,
     OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the program passed a bad address")},
};

} // namespace

std::string fillInArguments(const std::string &wording, const std::vector<std::string> &arguments) {
    std::string out;
    out.reserve(wording.size());
    for (std::size_t i = 0; i < wording.size(); ++i) {
        const char next = i + 1 < wording.size() ? wording[i + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        if (wording[i] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
            out += arguments[index];
            ++i;
        } else {
            out += wording[i];
        }
    }
    return out;
}

const std::vector<SystemReason> &systemReasons() {
    return reasons;
}

const char *systemReasonSentence(int errnum) {
    for (const SystemReason &reason : reasons)
        if (reason.errnum == errnum)
            return reason.sentence;
    return genericSystemReason;
}

std::string systemText(int errnum) {
    // strerror_r's GNU form may return a static string instead of filling the buffer.
    char buffer[256] = {};
    return ::strerror_r(errnum, buffer, sizeof buffer);
}

const char *englishWording(Wording wording) {
    return wordings.at(static_cast<std::size_t>(wording));
}

Message messageOf(Wording wording, std::vector<std::string> arguments, int errnum) {
    return {englishWording(wording), std::move(arguments), errnum};
}

std::string Message::english() const {
    std::string text = fillInArguments(wording, arguments);
    if (errnum != 0)
        text += ": " + systemText(errnum);
    return text;
}

std::string englishLines(const std::vector<Message> &messages) {
    std::string text;
    for (const Message &message : messages)
        text += (text.empty() ? "" : "\n") + message.english();
    return text;
}

} // namespace ombrevast::record
