#include "record/recorderror.h"

#include <array>
#include <utility>

namespace ombrevast::record {

Message faultMessage(const files::Fault &fault) {
    // files/ names what it was doing with a few fixed phrases; each is a
    // wording of the record's catalogue.
    static constexpr std::array<std::pair<std::string_view, Wording>, 12> operations{{
        {"cannot write", Wording::WriteFile},
        {"cannot read", Wording::ReadFile},
        {"cannot flush the folder of", Wording::FlushFolderOf},
        {"cannot open the folder", Wording::OpenFolder},
        {"cannot create the folder", Wording::CreateFolder},
        {"cannot open the record file", Wording::OpenRecordFile},
        {"cannot read the record file", Wording::ReadRecordFile},
        {"cannot open the fragments file", Wording::OpenFragments},
        {"cannot read the fragments file", Wording::ReadFragments},
        {"cannot write to the fragments file", Wording::WriteFragments},
        {"cannot write the rescue file", Wording::WriteRescue},
        {"cannot flush the rescue file", Wording::FlushRescue},
    }};
    static constexpr std::array<std::pair<std::pair<std::string_view, std::string_view>, Wording>,
                                10>
        kinds{{
            {{"a symbolic link", "a file"}, Wording::LinkNotFile},
            {{"a FIFO", "a file"}, Wording::FifoNotFile},
            {{"a device", "a file"}, Wording::DeviceNotFile},
            {{"a socket", "a file"}, Wording::SocketNotFile},
            {{"a folder", "a file"}, Wording::FolderNotFile},
            {{"a symbolic link", "a folder"}, Wording::LinkNotFolder},
            {{"a file", "a folder"}, Wording::FileNotFolder},
            {{"a FIFO", "a folder"}, Wording::FifoNotFolder},
            {{"a device", "a folder"}, Wording::DeviceNotFolder},
            {{"a socket", "a folder"}, Wording::SocketNotFolder},
        }};
    if (!fault.found.empty()) {
        for (const auto &[kind, wording] : kinds)
            if (kind.first == fault.found && kind.second == fault.expected)
                return messageOf(wording, {fault.path});
    } else {
        for (const auto &[operation, wording] : operations)
            if (operation == fault.operation)
                return messageOf(wording, {fault.path}, fault.errnum);
    }
    // Not in the catalogue: shown as files/ words it, in every language.
    return Message{files::describe(fault), {}, 0};
}

} // namespace ombrevast::record
