#pragma once

#include <string>
#include <vector>

// Marks an English wording of the record for the translation tools: lupdate
// reads it as QT_TRANSLATE_NOOP (i18n/ and lab/ give it the alias), so every
// wording is in the context "ombrevast::record::Message" of the lab edition's
// and the fit command's translations. It adds nothing to the text.
#define OMBREVAST_RECORD_WORDING(context, text) text

namespace ombrevast::record {

// What the record, the dataset or a reader has to tell a person: what was
// being done, with what (paths, counts: never translated), and the system's
// reason. A value, turned into a sentence in one place per language: in
// English here (english()), in the experimenter's in i18n/recordmessage.h.
struct Message {
    // English, with %1, %2 ... where the arguments go; also the key of its
    // translation. One of the catalogue's (messageOf).
    std::string wording;
    std::vector<std::string> arguments;
    // The system's reason (an errno value), said after the wording; 0 for none.
    int errnum = 0;

    bool empty() const { return wording.empty(); }
    // The wording with its arguments, then ": " and the reason in English.
    std::string english() const;

    bool operator==(const Message &) const = default;
};

// `wording` with %1 ... %9 replaced by `arguments` in one pass, so that an
// argument's own "%2" stays as it is.
std::string fillInArguments(const std::string &wording, const std::vector<std::string> &arguments);

// The system's reasons the record can meet, each with its sentence in
// English ("the disk is full"), which is also the key of its translation.
struct SystemReason {
    int errnum;
    const char *sentence;
};
const std::vector<SystemReason> &systemReasons();

// The sentence for `errnum`, or the generic one when it is none of those.
const char *systemReasonSentence(int errnum);
// "the system reports error %1" when the errnum has no sentence of its own.
inline constexpr const char *genericSystemReason =
    OMBREVAST_RECORD_WORDING("ombrevast::record::Message", "the system reports error number %1");

// The system's own short text for errnum (strerror), as it is.
std::string systemText(int errnum);

// Every wording the record's messages are made of, by what happened; each
// is in the catalogue of every language (a test checks that).
enum class Wording {
    OpenRecordFile,
    ReadRecordFile,
    LockRecordFile,
    FlushRecordFile,
    FlushFolder,
    FlushFolderOf,
    CutUnfinishedLine,
    CutUnfinishedRow,
    WriteRecordFile,
    ShortWrite,
    RecordNotRegular,
    RecordInUse,
    NotARecord,
    RecordChanged,
    RecordClosed,
    OpenFragments,
    ReadFragments,
    WriteFragments,
    FlushFragments,
    RecordsFolderEmpty,
    UseRecordsFolder,
    UseFolder,
    CreateFolder,
    UseEntry,
    OpenFile,
    ReadFile,
    WriteFile,
    RenameInPlace,
    SidecarNotUtf8,
    SidecarUnreadable,
    FlatRecord,
    EarlierColumns,
    FragmentMoved,
    FaultyLine,
    FaultyLines,
    ParticipantsNotFirstColumn,
    ParticipantsByteOrderMark,
    ParticipantsFieldCount,
    ParticipantsNotWritten,
    ParticipantsWithoutFolder,
    MixedSessions,
    ConditionsChanged,
    OpenFolder,
    WriteRescue,
    FlushRescue,
    LastRowWithoutNewline,
    RescueAdded,
    RescuePending,
    // An entry of the wrong kind where a file or a folder belongs.
    LinkNotFile,
    FifoNotFile,
    DeviceNotFile,
    SocketNotFile,
    FolderNotFile,
    LinkNotFolder,
    FileNotFolder,
    FifoNotFolder,
    DeviceNotFolder,
    SocketNotFolder,
    NoRescueFolder,
    // A participant or session label that is not one.
    LabelEmpty,
    LabelTooLong,
    LabelSpace,
    LabelOutsideAscii,
    LabelControl,
    LabelCharacter,
    Count
};

// The English wording of `wording`.
const char *englishWording(Wording wording);

// A message of the record: its wording, arguments, and the system's reason.
Message messageOf(Wording wording, std::vector<std::string> arguments = {}, int errnum = 0);

// Several messages, one line each, in English.
std::string englishLines(const std::vector<Message> &messages);

} // namespace ombrevast::record
