// The transform from sRGB to the display: against Little CMS run on each
// pixel directly, against Pillow's ImageCms (an independent program), and
// the identity without a profile.
#include "colour/colourtransform.h"
#include "colour/displayprofile.h"
#include "colour/picturecolour.h"
#include "colour/tests/madeprofiles.h"
#include "stimuli/pictureset.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <QImage>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unordered_map>

using namespace ombrevast::colour;
using namespace ombrevast::colour::testing;

namespace {

// A picture of every colour on a grid of 65 levels per channel (0, 4, ...,
// 252, 255), then random colours: 530 x 530.
QImage manyColours() {
    // Format_RGB32 stores each pixel as 0xffRRGGBB, and both branches below set the top byte to
    // 0xff. 530 x 530 is 280 900 pixels: the first 274 625 (65 cubed) walk the grid and the
    // remaining 6 275 are random.
    QImage picture(530, 530, QImage::Format_RGB32);
    // A fixed seed, so every run tests the same random colours and a failure can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::uint32_t> anyColour(0, 0xffffff);
    // Grid index to channel value: 4 * i, with index 64 (which gives 256) clipped to 255 so that
    // the grid reaches full intensity.
    const auto level = [](int i) { return std::min(255, 4 * i); };
    int i = 0;
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(picture.scanLine(y));
        // i counts pixels in row order across the whole picture, not within one row, so the grid
        // runs on from row to row.
        for (int x = 0; x < picture.width(); ++x, ++i) {
            // Red is the slowest index and blue the fastest. For example, i = 4226 (65 * 65 + 1)
            // gives red level(1) = 4, green level(0) = 0 and blue level(1) = 4.
            if (i < 65 * 65 * 65)
                row[x] = qRgb(level(i / 4225), level(i / 65 % 65), level(i % 65));
            else
                row[x] = 0xff000000u | anyColour(random);
        }
    }
    return picture;
}

// Little CMS's float transform run on one pixel at a time, the result
// rounded to the nearest 8-bit value and clipped to 0..255. Results are
// kept by colour, since the reference picture alone has 735 000 pixels.
class DirectTransform {
public:
    // The profile is parsed from the same bytes the ColourTransform under test gets, so both sides
    // see one profile. cmsFLAGS_NOCACHE stops Little CMS from reusing the previous pixel's result,
    // so every call is evaluated afresh.
    explicit DirectTransform(const std::vector<std::uint8_t> &bytes) {
        m_srgb = cmsCreate_sRGBProfile();
        m_display = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        m_transform = cmsCreateTransform(m_srgb, TYPE_RGB_FLT, m_display, TYPE_RGB_FLT,
                                         INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    }
    ~DirectTransform() {
        cmsDeleteTransform(m_transform);
        cmsCloseProfile(m_display);
        cmsCloseProfile(m_srgb);
    }
    // Copying is refused because two copies would each release the same Little CMS handles in
    // their destructors.
    DirectTransform(const DirectTransform &) = delete;
    DirectTransform &operator=(const DirectTransform &) = delete;

    // Each distinct colour is computed once. try_emplace inserts a placeholder 0 and reports
    // whether the key was new, and only then is the real value filled in. The key includes the
    // alpha byte, so 0x123456 and 0xff123456 are cached apart even though they give the same
    // result.
    QRgb operator()(QRgb rgb) const {
        const auto [at, isNew] = m_done.try_emplace(rgb, 0);
        if (isNew)
            at->second = transform(rgb);
        return at->second;
    }

private:
    // Channels are scaled to 0..1, as Little CMS's float RGB expects. Alpha is ignored, and qRgb
    // makes the result opaque.
    QRgb transform(QRgb rgb) const {
        const float in[3] = {static_cast<float>(qRed(rgb)) / 255.0f,
                             static_cast<float>(qGreen(rgb)) / 255.0f,
                             static_cast<float>(qBlue(rgb)) / 255.0f};
        float out[3];
        cmsDoTransform(m_transform, in, out, 1);
        int v[3];
        // Out-of-gamut results fall outside 0..1 and are clamped before scaling. So 1.02 gives 255
        // and -0.01 gives 0, while 0.5 gives 127.5, which lround takes to 128. A NaN passes
        // through std::clamp unchanged, so it is mapped to 0 first.
        for (int c = 0; c < 3; ++c)
            v[c] = std::isnan(out[c])
                       ? 0
                       : static_cast<int>(std::lround(255.0f * std::clamp(out[c], 0.0f, 1.0f)));
        return qRgb(v[0], v[1], v[2]);
    }

    // Mutable so that the const operator() can fill it. Each source pixel maps to its expected
    // display pixel.
    mutable std::unordered_map<QRgb, QRgb> m_done;
    cmsHPROFILE m_srgb;
    cmsHPROFILE m_display;
    cmsHTRANSFORM m_transform;
};

// One display profile under test: a name for the failure trace, and the profile's raw ICC bytes.
struct Target {
    const char *name;
    std::vector<std::uint8_t> bytes;
};

// Profiles read from kIccDir and profiles built by makeProfile. Each one is run through every
// check in EachDistinctColourAsLittleCmsGivesItDirectly.
std::vector<Target> targets() {
    return {
        {"Adobe RGB (1998) file", fileBytes(kIccDir + "compatibleWithAdobeRGB1998.icc")},
        {"sRGB file, curves as tables", fileBytes(kIccDir + "sRGB.icc")},
        {"ECI RGB v2 file, D50 white", fileBytes(kIccDir + "LStar-RGB.icc")},
        {"made P3", makeProfile({kP3Red, kP3Green, kP3Blue, kD65})},
        // Inside sRGB's gamut: saturated colours clip.
        {"made narrow gamut",
         makeProfile({{0.55, 0.33}, {0.32, 0.5}, {0.18, 0.12}, kD65, Curve::Gamma22})},
        {"made P3 as lookup tables",
         makeProfile({kP3Red, kP3Green, kP3Blue, kD65, Curve::Gamma22, false, true})},
    };
}

// expectedOf maps each pixel of expectedImage (the source) to the value actual should hold there.
// Every mismatch is counted but only the first five are reported, so a wholly wrong picture does
// not flood the log. The caller asserts on the returned count.
int countDifferences(const QImage &actual, const QImage &expectedImage,
                     const std::function<QRgb(QRgb)> &expectedOf) {
    int differences = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb expected = expectedOf(expectedImage.pixel(x, y));
            if (actual.pixel(x, y) != expected && ++differences <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex
                              << actual.pixel(x, y) << " for " << expectedImage.pixel(x, y)
                              << ", expected " << expected;
        }
    return differences;
}

} // namespace

TEST(ColourTransform, EachDistinctColourAsLittleCmsGivesItDirectly) {
    const auto pictures = ombrevast::stimuli::PictureSet::loadEmbedded();
    bool first = true;
    for (const Target &target : targets()) {
        SCOPED_TRACE(target.name);
        // Both sides are built from the same bytes: readGoodProfile for the code under test,
        // DirectTransform for the reference.
        const ColourTransform transform(readGoodProfile(target.bytes));
        const DirectTransform direct(target.bytes);
        // For one profile, the reference picture too (135 000 colours), and
        // the work split among threads each way.
        QList<QImage> sources{manyColours(), pictures.level(13)};
        // first is true only for the first target, so only that target adds the reference picture
        // and tries 1, 2 and 3 threads. Every later target runs with 2 threads.
        if (first)
            sources.append(pictures.reference());
        const std::vector<int> threadCounts =
            first ? std::vector<int>{1, 2, 3} : std::vector<int>{2};
        first = false;
        // The expected pictures are built once per target and reused for every thread count.
        QList<QImage> expected;
        for (const QImage &source : sources) {
            QImage &e = expected.emplace_back(source.size(), QImage::Format_RGB32);
            for (int y = 0; y < source.height(); ++y) {
                const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
                auto *out = reinterpret_cast<QRgb *>(e.scanLine(y));
                for (int x = 0; x < source.width(); ++x)
                    out[x] = direct(in[x]);
            }
        }
        for (const int threads : threadCounts) {
            SCOPED_TRACE(threads);
            const QList<QImage> results = transformPictures(transform, sources, threads);
            ASSERT_EQ(results.size(), sources.size());
            for (qsizetype i = 0; i < sources.size(); ++i) {
                EXPECT_EQ(results[i].format(), QImage::Format_RGB32);
                // Whole pictures are compared first, which is fast. Only on a mismatch is every
                // pixel checked again, to count and report the differing ones.
                if (results[i] != expected[i]) {
                    EXPECT_EQ(countDifferences(results[i], sources[i], std::cref(direct)), 0);
                }
            }
        }
        // Single colours outside any picture go through colour() and must match the per-pixel
        // reference too. They include black, white, mid-grey and the three primaries.
        for (const QRgb surround : {0x000000u, 0xffffffu, 0x808080u, 0xff0000u, 0x00ff00u,
                                    0x0000ffu, 0x123456u, 0xf0f0f0u})
            EXPECT_EQ(transform.colour(surround), direct(surround)) << std::hex << surround;
        // transformColour takes a QColor, and its rgb() carries alpha 0xff, as direct's result
        // does.
        EXPECT_EQ(transformColour(transform, QColor(0x12, 0x34, 0x56)).rgb(), direct(0x123456));
    }
}

TEST(ColourTransform, InPlaceAndPaddedRows) {
    const std::vector<std::uint8_t> bytes = fileBytes(kIccDir + "compatibleWithAdobeRGB1998.icc");
    const ColourTransform transform(readGoodProfile(bytes));
    const DirectTransform direct(bytes);
    const QImage source = manyColours();
    // In place, one span for the whole picture.
    QImage inPlace = source.copy();
    // Format_RGB32 rows are 530 * 4 bytes with no padding, so one span of width * height covers
    // every pixel in order.
    std::span<std::uint32_t> all(reinterpret_cast<std::uint32_t *>(inPlace.bits()),
                                 static_cast<std::size_t>(inPlace.width() * inPlace.height()));
    // The input and output spans name the same memory, so the check passes only if pixels() can
    // read and write one buffer.
    const std::span<const std::uint32_t> asSource(all);
    transform.pixels(std::span(&asSource, 1), std::span(&all, 1));
    EXPECT_EQ(countDifferences(inPlace, source, std::cref(direct)), 0);
    // Rows padded to more than their pixels, and another format Qt converts.
    const QImage padded = source.copy(0, 0, 77, 91).convertToFormat(QImage::Format_RGB888);
    ASSERT_GT(padded.bytesPerLine(), 77 * 3);
    const QImage result = transformPictures(transform, {padded}).front();
    EXPECT_EQ(countDifferences(result, padded, std::cref(direct)), 0);
}

TEST(ColourTransform, WithoutAProfileThePixelsAreTheStoredOnes) {
    const ColourTransform transform(DisplayProfile::srgbStandIn());
    EXPECT_TRUE(transform.isIdentity());
    const auto pictures = ombrevast::stimuli::PictureSet::loadEmbedded();
    const QList<QImage> all = pictures.all();
    const QList<QImage> shown = transformPictures(transform, all);
    // Every embedded picture comes back, 14 in all.
    ASSERT_EQ(shown.size(), 14);
    for (qsizetype i = 0; i < all.size(); ++i) {
        // The very pixels, shared.
        EXPECT_EQ(shown[i].constBits(), all[i].constBits());
        EXPECT_EQ(shown[i], all[i]);
    }
    QImage copy = manyColours();
    // Unlike the in-place test, the output is a separate buffer, so the identity path must copy
    // the pixels across.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(copy.width() * copy.height()));
    const std::span<const std::uint32_t> in(reinterpret_cast<const std::uint32_t *>(copy.bits()),
                                            out.size());
    const std::span<std::uint32_t> outSpan(out);
    transform.pixels(std::span(&in, 1), std::span(&outSpan, 1));
    EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin()));
    // colour() sets the alpha byte to 0xff even when the input has none.
    EXPECT_EQ(transform.colour(0x123456), 0xff123456u);
}

namespace {

// Missing lets the test skip where Pillow cannot be run, instead of failing.
enum class Pillow { Ran, Missing, Failed };

// Runs the Pillow script on pairs of files, in and out.
Pillow runPillow(const std::string &profile, int flags, const QStringList &pairs) {
    // Every argument is single-quoted for the shell. The order is the interpreter, the script, the
    // profile path and the flags, then each path in the order given, input before output.
    std::string command = std::string("'") + OMBREVAST_PIL_PYTHON + "' '" + OMBREVAST_PIL_SCRIPT +
                          "' '" + profile + "' " + std::to_string(flags);
    for (const QString &path : pairs)
        command += " '" + path.toStdString() + "'";
    // std::system returns a wait status, decoded with the sys/wait.h macros. A child ended by a
    // signal counts as Failed.
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status))
        return Pillow::Failed;
    // 127 is the shell's status for a command it cannot find, and 3 is treated as the script
    // reporting that Pillow or ImageCms is absent. Both give Missing.
    if (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 127)
        return Pillow::Missing;
    return WEXITSTATUS(status) == 0 ? Pillow::Ran : Pillow::Failed;
}

struct Differences {
    int largest = 0;
    long channels = 0; // channels that differ at all
};

// largest is the biggest absolute difference in any one channel. channels counts the channels that
// differ, so one pixel can add up to 3.
Differences compare(const QImage &ours, const QImage &theirs) {
    Differences d;
    EXPECT_EQ(ours.size(), theirs.size());
    // Pillow's output is read back from PPM and converted here, so that both pictures can be read
    // as 32-bit pixels.
    const QImage other = theirs.convertToFormat(QImage::Format_RGB32);
    // The loops cover only the overlap, so a size mismatch, already reported above, cannot read
    // past either picture.
    for (int y = 0; y < std::min(ours.height(), other.height()); ++y)
        for (int x = 0; x < std::min(ours.width(), other.width()); ++x) {
            const QRgb a = reinterpret_cast<const QRgb *>(ours.constScanLine(y))[x];
            const QRgb b = reinterpret_cast<const QRgb *>(other.constScanLine(y))[x];
            for (const int diff : {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))}) {
                d.largest = std::max(d.largest, diff);
                d.channels += diff != 0;
            }
        }
    return d;
}

} // namespace

TEST(ColourTransform, WithinOneOfPillowsImageCms) {
    const std::string profile = kIccDir + "compatibleWithAdobeRGB1998.icc";
    const ColourTransform transform(readGoodProfile(fileBytes(profile)));
    QList<QImage> sources = ombrevast::stimuli::PictureSet::loadEmbedded().all();
    // The grid and random colours are added to the embedded pictures.
    sources.append(manyColours());
    const QList<QImage> ours = transformPictures(transform, sources);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList unoptimised, optimised;
    // Each list holds (input, output) pairs, so the output for picture i sits at index 2 * i + 1.
    for (qsizetype i = 0; i < sources.size(); ++i) {
        // Binary PPM: plain 8-bit RGB that both read and write quickly.
        const QString in = dir.filePath(QString("in%1.ppm").arg(i));
        ASSERT_TRUE(sources[i].convertToFormat(QImage::Format_RGB888).save(in));
        unoptimised << in << dir.filePath(QString("exact%1.ppm").arg(i));
        optimised << in << dir.filePath(QString("fast%1.ppm").arg(i));
    }
    // 256: cmsFLAGS_NOOPTIMIZE, the transform evaluated at Little CMS's
    // 16-bit precision; 0: Pillow's default, the optimised 8-bit tables.
    const Pillow ran = runPillow(profile, 256, unoptimised);
    if (ran == Pillow::Missing)
        GTEST_SKIP() << "Pillow with ImageCms is missing for " OMBREVAST_PIL_PYTHON
                        " (Debian package python3-pil; the python3 on PATH may be another)";
    ASSERT_EQ(ran, Pillow::Ran) << "the Pillow script failed";
    // The second run is made only once the first has shown that Pillow runs at all.
    ASSERT_EQ(runPillow(profile, 0, optimised), Pillow::Ran) << "the Pillow script failed";

    Differences exact, fast;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(i);
        const Differences e = compare(ours[i], QImage(unoptimised[2 * i + 1]));
        const Differences f = compare(ours[i], QImage(optimised[2 * i + 1]));
        // Totals across all pictures for the summary: the largest of the largest differences, and
        // the sum of the differing channels.
        exact = {std::max(exact.largest, e.largest), exact.channels + e.channels};
        fast = {std::max(fast.largest, f.largest), fast.channels + f.channels};
        EXPECT_LE(e.largest, 1);
        // Pillow's default tables land up to 2 away over all 2^24 colours.
        EXPECT_LE(f.largest, 2);
    }
    // The totals are printed and recorded as test properties, so the closeness of the agreement is
    // visible even when the test passes.
    std::printf("against Pillow, unoptimised: largest difference %d, %ld channels differ;\n"
                "against Pillow's default 8-bit tables: largest %d, %ld channels differ\n",
                exact.largest, exact.channels, fast.largest, fast.channels);
    RecordProperty("largest_difference_unoptimised", exact.largest);
    RecordProperty("largest_difference_default", fast.largest);
}
