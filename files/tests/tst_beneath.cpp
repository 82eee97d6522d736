// Folders and files reached through a folder's descriptor, on a real file
// system with links, FIFOs and folders planted where they do not belong.
#include "files/tests/tempfolder.h"

#include "files/beneath.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::files {
namespace {

// The temporary folder and its files (files/tests/tempfolder.h).
using namespace ombrevast::files::testing;

// Kinds of entry planted at the name "entry"; File serves only the folder tests.
enum class Plant { LinkToFile, LinkToFolder, DanglingLink, Fifo, Folder, File };

// name labels a failure; found is the wording the error message must contain.
struct Planted {
    const char *name;
    Plant plant;
    const char *found;
};

// Plants `plant` as `temp`/entry; the links point into `temp`/target(s).
void plant(const TempFolder &temp, Plant plant) {
    const std::string entry = temp / "entry";
    // targets is made for every plant, so the listings of it afterwards always have a folder to
    // read.
    ASSERT_EQ(::mkdir((temp / "targets").c_str(), 0700), 0);
    writeFile(temp / "target", "the user's own\n");
    switch (plant) {
    case Plant::LinkToFile:
        ASSERT_EQ(::symlink((temp / "target").c_str(), entry.c_str()), 0);
        break;
    case Plant::LinkToFolder:
        ASSERT_EQ(::symlink((temp / "targets").c_str(), entry.c_str()), 0);
        break;
    case Plant::DanglingLink:
        // The dangling link names something inside targets, so anything created through it would
        // appear in that folder.
        ASSERT_EQ(::symlink((temp / "targets/new").c_str(), entry.c_str()), 0);
        break;
    case Plant::Fifo:
        ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
        break;
    case Plant::Folder:
        ASSERT_EQ(::mkdir(entry.c_str(), 0700), 0);
        break;
    case Plant::File:
        writeFile(entry, "x");
        break;
    }
}

class WhereAFileBelongs : public ::testing::TestWithParam<Planted> {};

// Opening for appending, creating, reading: whatever is planted, nothing is
// opened through it and what a link points to stays as it is.
TEST_P(WhereAFileBelongs, IsRefusedNamingWhatIsThere) {
    const Planted &planted = GetParam();
    // Append, append with create, and read-only are each tried; with O_CREAT, a dangling link must
    // not lead to a file being created at its target.
    for (const int flags : {O_RDWR | O_APPEND, O_RDWR | O_APPEND | O_CREAT, O_RDONLY}) {
        TempFolder temp;
        plant(temp, planted.plant);
        const Descriptor folder = openFolder(temp.path(), temp.path());
        try {
            const Descriptor file =
                openFileAt(folder.get(), "entry", flags, Operation::Open, temp / "entry");
            ADD_FAILURE() << "opened " << planted.name;
        } catch (const FileError &error) {
            EXPECT_EQ(std::string(error.what()), "cannot use " + (temp / "entry") + ": it is " +
                                                     planted.found + ", not a file");
        }
        // The target's content and the empty targets folder show nothing was written or created
        // through a link.
        EXPECT_EQ(readFile(temp / "target"), "the user's own\n");
        EXPECT_TRUE(listFolder(temp / "targets").empty());
    }
}

// A regular file is not planted here, because it is what belongs where a file goes.
INSTANTIATE_TEST_SUITE_P(
    Planted, WhereAFileBelongs,
    ::testing::Values(Planted{"a link to a file", Plant::LinkToFile, "a symbolic link"},
                      Planted{"a link to a folder", Plant::LinkToFolder, "a symbolic link"},
                      Planted{"a dangling link", Plant::DanglingLink, "a symbolic link"},
                      Planted{"a FIFO", Plant::Fifo, "a FIFO"},
                      Planted{"a folder", Plant::Folder, "a folder"}));

class WhereAFolderBelongs : public ::testing::TestWithParam<Planted> {};

TEST_P(WhereAFolderBelongs, IsRefusedAndNothingIsMadeThrough) {
    const Planted &planted = GetParam();
    TempFolder temp;
    plant(temp, planted.plant);
    const Descriptor folder = openFolder(temp.path(), temp.path());
    // made starts true so the test shows that a refused call sets it to false.
    bool made = true;
    try {
        const Descriptor below = openOrMakeFolderAt(folder.get(), "entry", temp / "entry", &made);
        ADD_FAILURE() << "opened " << planted.name;
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot use " + (temp / "entry") + ": it is " + planted.found + ", not a folder");
    }
    EXPECT_FALSE(made);
    EXPECT_TRUE(listFolder(temp / "targets").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Planted, WhereAFolderBelongs,
    ::testing::Values(Planted{"a link to a folder", Plant::LinkToFolder, "a symbolic link"},
                      Planted{"a dangling link", Plant::DanglingLink, "a symbolic link"},
                      Planted{"a FIFO", Plant::Fifo, "a FIFO"},
                      Planted{"a file", Plant::File, "a file"}));

TEST(Beneath, AMissingFolderIsMadeAndAnExistingOneOpened) {
    TempFolder temp;
    const Descriptor root = openFolder(temp.path(), temp.path());
    // Starts false so the test shows the call sets it to true when it creates the folder.
    bool made = false;
    {
        const Descriptor below = openOrMakeFolderAt(root.get(), "sub-01", temp / "sub-01", &made);
        EXPECT_TRUE(made);
        // O_EXCL requires the file to be new inside the folder that was just made.
        const Descriptor file = openFileAt(below.get(), "a.tsv", O_WRONLY | O_CREAT | O_EXCL,
                                           Operation::Open, temp / "sub-01/a.tsv");
        ASSERT_TRUE(file.valid());
        ASSERT_EQ(::write(file.get(), "row\n", 4), 4);
    }
    // Opening the existing folder again reports that nothing was made.
    const Descriptor again = openOrMakeFolderAt(root.get(), "sub-01", temp / "sub-01", &made);
    EXPECT_FALSE(made);
    // The row written through the first folder's descriptor is read back through the new one.
    EXPECT_EQ(readFileAt(again.get(), "a.tsv", temp / "sub-01/a.tsv"), "row\n");
    // A missing file without O_CREAT is no fault: the caller decides.
    const Descriptor missing =
        openFileAt(again.get(), "b.tsv", O_RDONLY, Operation::Open, temp / "sub-01/b.tsv");
    EXPECT_FALSE(missing.valid());
    // errno is read straight after the call, before any other call can change it.
    EXPECT_EQ(errno, ENOENT);
}

// The folder given by its path may be a link: the user chose it.
TEST(Beneath, TheFirstFolderMayBeALink) {
    TempFolder temp;
    ASSERT_EQ(::mkdir((temp / "real").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((temp / "real").c_str(), (temp / "chosen").c_str()), 0);
    // Unlike the names below it, the first folder is opened by its path even when that path is a
    // link.
    const Descriptor root = openFolder(temp / "chosen", temp / "chosen");
    const Descriptor below = openOrMakeFolderAt(root.get(), "beh", temp / "chosen/beh");
    // The new folder appears inside real, which shows it was created through the link.
    EXPECT_EQ(listFolder(temp / "real"), std::vector<std::string>{"beh"});
}

} // namespace
} // namespace ombrevast::files
