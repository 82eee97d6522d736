// The one atomic file writer, on a real file system.
#include "files/tests/tempfolder.h"

#include "files/atomicwrite.h"

#include <cerrno>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ombrevast::files {
namespace {

// The temporary folder and its files (files/tests/tempfolder.h).
using namespace ombrevast::files::testing;

TEST(AtomicWrite, ReplacesWholeAndLeavesNoTemporaryFile) {
    TempFolder temp;
    writeFile(temp / "a.json", "old\n");
    writeFileAtomically(temp / "a.json", "new\n");
    EXPECT_EQ(readFile(temp / "a.json"), "new\n");
    // The whole folder is listed, hidden names included, so any leftover temporary file would show
    // up here.
    EXPECT_EQ(listFolder(temp.path()), std::vector<std::string>{"a.json"});
}

TEST(AtomicWrite, BytesAreWrittenAsTheyAreReadableByAll) {
    TempFolder temp;
    // The bytes include 0 and 0xff, so a write that stopped at a NUL or altered high bytes would
    // fail the comparison.
    const std::vector<std::uint8_t> bytes{'B', 'M', 0, 0xff, '\n'};
    writeFileAtomically(temp / "Image05.bmp", bytes);
    // The explicit length of 5 keeps the embedded NUL in the expected string.
    EXPECT_EQ(readFile(temp / "Image05.bmp"), std::string("BM\0\xff\n", 5));
    struct stat info {};
    ASSERT_EQ(::stat((temp / "Image05.bmp").c_str(), &info), 0);
    // Only the permission bits are compared: 0644 is read and write for the owner, read only for
    // group and others.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(AtomicWrite, AFailureNamesTheFileAndKeepsTheOldOne) {
    TempFolder temp;
    // A folder in the file's place: the rename fails after the temporary file was written.
    ASSERT_EQ(::mkdir((temp / "a.json").c_str(), 0777), 0);
    // The file inside the folder lets the test check afterwards that the folder's contents
    // survived the failed write.
    writeFile(temp / "a.json/inside", "x");
    try {
        writeFileAtomically(temp / "a.json", "new\n");
        FAIL() << "no error";
    } catch (const WriteError &error) {
        // Only the path followed by a colon is required; the system's reason after it is not
        // checked.
        EXPECT_NE(std::string(error.what()).find(temp / "a.json:"), std::string::npos)
            << error.what();
    }
    // The temporary file written before the rename failed must be gone, leaving only the planted
    // folder.
    EXPECT_EQ(listFolder(temp.path()), std::vector<std::string>{"a.json"});
    EXPECT_EQ(readFile(temp / "a.json/inside"), "x");
}

TEST(AtomicWrite, AMissingFolderIsNamedAndNothingIsMade) {
    TempFolder temp;
    try {
        writeFileAtomically(temp / "missing/Image05.bmp", "x");
        FAIL() << "no error";
    } catch (const WriteError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot write " + (temp / "missing/Image05.bmp") + ": No such file or directory");
        EXPECT_EQ(error.fault().operation, Operation::Write);
        EXPECT_EQ(error.fault().errnum, ENOENT);
    }
    // Not even the missing folder may be created.
    EXPECT_TRUE(listFolder(temp.path()).empty());
}

// A link, a FIFO or a folder planted where the file belongs is refused and
// left as it is; what the link points to is never written.
TEST(AtomicWrite, RefusesAnEntryThatIsNotAFile) {
    struct Case {
        const char *found;
        Entry entry;
        // A plain function pointer, so each case's plant is a captureless lambda.
        void (*plant)(const TempFolder &);
    };
    const Case cases[] = {
        {"a symbolic link", Entry::Link,
         [](const TempFolder &temp) {
             // The link points at an existing file with known content, so a write that followed
             // the link would change that file.
             ASSERT_EQ(::symlink((temp / "target").c_str(), (temp / "a.json").c_str()), 0);
         }},
        {"a FIFO", Entry::Fifo,
         [](const TempFolder &temp) { ASSERT_EQ(::mkfifo((temp / "a.json").c_str(), 0600), 0); }},
        {"a folder", Entry::Folder,
         [](const TempFolder &temp) { ASSERT_EQ(::mkdir((temp / "a.json").c_str(), 0700), 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.found);
        // Each case gets a fresh folder so the planted entries do not collide.
        TempFolder temp;
        writeFile(temp / "target", "the user's own\n");
        c.plant(temp);
        try {
            writeFileAtomically(temp / "a.json", "planted\n");
            ADD_FAILURE() << "no error";
        } catch (const WriteError &error) {
            EXPECT_EQ(std::string(error.what()),
                      "cannot use " + (temp / "a.json") + ": it is " + c.found + ", not a file");
            EXPECT_EQ(error.fault().found, c.entry);
            EXPECT_EQ(error.fault().expected, Entry::File);
        }
        EXPECT_EQ(readFile(temp / "target"), "the user's own\n");
        // Both the planted entry and the target remain, and no temporary file is left.
        EXPECT_EQ(listFolder(temp.path()), (std::vector<std::string>{"a.json", "target"}));
    }
}

} // namespace
} // namespace ombrevast::files
