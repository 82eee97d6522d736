// What the program reads of a display profile, against published values and
// against profiles made here with known truth.
#include "colour/displayprofile.h"
#include "colour/tests/madeprofiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <array>
#include <cmath>

using namespace ombrevast::colour;
using namespace ombrevast::colour::testing;

namespace {

// Each coordinate is checked on its own, and the failure message joins `what` and the axis, so a
// miss reads as, for example, "green y".
void expectNear(Chromaticity actual, Xy expected, double tolerance, const char *what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
}

// One tolerance covers all four chromaticities, so the caller picks it for the least precise of
// them.
void expectPrimaries(const DisplayColours &colours, Xy red, Xy green, Xy blue, Xy white,
                     double tolerance) {
    expectNear(colours.red, red, tolerance, "red");
    expectNear(colours.green, green, tolerance, "green");
    expectNear(colours.blue, blue, tolerance, "blue");
    expectNear(colours.white, white, tolerance, "white");
}

// IEC 61966-2-1.
constexpr Xy kSrgbRed{0.64, 0.33};
constexpr Xy kSrgbGreen{0.30, 0.60};
constexpr Xy kSrgbBlue{0.15, 0.06};
// Adobe RGB (1998) Color Image Encoding, version 2005-05, 4.3.1.1.
constexpr Xy kAdobeGreen{0.21, 0.71};
// 2.2 × 256 = 563.2, and the nearest step of 1/256 is 563/256; the Adobe case below compares the
// read gamma to this value with EXPECT_EQ, not with a tolerance.
constexpr double kAdobeGamma = 563.0 / 256.0; // 2.19921875
// ECI RGB v2 (European Color Initiative): primaries, D50 and the L* curve.
constexpr Xy kEciRed{0.67, 0.33};
constexpr Xy kEciGreen{0.21, 0.71};
constexpr Xy kEciBlue{0.14, 0.08};
constexpr Xy kD50{0.3457, 0.3585};

// Wrapped as a plain function so that it fits the `curve` function pointer in Published.
double srgbCurve(double v) {
    return curveValue(Curve::SrgbParametric, v);
}
// CIE L* as a tone curve: L* = 100 v.
double lStarCurve(double v) {
    // Inverts the CIE lightness formula: above L* = 8 it cubes (L* + 16) / 116, and below it uses
    // the linear segment. At v = 0.5, L* = 50 gives (66/116)³ ≈ 0.1842. Both branches give
    // 216/24389 ≈ 0.008856 at L* = 8.
    const double l = 100.0 * v;
    return l > 8.0 ? std::pow((l + 16.0) / 116.0, 3.0) : l * 27.0 / 24389.0;
}

// A stored profile keeps XYZ to 1/65536 and the published chromaticities
// have four decimals; icc-profiles-free's sRGB keeps its white at
// (0.31271, 0.32912).
constexpr double kStoredTolerance = 0.0005;

// One row per published file. The same expected curve is checked on all three channels.
struct Published {
    const char *file;
    Xy red, green, blue, white;
    double (*curve)(double); // null: the power kAdobeGamma
};

} // namespace

// Each file must give its published primaries and white within kStoredTolerance, report its curves
// as taken from tags, and match the expected curve at three drives on every channel.
TEST(PublishedProfiles, PrimariesWhiteAndCurvesAsPublished) {
    const Published cases[] = {
        {"sRGB.icc", kSrgbRed, kSrgbGreen, kSrgbBlue, kD65, srgbCurve},
        {"compatibleWithAdobeRGB1998.icc", kSrgbRed, kAdobeGreen, kSrgbBlue, kD65, nullptr},
        {"LStar-RGB.icc", kEciRed, kEciGreen, kEciBlue, kD50, lStarCurve},
    };
    for (const Published &c : cases) {
        SCOPED_TRACE(c.file);
        const DisplayProfile profile = readGoodProfile(fileBytes(kIccDir + c.file));
        const DisplayColours &colours = profile.colours();
        expectPrimaries(colours, c.red, c.green, c.blue, c.white, kStoredTolerance);
        EXPECT_TRUE(colours.curvesFromTags);
        for (const ToneCurve &curve : colours.curves) {
            if (!c.curve) {
                // One stored exponent: exactly that.
                EXPECT_TRUE(curve.isPower);
                EXPECT_EQ(curve.gamma, kAdobeGamma);
            } else {
                // A table or a parametric curve must not be called a power. The gamma is printed
                // on failure to show the value the reader settled on.
                EXPECT_FALSE(curve.isPower) << curve.gamma;
            }
            for (std::size_t i = 0; i < 3; ++i) {
                // at[i] is compared with the curve at drive 0.25·(i + 1), that is at 0.25, 0.5 and
                // 0.75. For Adobe at 0.5 the expected value is 0.5^2.19921875 ≈ 0.2178.
                const double v = 0.25 * static_cast<double>(i + 1);
                // A table of 16-bit values, or one stored exponent.
                const double expected = c.curve ? c.curve(v) : std::pow(v, kAdobeGamma);
                EXPECT_NEAR(curve.at[i], expected, 2e-4) << "at " << v;
            }
        }
    }
}

// The profile keeps its input bytes unchanged. sha256() must equal the lowercase hex SHA-256 of
// exactly those bytes, as QByteArray::toHex writes it.
TEST(PublishedProfiles, DescriptionAndChecksumOfTheBytes) {
    const std::vector<std::uint8_t> bytes = fileBytes(kIccDir + "compatibleWithAdobeRGB1998.icc");
    const DisplayProfile profile = readGoodProfile(bytes);
    EXPECT_EQ(profile.colours().description, "Compatible with Adobe RGB (1998)");
    EXPECT_EQ(profile.bytes(), bytes);
    const QByteArray expected =
        QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size())),
                                 QCryptographicHash::Sha256)
            .toHex();
    EXPECT_EQ(profile.sha256(), expected.toStdString());
    // A profile read from real bytes is never reported as the result of srgbStandIn().
    EXPECT_FALSE(profile.isSrgbStandIn());
}

// srgbStandIn() carries no bytes and no hash, yet its colours must be sRGB's to 1e-5 and its
// curves the sRGB parametric curve to 1e-6.
TEST(PublishedProfiles, TheStandInIsSrgb) {
    const DisplayProfile srgb = DisplayProfile::srgbStandIn();
    EXPECT_TRUE(srgb.isSrgbStandIn());
    EXPECT_TRUE(srgb.bytes().empty());
    EXPECT_EQ(srgb.sha256(), "");
    const DisplayColours &colours = srgb.colours();
    // Little CMS evaluates in single precision.
    expectPrimaries(colours, kSrgbRed, kSrgbGreen, kSrgbBlue, kD65, 1e-5);
    for (const ToneCurve &curve : colours.curves) {
        EXPECT_FALSE(curve.isPower);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(curve.at[i], srgbCurve(0.25 * static_cast<double>(i + 1)), 1e-6);
    }
    // All four differences from sRGB must be exactly zero, not just small.
    EXPECT_EQ(colours.deltaE00, (std::array<double, 4>{}));
    EXPECT_FALSE(colours.farFromSrgb());
}

namespace {

// A recipe for makeProfile, with the tolerances that its way of storing colours and curves allows.
struct Made {
    const char *name;
    MadeProfile made;
    double primaryTolerance;
    double curveTolerance;
};

// The header's version byte and whether the tag table lists `tag`.
bool listsTag(const std::vector<std::uint8_t> &bytes, const char *tag) {
    // The tag count is the big-endian 32-bit word right after the 128-byte header. Entry i is 12
    // bytes long and starts at 132 + 12·i, with its 4-byte signature first. A count of 10 checks
    // offsets 132, 144, … 240.
    const std::size_t count = std::size_t{bytes[128]} << 24 | std::size_t{bytes[129]} << 16 |
                              std::size_t{bytes[130]} << 8 | bytes[131];
    for (std::size_t i = 0; i < count; ++i) {
        if (std::equal(tag, tag + 4, bytes.begin() + static_cast<long>(132 + 12 * i)))
            return true;
    }
    return false;
}

} // namespace

// Before a profile is read, each case checks that it was built as described: the version byte,
// 'chad' only in v4, and 'A2B0' only for lookup tables. This way a pass cannot come from a profile
// laid out another way.
TEST(MadeProfiles, PrimariesWhiteAndCurvesAsMade) {
    // The same chromaticity as kD50, used as the white of a v2 profile with sRGB primaries.
    constexpr Xy kWarmWhite{0.3457, 0.3585};
    constexpr Xy kBlueWhite{0.2831, 0.2971}; // about 9300 K
    const Made cases[] = {
        // Stored as s15Fixed16 colorants, adapted by 'chad'.
        {"P3, v4, sRGB curve", {kP3Red, kP3Green, kP3Blue, kD65}, 1e-4, 1e-4},
        // The v2 way: no 'chad', the white in 'wtpt', exponent 2.2 kept as
        // 563/256 in a curv tag.
        {"P3, v2, gamma 2.2", {kP3Red, kP3Green, kP3Blue, kD65, Curve::Gamma22, true}, 1e-4, 1e-3},
        {"wide, bluish white, tabulated 1.8",
         {{0.7, 0.29}, {0.17, 0.78}, {0.135, 0.045}, kBlueWhite, Curve::TabulatedPower18},
         1e-4,
         2e-4},
        {"sRGB primaries, D50 white, v2",
         {kSrgbRed, kSrgbGreen, kSrgbBlue, kWarmWhite, Curve::SrgbParametric, true},
         1e-4,
         2e-4},
        // A 17-point grid: interpolation costs some accuracy.
        {"P3 as lookup tables",
         {kP3Red, kP3Green, kP3Blue, kD65, Curve::Gamma22, false, true},
         2e-3,
         5e-3},
    };
    for (const Made &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = makeProfile(c.made);
        // More than 132 bytes guarantees that the tag count at offsets 128 to 131 can be read by
        // listsTag.
        ASSERT_GT(bytes.size(), 132u);
        // Header byte 8 is the major version of the profile format.
        ASSERT_EQ(bytes[8], c.made.version2 ? 2 : 4);
        ASSERT_EQ(listsTag(bytes, "chad"), !c.made.version2);
        ASSERT_EQ(listsTag(bytes, "A2B0"), c.made.lookupTables);
        const DisplayProfile profile = readGoodProfile(bytes);
        const DisplayColours &colours = profile.colours();
        EXPECT_EQ(colours.description, "Made by the test");
        expectPrimaries(colours, c.made.red, c.made.green, c.made.blue, c.made.white,
                        c.primaryTolerance);
        // Curves taken from lookup tables are not counted as taken from tags.
        EXPECT_EQ(colours.curvesFromTags, !c.made.lookupTables);
        for (const ToneCurve &curve : colours.curves) {
            for (std::size_t i = 0; i < 3; ++i) {
                const double v = 0.25 * static_cast<double>(i + 1);
                // The truth is the same curveValue function the maker used, so each case is judged
                // against the curve it was built with.
                EXPECT_NEAR(curve.at[i], curveValue(c.made.curve, v), c.curveTolerance)
                    << "at " << v;
            }
            // The isPower and gamma checks apply only to curves read from curve tags.
            if (c.made.lookupTables)
                continue;
            switch (c.made.curve) {
            case Curve::SrgbParametric:
                EXPECT_FALSE(curve.isPower) << curve.gamma;
                break;
            case Curve::Gamma22:
                EXPECT_TRUE(curve.isPower);
                // v4 keeps 2.2 as s15Fixed16, v2 as u8Fixed8 (563/256).
                EXPECT_NEAR(curve.gamma, c.made.version2 ? 563.0 / 256.0 : 2.2, 2e-5);
                break;
            case Curve::TabulatedPower18:
                EXPECT_TRUE(curve.isPower);
                // A 1.8 power stored as a table must still be recognised as a power, with its
                // gamma recovered within 1e-3.
                EXPECT_NEAR(curve.gamma, 1.8, 1e-3);
                break;
            }
        }
    }
}

// This recipe is the same as the "P3, v4, sRGB curve" case above, so its stored curve is the sRGB
// parametric one.
TEST(MadeProfiles, ANearPowerCurveIsNotCalledOne) {
    // The sRGB curve's best power matches it within 0.01 above 7 % drive;
    // only the whole curve shows it is not one. A gamma curve with a short
    // linear toe must not pass either.
    const DisplayProfile srgbLike = readGoodProfile(makeProfile({kP3Red, kP3Green, kP3Blue, kD65}));
    for (const ToneCurve &curve : srgbLike.colours().curves)
        EXPECT_FALSE(curve.isPower);
}

namespace {

// The quantities DisplayColours compares, derived from published
// chromaticities alone: XYZ from the primaries and white (the normalised
// primary matrix), adapted to D50 by the linear Bradford transform, CIELAB
// by the CIE formula.
using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

// A plain row-by-column product of a 3×3 matrix and a vector.
Vec times(const Mat &m, const Vec &v) {
    Vec r{};
    for (std::size_t i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

Mat inverse(const Mat &m) {
    // The determinant, expanded along the first row.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat r{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            // Taking the indices cyclically gives each cofactor its sign without a (−1)^(i+j)
            // term. Then r[i][j] is the cofactor of m[j][i] divided by det, which is the
            // transposed adjugate.
            const std::size_t a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return r;
}

Vec xyzOf(Xy xy) {
    // The XYZ of a chromaticity, scaled to Y = 1. For D50 (0.3457, 0.3585) this gives X ≈ 0.9643
    // and Z ≈ 0.8251, close to kPcsD50.
    return {xy.x / xy.y, 1.0, (1.0 - xy.x - xy.y) / xy.y};
}

// Columns: the XYZ of each primary at full drive, white at Y = 1.
std::array<Vec, 3> primaryXyz(Xy r, Xy g, Xy b, Xy w) {
    // s solves p·s = white, so the three primaries scaled by s add up to the white at Y = 1. Each
    // primary's XYZ is then scaled by its own factor.
    const Vec pr = xyzOf(r), pg = xyzOf(g), pb = xyzOf(b);
    const Mat p{{{pr[0], pg[0], pb[0]}, {pr[1], pg[1], pb[1]}, {pr[2], pg[2], pb[2]}}};
    const Vec s = times(inverse(p), xyzOf(w));
    return {Vec{pr[0] * s[0], pr[1] * s[0], pr[2] * s[0]},
            Vec{pg[0] * s[1], pg[1] * s[1], pg[2] * s[1]},
            Vec{pb[0] * s[2], pb[1] * s[2], pb[2] * s[2]}};
}

constexpr Vec kPcsD50{0.9642, 1.0, 0.8249}; // ICC.1, 7.2.16

// Converts to Bradford cone responses, scales each one by the ratio of PCS D50 to the source
// white, and converts back. When the white is kPcsD50 itself, the input is returned unchanged.
Vec bradfordToD50(const Vec &xyz, const Vec &white) {
    const Mat m{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    const Vec from = times(m, white), to = times(m, kPcsD50);
    Vec cone = times(m, xyz);
    for (std::size_t i = 0; i < 3; ++i)
        cone[i] *= to[i] / from[i];
    return times(inverse(m), cone);
}

cmsCIELab labOf(const Vec &xyz, const Vec &white) {
    const auto f = [](double t) {
        // A cube root above (6/29)³ = 216/24389 and a linear segment below it. The two pieces meet
        // at that point, so the function is continuous.
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Entries 0 to 2 are the ΔE2000 between each display primary and the matching sRGB primary, each
// first adapted from its own white to D50. Entry 3 is the display white as Lab relative to D65,
// measured against neutral L* = 100, so any white other than D65 adds to it.
std::array<double, 4> expectedDeltaE(Xy r, Xy g, Xy b, Xy w) {
    const auto display = primaryXyz(r, g, b, w);
    const auto srgb = primaryXyz(kSrgbRed, kSrgbGreen, kSrgbBlue, kD65);
    std::array<double, 4> result{};
    for (std::size_t i = 0; i < 3; ++i) {
        const cmsCIELab a = labOf(bradfordToD50(display[i], xyzOf(w)), kPcsD50);
        const cmsCIELab e = labOf(bradfordToD50(srgb[i], xyzOf(kD65)), kPcsD50);
        result[i] = cmsCIE2000DeltaE(&a, &e, 1, 1, 1);
    }
    const cmsCIELab white = labOf(xyzOf(w), xyzOf(kD65));
    const cmsCIELab reference{100, 0, 0};
    // The weights 1, 1, 1 are CIEDE2000's kL, kC and kH factors.
    result[3] = cmsCIE2000DeltaE(&white, &reference, 1, 1, 1);
    return result;
}

// Profile bytes, paired with the published chromaticities from which the expected differences are
// derived.
struct Distance {
    const char *name;
    std::vector<std::uint8_t> bytes;
    Xy red, green, blue, white;
};

} // namespace

// Each of the four differences must agree with the independent derivation within 0.03, and
// farFromSrgb() must be true exactly when one of the derived values is above kFarFromSrgb.
TEST(DifferenceFromSrgb, AsDerivedFromThePublishedChromaticities) {
    const Distance cases[] = {
        {"Adobe RGB (1998) file", fileBytes(kIccDir + "compatibleWithAdobeRGB1998.icc"), kSrgbRed,
         kAdobeGreen, kSrgbBlue, kD65},
        {"ECI RGB v2 file", fileBytes(kIccDir + "LStar-RGB.icc"), kEciRed, kEciGreen, kEciBlue,
         kD50},
        {"made P3", makeProfile({kP3Red, kP3Green, kP3Blue, kD65}), kP3Red, kP3Green, kP3Blue,
         kD65},
        {"made sRGB with a D50 white",
         makeProfile({kSrgbRed, kSrgbGreen, kSrgbBlue, kD50, Curve::SrgbParametric, true}),
         kSrgbRed, kSrgbGreen, kSrgbBlue, kD50},
        {"made sRGB", makeProfile({kSrgbRed, kSrgbGreen, kSrgbBlue, kD65}), kSrgbRed, kSrgbGreen,
         kSrgbBlue, kD65},
    };
    for (const Distance &c : cases) {
        SCOPED_TRACE(c.name);
        const DisplayColours &colours = readGoodProfile(c.bytes).colours();
        const std::array<double, 4> expected = expectedDeltaE(c.red, c.green, c.blue, c.white);
        bool far = false;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(colours.deltaE00[i], expected[i], 0.03) << "difference " << i;
            // One value above the threshold is enough to make the display far.
            far = far || expected[i] > kFarFromSrgb;
        }
        EXPECT_EQ(colours.farFromSrgb(), far);
    }
}

TEST(DifferenceFromSrgb, FarOnlyAboveFive) {
    // Adobe RGB's green is far; icc-profiles-free's sRGB is sRGB to within
    // its stored white.
    EXPECT_TRUE(readGoodProfile(fileBytes(kIccDir + "compatibleWithAdobeRGB1998.icc"))
                    .colours()
                    .farFromSrgb());
    const DisplayColours &srgb = readGoodProfile(fileBytes(kIccDir + "sRGB.icc")).colours();
    EXPECT_FALSE(srgb.farFromSrgb());
    // All four differences stay below 0.2, which is well inside the threshold.
    for (const double d : srgb.deltaE00)
        EXPECT_LT(d, 0.2);
    // A white alone makes a display far: sRGB's primaries with a D50 white.
    const DisplayColours &warm = readGoodProfile(makeProfile({kSrgbRed, kSrgbGreen, kSrgbBlue, kD50,
                                                              Curve::SrgbParametric, true}))
                                     .colours();
    // The primaries match sRGB's, so the white difference alone is what carries the display past
    // kFarFromSrgb.
    EXPECT_GT(warm.deltaE00[3], kFarFromSrgb);
    EXPECT_TRUE(warm.farFromSrgb());
}
