#include "colour/displayprofile.h"
#include "colour/iccheader.h"
#include "colour/profilestate.h"

#include <lcms2_plugin.h> // the matrix helpers only

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <exception>

namespace ombrevast::colour {

namespace {

constexpr cmsUInt32Number kFlags = cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE;

// A check failed; `what` is the fault. Only thrown and caught in here, so the
// steps of reading can stop at the first fault without a code at each call.
struct Fault {
    std::string what;
};

void appendToLog(cmsContext context, cmsUInt32Number, const char *text) {
    if (auto *log = static_cast<std::string *>(cmsGetContextUserData(context))) {
        if (!log->empty())
            log->append("; ");
        log->append(text);
    }
}

// "...: what Little CMS said", taking the message out of the log.
std::string withLog(DisplayProfile::State &state, std::string fault) {
    if (!state.log.empty())
        fault += " (Little CMS: " + state.log + ")";
    state.log.clear();
    return fault;
}

std::shared_ptr<DisplayProfile::State> newState() {
    auto state = std::make_shared<DisplayProfile::State>();
    state->context.reset(cmsCreateContext(nullptr, &state->log));
    if (!state->context)
        throw Fault{"Little CMS could not make a context"};
    cmsSetLogErrorHandlerTHR(state->context.get(), appendToLog);
    return state;
}

std::string className(cmsProfileClassSignature signature) {
    switch (signature) {
    case cmsSigInputClass:
        return "input device";
    case cmsSigDisplayClass:
        return "display";
    case cmsSigOutputClass:
        return "output device";
    case cmsSigLinkClass:
        return "device link";
    case cmsSigAbstractClass:
        return "abstract";
    case cmsSigColorSpaceClass:
        return "colour space";
    case cmsSigNamedColorClass:
        return "named colour";
    default:
        return "unknown";
    }
}

std::string spaceName(cmsColorSpaceSignature signature) {
    switch (signature) {
    case cmsSigGrayData:
        return "grey";
    case cmsSigCmykData:
        return "CMYK";
    case cmsSigCmyData:
        return "CMY";
    case cmsSigLabData:
        return "CIELAB";
    case cmsSigXYZData:
        return "CIEXYZ";
    case cmsSigYCbCrData:
        return "YCbCr";
    case cmsSigHsvData:
        return "HSV";
    case cmsSigHlsData:
        return "HLS";
    default:
        return "not RGB";
    }
}

// Reads a tag the program relies on; one that is there but cannot be read is
// a fault. Returns null when the tag is absent.
const void *readTag(DisplayProfile::State &state, cmsTagSignature tag, const char *what) {
    if (!cmsIsTag(state.profile.get(), tag))
        return nullptr;
    const void *value = cmsReadTag(state.profile.get(), tag);
    if (!value) {
        std::string stored;
        if (const std::uint32_t type = tagTypeOf(state.bytes, tag))
            stored = ", stored as type '" + signatureText(type) + "'";
        throw Fault{
            withLog(state, "tag '" + signatureText(tag) + "' (" + what + stored + ") is damaged")};
    }
    return value;
}

const void *requireTag(DisplayProfile::State &state, cmsTagSignature tag, const char *what) {
    const void *value = readTag(state, tag, what);
    if (!value)
        throw Fault{"tag '" + signatureText(tag) + "' (" + what + ") is missing"};
    return value;
}

void checkKind(DisplayProfile::State &state) {
    cmsHPROFILE profile = state.profile.get();
    const cmsProfileClassSignature profileClass = cmsGetDeviceClass(profile);
    if (profileClass != cmsSigDisplayClass)
        throw Fault{"class '" + signatureText(profileClass) + "' (" + className(profileClass) +
                    "), not 'mntr' (display)"};
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
    if (space != cmsSigRgbData)
        throw Fault{"colour space '" + signatureText(space) + "' (" + spaceName(space) +
                    "), not RGB"};
    const cmsColorSpaceSignature pcs = cmsGetPCS(profile);
    if (pcs != cmsSigXYZData && pcs != cmsSigLabData)
        throw Fault{"connection space '" + signatureText(pcs) + "', neither XYZ nor Lab"};
}

// Reads every tag the transforms and the description rest on, so that a
// damaged one is named here rather than failing a transform without a name.
void checkTags(DisplayProfile::State &state) {
    cmsHPROFILE profile = state.profile.get();
    readTag(state, cmsSigProfileDescriptionTag, "description");
    readTag(state, cmsSigMediaWhitePointTag, "media white point");
    readTag(state, cmsSigChromaticAdaptationTag, "chromatic adaptation");
    static constexpr struct {
        cmsTagSignature tag;
        const char *what;
    } kLuts[] = {
        {cmsSigAToB0Tag, "device to connection space, perceptual"},
        {cmsSigAToB1Tag, "device to connection space, colorimetric"},
        {cmsSigBToA0Tag, "connection space to device, perceptual"},
        {cmsSigBToA1Tag, "connection space to device, colorimetric"},
    };
    for (const auto &lut : kLuts)
        readTag(state, lut.tag, lut.what);
    const bool hasLuts = cmsIsTag(profile, cmsSigAToB0Tag) || cmsIsTag(profile, cmsSigAToB1Tag);
    static constexpr struct {
        cmsTagSignature tag;
        const char *what;
    } kShaper[] = {
        {cmsSigRedColorantTag, "red colorant"},   {cmsSigGreenColorantTag, "green colorant"},
        {cmsSigBlueColorantTag, "blue colorant"}, {cmsSigRedTRCTag, "red tone curve"},
        {cmsSigGreenTRCTag, "green tone curve"},  {cmsSigBlueTRCTag, "blue tone curve"},
    };
    for (const auto &tag : kShaper) {
        if (hasLuts)
            readTag(state, tag.tag, tag.what);
        else
            requireTag(state, tag.tag, tag.what);
    }
    if (hasLuts)
        return;
    // Rows X, Y, Z; a column per colorant. Little CMS would only say that it
    // could not link the profiles.
    cmsMAT3 colorants;
    for (int c = 0; c < 3; ++c) {
        const auto *xyz = static_cast<const cmsCIEXYZ *>(cmsReadTag(profile, kShaper[c].tag));
        colorants.v[0].n[c] = xyz->X;
        colorants.v[1].n[c] = xyz->Y;
        colorants.v[2].n[c] = xyz->Z;
    }
    cmsMAT3 inverse;
    if (!_cmsMAT3inverse(&colorants, &inverse))
        throw Fault{"the colorants 'rXYZ', 'gXYZ' and 'bXYZ' form a singular matrix: the display "
                    "could not show most colours"};
}

void buildTransforms(DisplayProfile::State &state, TransformHandle &toXyz) {
    cmsContext context = state.context.get();
    const ProfileHandle srgb(cmsCreate_sRGBProfileTHR(context));
    if (!srgb)
        throw Fault{withLog(state, "Little CMS could not make its sRGB profile")};
    state.fromSrgb.reset(cmsCreateTransformTHR(context, srgb.get(), TYPE_RGB_FLT,
                                               state.profile.get(), TYPE_RGB_FLT,
                                               INTENT_RELATIVE_COLORIMETRIC, kFlags));
    if (!state.fromSrgb)
        throw Fault{withLog(state, "no transform from sRGB to it")};
    const ProfileHandle xyz(cmsCreateXYZProfileTHR(context));
    toXyz.reset(cmsCreateTransformTHR(context, state.profile.get(), TYPE_RGB_DBL, xyz.get(),
                                      TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, kFlags));
    if (!toXyz)
        throw Fault{withLog(state, "no transform from it to XYZ")};
}

cmsVEC3 vec(const cmsCIEXYZ &xyz) {
    cmsVEC3 v;
    _cmsVEC3init(&v, xyz.X, xyz.Y, xyz.Z);
    return v;
}

// Undoes the adaptation to D50 that the profile's connection space carries,
// giving the XYZ the display emits. The rule:
//  - A 'chad' tag is that adaptation, as a matrix from the display's own
//    white to D50 (every v4 profile whose white is not D50 has one, some v2
//    profiles too): emitted = chad^-1 . PCS.
//  - A v2 display profile without 'chad' keeps the display's own white in
//    'wtpt', and its colorants were adapted from that white to D50 by the
//    linear Bradford transform: the practice of v2 profile makers, and what
//    Little CMS assumes when it reads one. So emitted = Bradford(D50 -> wtpt)
//    . PCS. (Early v2 profiles that put unadapted colorants beside a D65
//    'wtpt' come out wrong by that adaptation; nothing in such a profile
//    tells them apart.)
//  - A v4 profile without 'chad' has D50 as its white, and the connection
//    space is what it emits.
class Adaptation {
public:
    explicit Adaptation(DisplayProfile::State &state) {
        cmsHPROFILE profile = state.profile.get();
        if (const auto *chad = static_cast<const cmsMAT3 *>(
                readTag(state, cmsSigChromaticAdaptationTag, "chromatic adaptation"))) {
            m_chad = *chad;
            cmsMAT3 inverse;
            if (!_cmsMAT3inverse(&m_chad, &inverse))
                throw Fault{"tag 'chad' (chromatic adaptation) is a singular matrix"};
            m_kind = Kind::Matrix;
        } else if (cmsGetEncodedICCversion(profile) < 0x4000000) {
            const auto *white = static_cast<const cmsCIEXYZ *>(requireTag(
                state, cmsSigMediaWhitePointTag, "media white point, needed without 'chad'"));
            if (!(white->Y > 0.0) || !(white->X > 0.0) || !(white->Z > 0.0))
                throw Fault{"tag 'wtpt' (media white point) is not a colour: XYZ " +
                            std::to_string(white->X) + ", " + std::to_string(white->Y) + ", " +
                            std::to_string(white->Z)};
            m_white = *white;
            m_kind = Kind::Bradford;
        }
    }

    cmsCIEXYZ emitted(const cmsCIEXYZ &pcs) const {
        switch (m_kind) {
        case Kind::Matrix: {
            cmsMAT3 chad = m_chad;
            cmsVEC3 b = vec(pcs);
            cmsVEC3 x;
            _cmsMAT3solve(&x, &chad, &b);
            return {x.n[VX], x.n[VY], x.n[VZ]};
        }
        case Kind::Bradford: {
            cmsCIEXYZ out;
            cmsAdaptToIlluminant(&out, cmsD50_XYZ(), &m_white, &pcs);
            return out;
        }
        case Kind::None:
            break;
        }
        return pcs;
    }

private:
    enum class Kind { None, Matrix, Bradford };
    Kind m_kind = Kind::None;
    cmsMAT3 m_chad{};
    cmsCIEXYZ m_white{};
};

// The connection-space XYZ of red, green, blue and white at full drive, and
// what the display emits of each.
struct FullDrive {
    std::array<cmsCIEXYZ, 4> pcs{};
    std::array<cmsCIEXYZ, 4> emitted{};
};

constexpr std::array<const char *, 4> kDriveNames{"red", "green", "blue", "white"};

bool finite(const cmsCIEXYZ &xyz) {
    return std::isfinite(xyz.X) && std::isfinite(xyz.Y) && std::isfinite(xyz.Z);
}

FullDrive fullDrive(DisplayProfile::State &state, cmsHTRANSFORM toXyz) {
    static constexpr double kDrives[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    FullDrive drive;
    cmsDoTransform(toXyz, kDrives, drive.pcs.data(), 4);
    const Adaptation adaptation(state);
    for (std::size_t i = 0; i < 4; ++i) {
        drive.emitted[i] = adaptation.emitted(drive.pcs[i]);
        const cmsCIEXYZ &e = drive.emitted[i];
        if (!finite(drive.pcs[i]) || !finite(e) || !(e.X + e.Y + e.Z > 0.0))
            throw Fault{std::string(kDriveNames[i]) + " at full drive gives no light (XYZ " +
                        std::to_string(e.X) + ", " + std::to_string(e.Y) + ", " +
                        std::to_string(e.Z) + ")"};
    }
    if (!(drive.emitted[3].Y > 0.0))
        throw Fault{"white at full drive has no luminance"};
    return drive;
}

Chromaticity chromaticity(const cmsCIEXYZ &xyz) {
    cmsCIExyY xyY;
    cmsXYZ2xyY(&xyY, &xyz);
    return {xyY.x, xyY.y};
}

struct CurveDeleter {
    void operator()(cmsToneCurve *curve) const { cmsFreeToneCurve(curve); }
};

ToneCurve describeCurve(const cmsToneCurve *curve) {
    ToneCurve result;
    for (std::size_t i = 0; i < result.at.size(); ++i)
        result.at[i] = cmsEvalToneCurveFloat(curve, 0.25f * static_cast<float>(i + 1));
    // A curv tag with one entry, or a para tag of the first type, is a power
    // by construction; its exponent is stored, not estimated.
    if (cmsGetToneCurveParametricType(curve) == 1) {
        result.isPower = true;
        result.gamma = cmsGetToneCurveParams(curve)[0];
        return result;
    }
    // Little CMS's estimate is the mean exponent above 7 % drive and -1 when
    // those exponents spread more than the precision. The dark end it leaves
    // out is where curves such as sRGB's are linear instead, so a power it
    // finds is checked against the whole curve.
    const double gamma = cmsEstimateGamma(curve, 0.01);
    if (!(gamma > 0.0))
        return result;
    constexpr int kSteps = 4096;
    for (int i = 0; i <= kSteps; ++i) {
        const double x = static_cast<double>(i) / kSteps;
        const double y = cmsEvalToneCurveFloat(curve, static_cast<float>(x));
        if (!(std::abs(y - std::pow(x, gamma)) <= kPowerCurveTolerance))
            return result;
    }
    result.isPower = true;
    result.gamma = gamma;
    return result;
}

// For a profile of lookup tables: the light of one channel alone, relative to
// its full drive, traced through the profile at 4097 drives.
std::unique_ptr<cmsToneCurve, CurveDeleter>
tracedCurve(DisplayProfile::State &state, cmsHTRANSFORM toXyz, int channel, const cmsCIEXYZ &full) {
    constexpr int kSamples = 4097;
    std::vector<double> drives(3 * kSamples, 0.0);
    for (int i = 0; i < kSamples; ++i)
        drives[static_cast<std::size_t>(3 * i + channel)] = static_cast<double>(i) / (kSamples - 1);
    std::vector<cmsCIEXYZ> xyz(kSamples);
    cmsDoTransform(toXyz, drives.data(), xyz.data(), kSamples);
    std::vector<float> values(kSamples);
    for (int i = 0; i < kSamples; ++i)
        values[static_cast<std::size_t>(i)] =
            static_cast<float>(xyz[static_cast<std::size_t>(i)].Y / full.Y);
    std::unique_ptr<cmsToneCurve, CurveDeleter> curve(
        cmsBuildTabulatedToneCurveFloat(state.context.get(), kSamples, values.data()));
    if (!curve)
        throw Fault{withLog(state, std::string("the ") +
                                       kDriveNames[static_cast<std::size_t>(channel)] +
                                       " tone curve cannot be traced")};
    return curve;
}

std::string description(cmsHPROFILE profile) {
    const cmsUInt32Number size =
        cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", nullptr, 0);
    if (size < sizeof(wchar_t))
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text.data(), size);
    return QString::fromWCharArray(text.c_str()).toStdString();
}

cmsCIELab lab(const cmsCIEXYZ &white, const cmsCIEXYZ &xyz) {
    cmsCIELab result;
    cmsXYZ2Lab(&white, &result, &xyz);
    return result;
}

cmsCIEXYZ unitLuminance(const cmsCIEXYZ &xyz) {
    return {xyz.X / xyz.Y, 1.0, xyz.Z / xyz.Y};
}

// The quantities compared, as the DisplayColours comment defines them.
std::array<double, 4> deltaE00(const FullDrive &display, const FullDrive &srgb) {
    std::array<double, 4> result{};
    for (std::size_t i = 0; i < 3; ++i) {
        const cmsCIELab a = lab(*cmsD50_XYZ(), display.pcs[i]);
        const cmsCIELab b = lab(*cmsD50_XYZ(), srgb.pcs[i]);
        result[i] = cmsCIE2000DeltaE(&a, &b, 1.0, 1.0, 1.0);
    }
    const cmsCIEXYZ srgbWhite = unitLuminance(srgb.emitted[3]);
    const cmsCIELab white = lab(srgbWhite, unitLuminance(display.emitted[3]));
    const cmsCIELab reference{100.0, 0.0, 0.0};
    result[3] = cmsCIE2000DeltaE(&white, &reference, 1.0, 1.0, 1.0);
    return result;
}

// Reads what the profile says of the display. `srgb` is sRGB's full drive,
// or null when the profile being described is the built-in sRGB itself.
void describe(DisplayProfile::State &state, cmsHTRANSFORM toXyz, const FullDrive *srgb,
              FullDrive *drive) {
    cmsHPROFILE profile = state.profile.get();
    *drive = fullDrive(state, toXyz);
    DisplayColours &colours = state.colours;
    colours.description = description(profile);
    colours.red = chromaticity(drive->emitted[0]);
    colours.green = chromaticity(drive->emitted[1]);
    colours.blue = chromaticity(drive->emitted[2]);
    colours.white = chromaticity(drive->emitted[3]);
    static constexpr cmsTagSignature kCurveTags[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag,
                                                     cmsSigBlueTRCTag};
    colours.curvesFromTags = cmsIsMatrixShaper(profile);
    for (int c = 0; c < 3; ++c) {
        ToneCurve &curve = colours.curves[static_cast<std::size_t>(c)];
        if (colours.curvesFromTags) {
            curve = describeCurve(
                static_cast<const cmsToneCurve *>(requireTag(state, kCurveTags[c], "tone curve")));
        } else {
            curve = describeCurve(
                tracedCurve(state, toXyz, c, drive->pcs[static_cast<std::size_t>(c)]).get());
        }
        for (std::size_t i = 0; i < curve.at.size(); ++i) {
            if (!std::isfinite(curve.at[i]))
                throw Fault{std::string("the ") + kDriveNames[static_cast<std::size_t>(c)] +
                            " tone curve gives no number at " + std::to_string(25 * (i + 1)) +
                            " % drive"};
        }
        if (!std::isfinite(curve.gamma))
            throw Fault{std::string("the ") + kDriveNames[static_cast<std::size_t>(c)] +
                        " tone curve's exponent is not a number"};
    }
    colours.deltaE00 = srgb ? deltaE00(*drive, *srgb) : std::array<double, 4>{};
    for (const double d : colours.deltaE00) {
        if (!std::isfinite(d))
            throw Fault{"its difference from sRGB is not a number"};
    }
}

struct StandIn {
    DisplayProfile profile;
    FullDrive drive;
};

StandIn makeStandIn() {
    auto state = newState();
    state->profile.reset(cmsCreate_sRGBProfileTHR(state->context.get()));
    if (!state->profile)
        throw Fault{withLog(*state, "Little CMS could not make its sRGB profile")};
    state->srgbStandIn = true;
    TransformHandle toXyz;
    buildTransforms(*state, toXyz);
    FullDrive drive;
    describe(*state, toXyz.get(), nullptr, &drive);
    cmsSetLogErrorHandlerTHR(state->context.get(), nullptr);
    return {DisplayProfile(std::move(state)), drive};
}

// Made once; the built-in sRGB is built from constants, so a failure here is
// a broken Little CMS and std::terminate says so.
const StandIn &standIn() {
    static const StandIn made = [] {
        try {
            return makeStandIn();
        } catch (const Fault &fault) {
            std::fprintf(stderr, "ombrevast: %s\n", fault.what.c_str());
            std::terminate();
        }
    }();
    return made;
}

} // namespace

bool DisplayColours::farFromSrgb() const {
    return std::any_of(deltaE00.begin(), deltaE00.end(), [](double d) { return d > kFarFromSrgb; });
}

DisplayProfile DisplayProfile::srgbStandIn() {
    return standIn().profile;
}

bool DisplayProfile::isSrgbStandIn() const {
    return m_state->srgbStandIn;
}

const std::vector<std::uint8_t> &DisplayProfile::bytes() const & {
    return m_state->bytes;
}

const std::string &DisplayProfile::sha256() const & {
    return m_state->sha256;
}

const DisplayColours &DisplayProfile::colours() const & {
    return m_state->colours;
}

ProfileReading readDisplayProfile(std::span<const std::uint8_t> bytes) {
    if (std::string fault = iccLayoutFault(bytes); !fault.empty())
        return {std::nullopt, std::move(fault)};
    const StandIn &srgb = standIn();
    try {
        auto state = newState();
        state->bytes.assign(bytes.begin(), bytes.end());
        state->profile.reset(
            cmsOpenProfileFromMemTHR(state->context.get(), state->bytes.data(),
                                     static_cast<cmsUInt32Number>(state->bytes.size())));
        if (!state->profile)
            throw Fault{withLog(*state, "Little CMS cannot open it")};
        checkKind(*state);
        checkTags(*state);
        TransformHandle toXyz;
        buildTransforms(*state, toXyz);
        FullDrive drive;
        describe(*state, toXyz.get(), &srgb.drive, &drive);
        state->sha256 = QCryptographicHash::hash(
                            QByteArrayView(state->bytes.data(), qsizetype(state->bytes.size())),
                            QCryptographicHash::Sha256)
                            .toHex()
                            .toStdString();
        // Nothing is read from the profile after this, and the transform
        // may run on two threads at once: no more messages to one string.
        cmsSetLogErrorHandlerTHR(state->context.get(), nullptr);
        state->log.clear();
        return {DisplayProfile(std::move(state)), {}};
    } catch (const Fault &fault) {
        return {std::nullopt, fault.what};
    }
}

} // namespace ombrevast::colour
