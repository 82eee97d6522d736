// A fault of files/ as a message of the record: every operation and every
// entry of the wrong kind has a wording of its own in the record's
// catalogue, which says in English what files/ says, path and reason kept.
#include "record/recorderror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

namespace ombrevast::record {
namespace {

using files::Entry;
using files::Operation;

bool inCatalogue(const std::string &wording) {
    for (int i = 0; i < static_cast<int>(Wording::Count); ++i)
        if (wording == englishWording(static_cast<Wording>(i)))
            return true;
    return false;
}

void expectWordedAsFilesSaysIt(const files::Fault &fault, const Message &message) {
    EXPECT_TRUE(inCatalogue(message.wording)) << message.wording;
    EXPECT_EQ(message.arguments, std::vector<std::string>{fault.path});
    EXPECT_EQ(message.errnum, fault.errnum);
    EXPECT_EQ(message.english(), files::describe(fault));
}

TEST(FaultMessage, EveryOperationHasItsOwnWording) {
    const Operation operations[] = {
        Operation::Use,    Operation::Open,       Operation::Read,         Operation::Write,
        Operation::Rename, Operation::OpenFolder, Operation::CreateFolder, Operation::FlushFolder};
    std::set<std::string> wordings;
    for (const Operation operation : operations) {
        const files::Fault fault = files::systemFault(operation, "/records/sub-01/a.tsv", EIO);
        const Message message = faultMessage(fault);
        SCOPED_TRACE(message.english());
        expectWordedAsFilesSaysIt(fault, message);
        wordings.insert(message.wording);
    }
    EXPECT_EQ(wordings.size(), std::size(operations));
}

TEST(FaultMessage, EveryWrongKindHasItsOwnWording) {
    const Entry found[] = {Entry::Link,   Entry::Fifo,   Entry::Device,
                           Entry::Socket, Entry::Folder, Entry::File};
    std::set<std::string> wordings;
    for (const Entry expected : {Entry::File, Entry::Folder})
        for (const Entry entry : found) {
            if (entry == expected)
                continue;
            const files::Fault fault = files::wrongKindFault("/records/x", entry, expected);
            // The record's own wording for a system fault does not hide what was found.
            for (const Message &message :
                 {faultMessage(fault), faultMessage(fault, Wording::OpenRecordFile)}) {
                SCOPED_TRACE(message.english());
                expectWordedAsFilesSaysIt(fault, message);
                wordings.insert(message.wording);
            }
        }
    EXPECT_EQ(wordings.size(), 10u);
}

TEST(FaultMessage, TheRecordNamesItsOwnFile) {
    const files::Fault fault = files::systemFault(Operation::Open, "/r/a.tsv", EACCES);
    const Message message = faultMessage(fault, Wording::OpenRecordFile);
    EXPECT_EQ(message, messageOf(Wording::OpenRecordFile, {"/r/a.tsv"}, EACCES));
    EXPECT_EQ(message.english(), "cannot open the record file /r/a.tsv: Permission denied");
}

} // namespace
} // namespace ombrevast::record
