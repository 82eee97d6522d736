// Damaged and unsuitable profiles: each is refused with a fault that names
// what is wrong, and the display is taken as sRGB.
#include "colour/display.h"
#include "colour/displayprofile.h"
#include "colour/tests/madeprofiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace ombrevast::colour;
using namespace ombrevast::colour::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes value big-endian, as ICC stores numbers. For example, put32(b, 0, 130) puts 00 00 00 82
// in bytes 0 to 3.
void put32(Bytes &bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Copies exactly four characters, with no terminator, over a signature.
void putText(Bytes &bytes, std::size_t at, const char *four) {
    std::memcpy(bytes.data() + at, four, 4);
}

// The byte at which the tag table entry for `tag` starts.
std::size_t entryOf(const Bytes &bytes, const char *tag) {
    // The tag count is the big-endian number at byte 128. Entries of 12 bytes follow from byte
    // 132, each holding a signature, an offset and a size.
    const std::size_t count = std::size_t{bytes[128]} << 24 | std::size_t{bytes[129]} << 16 |
                              std::size_t{bytes[130]} << 8 | bytes[131];
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 132 + 12 * i;
        if (std::memcmp(bytes.data() + entry, tag, 4) == 0)
            return entry;
    }
    // Marks the test failed and returns the first entry's position, so the caller can go on.
    ADD_FAILURE() << "no tag " << tag;
    return 132;
}

std::size_t dataOf(const Bytes &bytes, const char *tag) {
    const std::size_t entry = entryOf(bytes, tag);
    // The entry's second field: the offset of the tag's data from the start of the profile.
    return std::size_t{bytes[entry + 4]} << 24 | std::size_t{bytes[entry + 5]} << 16 |
           std::size_t{bytes[entry + 6]} << 8 | bytes[entry + 7];
}

// icc-profiles-free's sRGB: v2, no 'chad', curv tables of 1024 entries.
Bytes srgbFile() {
    return fileBytes(kIccDir + "sRGB.icc");
}
// Little CMS's v4: 'chad' and parametric curves.
Bytes madeV4() {
    return makeProfile({kP3Red, kP3Green, kP3Blue, kD65});
}

struct Damage {
    const char *name;
    // A function, so each case builds fresh bytes when the loop reaches it.
    std::function<Bytes()> bytes;
    const char *fault; // a part of the fault that names it
};

// Takes the bytes by value, so the change lands on a copy that is then returned.
Bytes changed(Bytes bytes, const std::function<void(Bytes &)> &change) {
    change(bytes);
    return bytes;
}

} // namespace

TEST(DamagedProfiles, EachIsRefusedWithItsFaultNamed) {
    // Each case builds its damaged bytes and gives part of the fault expected for it. A tag count
    // of 1000 needs 132 + 12 × 1000 = 12132 bytes. A header size of 130 is below the 132 taken by
    // the header and the tag count. The byte 1 in 'ac\x01p' is not printable, so the fault shows
    // it as \x01.
    const Damage cases[] = {
        {"empty", [] { return Bytes{}; }, "empty: no bytes at all"},
        {"header cut short",
         [] {
             const Bytes whole = srgbFile();
             // 100 bytes, short of the 128-byte header.
             return Bytes(whole.begin(), whole.begin() + 100);
         },
         "truncated header: 100 bytes of the 128"},
        {"no signature",
         [] { return changed(srgbFile(), [](Bytes &b) { putText(b, 36, "ac\x01p"); }); },
         "not an ICC profile: no 'acsp' signature at byte 36 (found 'ac\\x01p')"},
        {"cut in half",
         [] {
             const Bytes whole = srgbFile();
             // Half of the 6922 bytes the header gives.
             return Bytes(whole.begin(), whole.begin() + 3461);
         },
         "truncated: the header gives 6922 bytes, 3461 are there"},
        {"a size too small for a tag table",
         [] { return changed(srgbFile(), [](Bytes &b) { put32(b, 0, 130); }); },
         "the header gives a size of 130 bytes"},
        {"tag table running past the end",
         [] { return changed(srgbFile(), [](Bytes &b) { put32(b, 128, 1000); }); },
         "truncated tag table: 1000 tags need 12132 bytes, the profile has 6922"},
        {"tag past the end",
         [] {
             // Points rTRC's offset at 6900. Its 2060 bytes (a 12-byte header plus 1024 two-byte
             // entries) would end at 8960, past 6922.
             return changed(srgbFile(), [](Bytes &b) { put32(b, entryOf(b, "rTRC") + 4, 6900); });
         },
         "tag 'rTRC' lies outside the profile: bytes 6900 to 8960 of 6922"},
        {"tag over the header",
         [] { return changed(srgbFile(), [](Bytes &b) { put32(b, entryOf(b, "gXYZ") + 4, 0); }); },
         "tag 'gXYZ' lies outside the profile"},
        {"tag too short for a type",
         [] { return changed(srgbFile(), [](Bytes &b) { put32(b, entryOf(b, "bXYZ") + 8, 4); }); },
         "tag 'bXYZ' is 4 bytes long, too short for any tag type"},
        {"colorant of another type",
         [] {
             // Overwrites the type signature at the start of rXYZ's data, so a colorant claims to
             // be a curve.
             return changed(srgbFile(), [](Bytes &b) { putText(b, dataOf(b, "rXYZ"), "curv"); });
         },
         "tag 'rXYZ' (red colorant, stored as type 'curv') is damaged"},
        {"tone curve of an unknown type",
         [] {
             return changed(srgbFile(), [](Bytes &b) { putText(b, dataOf(b, "gTRC"), "junk"); });
         },
         "tag 'gTRC' (green tone curve, stored as type 'junk') is damaged"},
        {"tone curve table longer than its tag",
         [] {
             // The curve's entry count sits 8 bytes into its data; 60000 entries need 120000
             // bytes, far more than the tag holds.
             return changed(srgbFile(), [](Bytes &b) { put32(b, dataOf(b, "bTRC") + 8, 60000); });
         },
         "tag 'bTRC' (blue tone curve, stored as type 'curv') is damaged"},
        {"description of an unknown type",
         [] {
             return changed(srgbFile(), [](Bytes &b) { putText(b, dataOf(b, "desc"), "what"); });
         },
         "tag 'desc' (description, stored as type 'what') is damaged"},
        {"colorant missing",
         [] {
             // Renaming the entry leaves the table with no gXYZ.
             return changed(srgbFile(), [](Bytes &b) { putText(b, entryOf(b, "gXYZ"), "gXYy"); });
         },
         "tag 'gXYZ' (green colorant) is missing"},
        {"v2 without a white point",
         [] {
             // The sRGB file has no 'chad', so the fault names 'wtpt' as needed without it.
             return changed(srgbFile(), [](Bytes &b) { putText(b, entryOf(b, "wtpt"), "wtpT"); });
         },
         "tag 'wtpt' (media white point, needed without 'chad') is missing"},
        {"white point of no light",
         [] {
             // The three XYZ numbers follow the 8 bytes of type signature and reserved field; all
             // zero is no colour.
             return changed(srgbFile(), [](Bytes &b) {
                 for (std::size_t i = 0; i < 3; ++i)
                     put32(b, dataOf(b, "wtpt") + 8 + 4 * i, 0);
             });
         },
         "tag 'wtpt' (media white point) is not a colour"},
        {"singular chromatic adaptation",
         [] {
             // Uses madeV4, since the sRGB file has no 'chad'; all nine matrix entries are zeroed.
             return changed(madeV4(), [](Bytes &b) {
                 for (std::size_t i = 0; i < 9; ++i)
                     put32(b, dataOf(b, "chad") + 8 + 4 * i, 0);
             });
         },
         "tag 'chad' (chromatic adaptation) is a singular matrix"},
        {"colorants of no light",
         [] {
             // A zero red colorant is a zero column, so the three colorants form a singular
             // matrix.
             return changed(srgbFile(), [](Bytes &b) {
                 for (std::size_t i = 0; i < 3; ++i)
                     put32(b, dataOf(b, "rXYZ") + 8 + 4 * i, 0);
             });
         },
         "the colorants 'rXYZ', 'gXYZ' and 'bXYZ' form a singular matrix"},
        {"grey", [] { return fileBytes(kIccDir + "Gray.icc"); },
         "colour space 'GRAY' (grey), not RGB"},
        {"CMYK", [] { return changed(srgbFile(), [](Bytes &b) { putText(b, 16, "CMYK"); }); },
         "colour space 'CMYK' (CMYK), not RGB"},
        {"input device class",
         [] { return changed(srgbFile(), [](Bytes &b) { putText(b, 12, "scnr"); }); },
         "class 'scnr' (input device), not 'mntr' (display)"},
        {"device link class",
         [] { return changed(madeV4(), [](Bytes &b) { putText(b, 12, "link"); }); },
         "class 'link' (device link), not 'mntr' (display)"},
        {"colour space class, Lab", [] { return fileBytes(kIccDir + "ITULab.icc"); },
         "class 'spac' (colour space), not 'mntr' (display)"},
        {"abstract class", [] { return fileBytes(kIccDir + "CineLogCurve.icc"); },
         "class 'abst' (abstract), not 'mntr' (display)"},
        {"connection space of neither XYZ nor Lab",
         [] { return changed(srgbFile(), [](Bytes &b) { putText(b, 20, "RGB "); }); },
         "connection space 'RGB ', neither XYZ nor Lab"},
    };
    // Each case is read twice: by readDisplayProfile for its fault, and through displayFromBytes
    // for the Display a root window property would give.
    for (const Damage &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.bytes();
        const ProfileReading reading = readDisplayProfile(bytes);
        EXPECT_FALSE(reading.profile.has_value());
        EXPECT_NE(reading.fault.find(c.fault), std::string::npos) << reading.fault;
        // Prints each fault, so the full messages can be read in the test's output.
        std::printf("%s: %s\n", c.name, reading.fault.c_str());

        const Display display =
            displayFromBytes(bytes, {ProfileOrigin::Kind::RootWindowProperty, "_ICC_PROFILE"});
        EXPECT_EQ(display.status, Display::Status::Damaged);
        EXPECT_TRUE(display.profile.isSrgbStandIn());
        EXPECT_EQ(display.warning().english(),
                  "display profile from root window property _ICC_PROFILE is "
                  "damaged: " +
                      reading.fault + "; the display is taken as sRGB");
        EXPECT_EQ(display.source(), "none: taken as sRGB (root window property _ICC_PROFILE is "
                                    "damaged: " +
                                        reading.fault + ")");
    }
}

TEST(DamagedProfiles, TheUndamagedOriginalsAreRead) {
    // So that each damage above is what the reader refuses.
    for (const Bytes &bytes : {srgbFile(), madeV4()}) {
        const ProfileReading reading = readDisplayProfile(bytes);
        EXPECT_TRUE(reading.profile.has_value()) << reading.fault;
    }
    // Bytes after the profile's own size are not the profile's.
    Bytes padded = srgbFile();
    // Adds 100 bytes of 0xee past the 6922 the header gives; the read must stop at the header's
    // size.
    padded.resize(padded.size() + 100, 0xee);
    EXPECT_TRUE(readDisplayProfile(padded).profile.has_value());
}

namespace {

class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A directory per process id, so test runs at the same time do not share files.
        m_dir = std::filesystem::temp_directory_path() /
                ("ombrevast-colour-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string write(const char *name, const Bytes &bytes) {
        const std::filesystem::path path = m_dir / name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path m_dir;
};

} // namespace

TEST_F(ProfileFiles, AFileIsReadOrItsFaultNamed) {
    const Bytes good = fileBytes(kIccDir + "compatibleWithAdobeRGB1998.icc");
    const std::string goodPath = write("display.icc", good);
    const Display display = displayFromFile(goodPath);
    EXPECT_EQ(display.status, Display::Status::Profile);
    EXPECT_EQ(display.profile.bytes(), good);
    EXPECT_EQ(display.source(), "file " + goodPath);
    EXPECT_TRUE(display.warning().empty());

    // 300 of the 580 bytes this file's header gives.
    const std::string cutPath = write("cut.icc", Bytes(good.begin(), good.begin() + 300));
    const Display cut = displayFromFile(cutPath);
    EXPECT_EQ(cut.status, Display::Status::Damaged);
    EXPECT_EQ(cut.warning().english(),
              "display profile from file " + cutPath +
                  " is damaged: truncated: the header gives 580 bytes, 300 are "
                  "there; the display is taken as sRGB");

    // Never written, so reading it fails with ENOENT.
    const std::string missing = (m_dir / "missing.icc").string();
    const Display absent = displayFromFile(missing);
    EXPECT_EQ(absent.status, Display::Status::Unreadable);
    EXPECT_TRUE(absent.profile.isSrgbStandIn());
    EXPECT_EQ(absent.warning().errnum, ENOENT);
    EXPECT_EQ(absent.warning().english(),
              "display profile file " + missing + " cannot be read: No such file or directory");

    // The directory itself exists but is not a file, so it is Unreadable with EISDIR.
    const Display folder = displayFromFile(m_dir.string());
    EXPECT_EQ(folder.status, Display::Status::Unreadable);
    EXPECT_EQ(folder.fault, "Is a directory");
    EXPECT_EQ(folder.warning().errnum, EISDIR);
}

TEST(NoProfile, TheDisplayIsTakenAsSrgbAndSaysSo) {
    const Display display =
        displayWithoutProfile({ProfileOrigin::Kind::RootWindowProperty, "_ICC_PROFILE"});
    EXPECT_EQ(display.status, Display::Status::NoProfile);
    EXPECT_TRUE(display.profile.isSrgbStandIn());
    EXPECT_EQ(display.source(), "none: taken as sRGB");
    EXPECT_TRUE(display.warning().empty());
}
