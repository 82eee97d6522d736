/*
 * Turns a files/ Fault into a record Message. An entry of the wrong kind gets a wording chosen by
 * the kind found and the kind expected, with only the path. Any other fault gets a wording for the
 * operation or the caller's own wording, plus the path and the errno.
 */
#include "record/recorderror.h"

namespace ombrevast::record {

namespace {

// What a file or folder is where the other kind belongs.
Wording wrongKindWording(files::Entry found, files::Entry expected) {
    // Any expected kind other than Folder is treated as a file.
    const bool folder = expected == files::Entry::Folder;
    switch (found) {
    case files::Entry::Link:
        return folder ? Wording::LinkNotFolder : Wording::LinkNotFile;
    case files::Entry::Fifo:
        return folder ? Wording::FifoNotFolder : Wording::FifoNotFile;
    case files::Entry::Device:
        return folder ? Wording::DeviceNotFolder : Wording::DeviceNotFile;
    case files::Entry::Socket:
        return folder ? Wording::SocketNotFolder : Wording::SocketNotFile;
    // A folder found where something else was expected always reads as "not a file"; File and
    // Missing fall through to FileNotFolder.
    case files::Entry::Folder:
        return Wording::FolderNotFile;
    case files::Entry::File:
    case files::Entry::Missing:
        break;
    }
    return Wording::FileNotFolder;
}

Wording operationWording(files::Operation operation) {
    switch (operation) {
    case files::Operation::Use:
        return Wording::UseEntry;
    case files::Operation::Open:
        return Wording::OpenFile;
    case files::Operation::Read:
        return Wording::ReadFile;
    case files::Operation::Write:
        return Wording::WriteFile;
    case files::Operation::Rename:
        return Wording::RenameInPlace;
    case files::Operation::OpenFolder:
        return Wording::OpenFolder;
    case files::Operation::CreateFolder:
        return Wording::CreateFolder;
    case files::Operation::FlushFolder:
        return Wording::FlushFolderOf;
    }
    // Reached only by a value outside the enumeration.
    return Wording::UseEntry;
}

} // namespace

Message faultMessage(const files::Fault &fault) {
    return faultMessage(fault, operationWording(fault.operation));
}

Message faultMessage(const files::Fault &fault, Wording systemWording) {
    // Messages about a wrong kind carry no system reason.
    if (fault.wrongKind())
        return messageOf(wrongKindWording(fault.found, fault.expected), {fault.path});
    return messageOf(systemWording, {fault.path}, fault.errnum);
}

} // namespace ombrevast::record
