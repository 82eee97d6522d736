/*
 * Builds test ICC profiles with Little CMS and reads test files. makeProfile creates a
 * matrix-shaper RGB profile from the given primaries and white, with one tone curve shared by all
 * three channels. It can rebuild that profile as lookup tables sampled through Little CMS
 * transforms, can rewrite it in version 2 form, and saves it to memory. curveValue gives each
 * curve by its formula, so tests can compare against what the profiles hold.
 */
#include "colour/tests/madeprofiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

namespace ombrevast::colour::testing {

namespace {

struct ProfileCloser {
    void operator()(void *profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
struct CurveFree {
    void operator()(cmsToneCurve *curve) const { cmsFreeToneCurve(curve); }
};
using ToneCurvePtr = std::unique_ptr<cmsToneCurve, CurveFree>;

ToneCurvePtr buildCurve(Curve curve) {
    switch (curve) {
    case Curve::SrgbParametric: {
        // Parametric type 4 is (a·v + b)^g for v ≥ d and c·v below d, with the parameters given as
        // g, a, b, c, d. This is the same sRGB curve that curveValue computes.
        const double params[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
        return ToneCurvePtr(cmsBuildParametricToneCurve(nullptr, 4, params));
    }
    case Curve::Gamma22:
        return ToneCurvePtr(cmsBuildGamma(nullptr, 2.2));
    case Curve::TabulatedPower18: {
        // Entry i is (i/1023)^1.8 scaled to 65535, so entry 0 is 0 and entry 1023 is 65535.
        std::vector<cmsUInt16Number> table(1024);
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = static_cast<cmsUInt16Number>(
                std::lround(65535.0 * std::pow(static_cast<double>(i) / 1023.0, 1.8)));
        return ToneCurvePtr(cmsBuildTabulatedToneCurve16(nullptr, 1024, table.data()));
    }
    }
    return nullptr;
}

cmsCIExyY xyY(Xy xy) {
    return {xy.x, xy.y, 1.0};
}

// A grid sampler: fills one stage from a transform Little CMS builds out of
// the matrix-shaper profile of the same primaries, white and curve.
int sampleThrough(const cmsUInt16Number in[], cmsUInt16Number out[], void *transform) {
    // Converts one grid node through the transform; returning nonzero lets Little CMS go on to the
    // next node.
    cmsDoTransform(transform, in, out, 1);
    return 1;
}

// A 17-point grid holding what `transform` does, 3 channels in and out,
// between identity curves: the A, CLUT, B form a v4 lutAtoBType or
// lutBtoAType tag is saved in.
cmsPipeline *gridPipeline(cmsHTRANSFORM transform) {
    cmsPipeline *pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    // 17 points on each of the 3 input axes make 17³ = 4913 nodes, each with 3 outputs.
    cmsStage *grid = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
    cmsStageSampleCLut16bit(grid, sampleThrough, transform, 0);
    // A null table gives identity curves, so only the grid changes the values.
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, grid);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    return pipeline;
}

// Replaces the colorants and curves with lookup tables: A2B0 device to
// CIELAB and B2A0 back, each a grid sampled from the matrix-shaper profile.
Profile withLookupTables(cmsHPROFILE shaper) {
    const Profile lab(cmsCreateLab4Profile(nullptr));
    // The 16-bit formats on both sides match the cmsUInt16Number arrays that sampleThrough passes.
    cmsHTRANSFORM toLab = cmsCreateTransform(shaper, TYPE_RGB_16, lab.get(), TYPE_Lab_16,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM fromLab = cmsCreateTransform(lab.get(), TYPE_Lab_16, shaper, TYPE_RGB_16,
                                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    Profile profile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), 4.3);
    cmsSetDeviceClass(profile.get(), cmsSigDisplayClass);
    cmsSetColorSpace(profile.get(), cmsSigRgbData);
    cmsSetPCS(profile.get(), cmsSigLabData);
    // The white point, adaptation and description are copied from the shaper; its colorants and
    // curves are left out.
    for (const cmsTagSignature tag :
         {cmsSigMediaWhitePointTag, cmsSigChromaticAdaptationTag, cmsSigProfileDescriptionTag})
        cmsWriteTag(profile.get(), tag, cmsReadTag(shaper, tag));
    cmsPipeline *a2b = gridPipeline(toLab);
    cmsWriteTag(profile.get(), cmsSigAToB0Tag, a2b);
    cmsPipeline *b2a = gridPipeline(fromLab);
    cmsWriteTag(profile.get(), cmsSigBToA0Tag, b2a);
    // Freed after both tags are written; the transforms, used only while sampling, go last.
    cmsPipelineFree(a2b);
    cmsPipelineFree(b2a);
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(fromLab);
    return profile;
}

} // namespace

std::vector<std::uint8_t> fileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // ADD_FAILURE does not stop the test, which goes on with the empty vector.
        ADD_FAILURE() << path << " cannot be read (Debian package icc-profiles-free?)";
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> makeProfile(const MadeProfile &made) {
    const cmsCIExyY white = xyY(made.white);
    const cmsCIExyYTRIPLE primaries{xyY(made.red), xyY(made.green), xyY(made.blue)};
    const ToneCurvePtr curve = buildCurve(made.curve);
    cmsToneCurve *curves[3] = {curve.get(), curve.get(), curve.get()};
    Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsMLU *description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Made by the test");
    cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    if (made.lookupTables)
        profile = withLookupTables(profile.get());
    if (made.version2) {
        cmsSetProfileVersion(profile.get(), 2.1);
        cmsCIEXYZ whiteXyz;
        cmsxyY2XYZ(&whiteXyz, &white);
        cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, &whiteXyz);
        // Writing a null tag removes 'chad', as the v2 form has none.
        cmsWriteTag(profile.get(), cmsSigChromaticAdaptationTag, nullptr);
    }
    cmsUInt32Number size = 0;
    // The first call, with no buffer, only reports the size; the second fills the vector.
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

double curveValue(Curve curve, double v) {
    switch (curve) {
    case Curve::SrgbParametric:
        // For example, v = 0.5 gives (0.555 / 1.055)^2.4, about 0.214; a v at or below 0.04045
        // falls on the linear part.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    case Curve::Gamma22:
        return std::pow(v, 2.2);
    case Curve::TabulatedPower18:
        return std::pow(v, 1.8);
    }
    return 0.0;
}

DisplayProfile readGoodProfile(const std::vector<std::uint8_t> &bytes) {
    ProfileReading reading = readDisplayProfile(bytes);
    // A non-fatal expectation, so a failed read still returns a profile the test can use.
    EXPECT_EQ(reading.fault, "");
    return reading.profile ? *reading.profile : DisplayProfile::srgbStandIn();
}

} // namespace ombrevast::colour::testing
