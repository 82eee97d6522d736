/*
 * Path-traces the reference still life one row at a time. Each pixel draws sample pairs from a
 * PixelSampler and turns them into a thin-lens camera ray. radiance() follows that ray to its
 * first hit and adds window light there, then takes one glossy or diffuse bounce whose far end
 * gets window light again plus a rough ambient term. Scene supplies the geometry, the materials
 * and the ray marching; this file holds the lights, the camera, the shading maths, the tone curve,
 * the hue turn and the grain. surfaceMap reuses the same camera, without a lens, to label what
 * each pixel sees.
 */
#include "renderer.h"

#include "colour.h"

#include <atomic>
#include <numbers>
#include <thread>

namespace ombrevast::stimuli::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A large window on the left, a little behind the dish: soft daylight.
struct Window {
    // The pane's radiance is 6.4 per channel, while roomLight never exceeds 0.275, so nearly all
    // direct light comes from here.
    Vec3 centre{-62, 48, -30};
    Vec3 halfU{0, 0, 0};
    Vec3 halfV{0, 0, 0};
    Vec3 normal{0, 0, 0};
    Vec3 radiance{6.4f, 6.4f, 6.4f};
    float area = 0;
    // Faces the pane towards the dish's bounding centre, then spans it with a horizontal half-axis
    // of 21 and a perpendicular one of 27; area is 4 * 21 * 27 = 2268, which lightPdf divides by.
    Window() {
        normal = normalize(Vec3{0, 2.6f, 0} - centre);
        Vec3 t, b;
        basis(normal, t, b);
        halfU = normalize(cross(normal, Vec3{0, 1, 0})) * 21.0f;
        halfV = normalize(cross(halfU, normal)) * 27.0f;
        area = 4 * length(halfU) * length(halfV);
    }
};

// The rest of the room: a dim, even grey, brighter from above.
Vec3 roomLight(Vec3 dir) {
    // Never below 0.075; each extra term adds at most 0.1.
    const float up = clamp01(dir.y);
    const float towardsWindow = clamp01(-dir.x * 0.7f - dir.z * 0.3f);
    const float v = 0.075f + 0.1f * up + 0.1f * towardsWindow * towardsWindow;
    return {v, v, v};
}

struct Camera {
    Vec3 position{0.4f, 27.5f, 27.0f};
    Vec3 target{0.1f, 2.9f, 0.6f};
    float fovY = 32.5f * kPi / 180;
    float aperture = 0.22f; // lens radius, cm
    Vec3 forward, right, up;
    float focus = 0;
    // The focal plane is perpendicular to forward, at the distance of the point (0, 5.2, 1.5), so
    // objects at that depth are sharpest.
    Camera() {
        forward = normalize(target - position);
        right = normalize(cross(forward, Vec3{0, 1, 0}));
        up = cross(right, forward);
        focus = length(Vec3{0, 5.2f, 1.5f} - position);
    }
    // (sx, sy) in [-1, 1], y up.
    void ray(float sx, float sy, float lu, float lv, Vec3 &origin, Vec3 &dir) const {
        // k turns the half field of view into image-plane extent, so sx = ±1 and sy = ±1 reach the
        // frame edges. Every lens ray for one (sx, sy) passes through the same point on the focal
        // plane. lu and lv pick a lens point evenly over the disc (sqrt keeps the area density
        // uniform), and aperture 0 gives a pinhole.
        const float k = std::tan(fovY / 2);
        const Vec3 d = normalize(forward + right * (sx * k) + up * (sy * k));
        const Vec3 focal = position + d * (focus / dot(d, forward));
        const float r = aperture * std::sqrt(lu), a = 2 * kPi * lv;
        origin = position + right * (r * std::cos(a)) + up * (r * std::sin(a));
        dir = normalize(focal - origin);
    }
};

// Schlick's form: f0 at normal incidence, rising to 1 at grazing angles; the clamp makes cosines
// outside [0, 1] act as 0 or 1.
float fresnel(float f0, float cosTheta) {
    const float m = 1 - clamp01(cosTheta);
    return f0 + (1 - f0) * m * m * m * m * m;
}

// GGX distribution of microfacet normals at cosine nh; every caller passes roughness squared as
// alpha.
float ggxD(float nh, float alpha) {
    const float a2 = alpha * alpha;
    const float d = nh * nh * (a2 - 1) + 1;
    return a2 / (kPi * d * d);
}

float smithG1(float nv, float alpha) {
    const float a2 = alpha * alpha;
    return 2 * nv / (nv + std::sqrt(a2 + (1 - a2) * nv * nv));
}

// Turns uniform sampling over the pane's area (density 1 / area) into density per solid angle seen
// from the surface, so that it can be weighed against glossyPdf.
float lightPdf(const Window &w, float dist2, float cosLight) {
    return dist2 / (cosLight * w.area);
}

// Solid-angle density of the glossy bounce sampling a direction.
float glossyPdf(const SurfacePoint &s, Vec3 wo, Vec3 wi, float pSpec) {
    // GGX sampling picks this half vector with density D * nh; reflecting about it maps to wi with
    // the factor 1 / (4 * wo.h), floored to keep the division finite.
    const Vec3 h = normalize(wi + wo);
    const float alpha = s.roughness * s.roughness;
    const float nh = std::max(dot(s.normal, h), 0.0f);
    return pSpec * ggxD(nh, alpha) * nh / (4 * std::max(dot(wo, h), 1e-4f));
}

// Where a ray meets the window, if it does; returns the squared distance.
bool hitsWindow(const Window &w, Vec3 origin, Vec3 dir, float &dist2, float &cosLight) {
    // A ray parallel to the pane or reaching it from behind (dn >= 0) gets no light.
    const float dn = dot(dir, w.normal);
    if (dn >= 0)
        return false;
    const float t = dot(w.centre - origin, w.normal) / dn;
    if (t <= 0)
        return false;
    const Vec3 p = origin + dir * t - w.centre;
    // a and b are the hit's coordinates along the half-axes in units of their lengths, so the pane
    // is |a| <= 1 and |b| <= 1.
    const float a = dot(p, w.halfU) / dot(w.halfU, w.halfU),
                b = dot(p, w.halfV) / dot(w.halfV, w.halfV);
    if (std::abs(a) > 1 || std::abs(b) > 1)
        return false;
    dist2 = t * t;
    cosLight = -dn;
    return true;
}

// Light through the window reaching a surface point, diffuse and glossy.
// The glossy part is shared with the glossy bounce (which can also find the
// window) by multiple importance sampling; pSpec is that bounce's chance.
Vec3 windowLight(const Scene &scene, const Window &w, const SurfacePoint &s, Vec3 wo, float u,
                 float v, float pSpec) {
    // u and v in [0, 1) map to an even spread over the whole pane, from -1 to +1 along each
    // half-axis.
    const Vec3 point = w.centre + w.halfU * (2 * u - 1) + w.halfV * (2 * v - 1);
    Vec3 toLight = point - s.position;
    const float dist2 = dot(toLight, toLight);
    const float dist = std::sqrt(dist2);
    const Vec3 wi = toLight / dist;
    const float cosLight = -dot(wi, w.normal);
    if (cosLight <= 0)
        return {};
    const float nl = dot(s.normal, wi);
    // Wrapped diffuse lets light reach a little past the terminator: with wrap 0.3 and nl = -0.2
    // the factor is 0.1 / 1.3, about 0.077; with wrap 0 it is plain nl.
    const float wrapped = (nl + s.wrap) / (1 + s.wrap);
    if (wrapped <= 0)
        return {};
    // When wrapping lets light in from behind the true surface, the point's own object would
    // shadow it, so that object is left out of the test; -2 leaves out none.
    const bool wrapping = dot(s.geometry, wi) < 0;
    const Vec3 start = s.position + s.geometry * 0.004f;
    if (scene.occluded(start, wi, dist, wrapping ? s.object : -2))
        return {};
    const float pl = lightPdf(w, dist2, cosLight);
    const float nv = std::max(dot(s.normal, wo), 1e-3f);
    // Diffuse gets only the light not reflected at the surface, 1 - Fresnel; 1 / pi normalises the
    // lambertian lobe.
    Vec3 result = s.albedo * ((1 - fresnel(s.f0, nv)) * wrapped / kPi);
    if (nl > 0) {
        const Vec3 h = normalize(wi + wo);
        const float alpha = s.roughness * s.roughness;
        const float specular = ggxD(std::max(dot(s.normal, h), 0.0f), alpha) * smithG1(nl, alpha) *
                               smithG1(nv, alpha) * fresnel(s.f0, dot(wi, h)) / (4 * nl * nv);
        const float pb = pSpec > 0 ? glossyPdf(s, wo, wi, pSpec) : 0.0f;
        // Power heuristic: this sample keeps pl² / (pl² + pb²) of the glossy part, and a glossy
        // bounce in radiance() that reaches the pane keeps the complementary pb² share, so the
        // window is counted once. With pSpec 0 the weight is 1.
        const float mis = pl * pl / (pl * pl + pb * pb);
        result += Vec3{specular, specular, specular} * (nl * mis);
    }
    // Dividing by the solid-angle density turns the one pane sample into an estimate of the whole
    // window's light.
    return result * w.radiance / pl;
}

// Low-discrepancy sample pairs (the R2 sequence), shifted per pixel and per
// use. Each use also walks the pixel's samples in its own order (a stride
// coprime to the count), so that, say, the lens position of a sample says
// nothing about its light position: correlated dimensions draw streaks.
struct PixelSampler {
    std::uint32_t pixelSeed;
    int count = 1;
    int index = 0;
    // Each dimension searches kStrides from position 2 * dimension for the first prime that does
    // not divide count, so index * stride mod count visits every sample once. With 80 samples,
    // dimensions 0 to 6 get 7, 11, 17, 23, 31, 41 and 47; from dimension 7 the search starts past
    // the table and keeps 1.
    void pair(int dimension, float &u, float &v) const {
        static constexpr int kStrides[] = {1, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
        int stride = 1;
        for (std::size_t i = static_cast<std::size_t>(dimension) * 2; i < std::size(kStrides); ++i)
            if (count % kStrides[i] != 0) {
                stride = kStrides[i];
                break;
            }
        // One hash per pixel and dimension gives both the R2 shift (ox, oy) and, via h % 977,
        // where sample 0 starts in the permuted order.
        const std::uint32_t h =
            hash32(pixelSeed * 31U + static_cast<std::uint32_t>(dimension) * 0x9e3779b9U);
        const float ox = unitFloat(h), oy = unitFloat(hash32(h));
        const int order = static_cast<int>(
            (static_cast<long long>(index) * stride + static_cast<long long>(h % 977U)) % count);
        const auto n = static_cast<float>(order);
        u = fract(ox + n * 0.7548776662f);
        v = fract(oy + n * 0.5698402910f);
    }
};

// Dimensions 0 and 1 are taken by the pixel offset and the lens; here 2 samples the window, 3 the
// bounce direction, 4 the lobe choice, 5 the window seen from the bounce's hit.
Vec3 radiance(const Scene &scene, const Window &w, Vec3 origin, Vec3 dir, const PixelSampler &ps) {
    Hit hit;
    if (!scene.intersect(origin, dir, 1e4f, hit))
        return roomLight(dir);
    const SurfacePoint s = scene.surfaceAt(hit, origin, dir);
    const Vec3 wo = -dir;
    float u, v;
    // One bounce: glossy or diffuse, chosen by how reflective the surface is here.
    const float nv = std::max(dot(s.normal, wo), 1e-3f);
    const float f = fresnel(s.f0, nv);
    // Shiny surfaces and grazing angles take the glossy lobe more often, always between 10 and 60
    // percent: the dish head-on (f0 0.045, roughness 0.07) gives 0.135 + 0.23 = 0.365, while the
    // wood (f0 0.035, roughness at least 0.42) clamps to 0.1.
    const float pSpec = std::clamp(f * 3 + (0.3f - s.roughness), 0.1f, 0.6f);
    ps.pair(2, u, v);
    Vec3 result = windowLight(scene, w, s, wo, u, v, pSpec);
    float lobe, spare;
    ps.pair(4, lobe, spare);
    ps.pair(3, u, v);
    Vec3 wi, weight;
    const bool glossy = lobe < pSpec;
    if (glossy) {
        const float alpha = s.roughness * s.roughness;
        const float phi = 2 * kPi * u;
        // Samples a GGX microfacet normal: v in [0, 1) takes cos theta from 1 down towards 0, and
        // u sets the azimuth.
        const float cosT = std::sqrt((1 - v) / (1 + (alpha * alpha - 1) * v));
        const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        Vec3 t, b;
        basis(s.normal, t, b);
        const Vec3 m = t * (sinT * std::cos(phi)) + b * (sinT * std::sin(phi)) + s.normal * cosT;
        wi = reflect(dir, m);
        const float nl = dot(s.normal, wi);
        // A reflection below the shading or the geometric surface carries nothing further; only
        // the direct term is kept.
        if (nl <= 0 || dot(s.geometry, wi) <= 0)
            return result;
        const float vm = std::max(dot(wo, m), 1e-4f);
        const float g = smithG1(nl, alpha) * smithG1(nv, alpha);
        const float fr = fresnel(s.f0, vm);
        // Reflectance over sampling density: D cancels, leaving F * G1 * G1 * (wo.m) / (nv * cos
        // theta), divided by pSpec because this lobe is only taken that often.
        const float wgt = fr * g * vm / (nv * cosT) / pSpec;
        weight = {wgt, wgt, wgt};
    } else {
        const float r = std::sqrt(u), a = 2 * kPi * v;
        Vec3 t, b;
        basis(s.normal, t, b);
        // Cosine-weighted direction around the shading normal.
        wi = t * (r * std::cos(a)) + b * (r * std::sin(a)) +
             s.normal * std::sqrt(std::max(0.0f, 1 - u));
        if (dot(s.geometry, wi) <= 0)
            return result;
        // With cosine sampling, the cosine and 1 / pi cancel, leaving albedo times the unreflected
        // share over the lobe's chance 1 - pSpec.
        weight = s.albedo * ((1 - f) / (1 - pSpec));
    }
    const Vec3 start = s.position + s.geometry * 0.004f;
    Hit second;
    Vec3 incoming;
    if (!scene.intersect(start, wi, 1e4f, second)) {
        incoming = roomLight(wi);
        float dist2, cosLight;
        // Only a glossy bounce counts the pane: windowLight already sampled it for the diffuse
        // part, so a diffuse bounce that meets the pane keeps the room light.
        if (glossy && hitsWindow(w, start, wi, dist2, cosLight)) {
            const float pl = lightPdf(w, dist2, cosLight);
            const float pb = glossyPdf(s, wo, wi, pSpec);
            incoming = w.radiance * (pb * pb / (pl * pl + pb * pb));
        }
    } else {
        SurfacePoint s2 = scene.surfaceAt(second, start, wi);
        // Seen in a reflection, sharp highlights only add speckle: blur them.
        s2.roughness = std::max(s2.roughness, 0.45f);
        float u2, v2;
        ps.pair(5, u2, v2);
        // pSpec 0 lets windowLight sample only the light, at full weight, because no glossy bounce
        // leaves this second point.
        incoming = windowLight(scene, w, s2, -wi, u2, v2, 0);
        // Light that has bounced more than twice, without tracing it.
        incoming += s2.albedo * roomLight(s2.normal) * 0.6f;
    }
    return result + weight * incoming;
}

// A filmic curve: a gentle toe, and a shoulder that rolls highlights off to
// white instead of clipping them.
float filmic(float x) {
    // At x = 1 the curve gives 2.54 / 3.16, about 0.80; for large x it tends to a / c, just above
    // 1, which clamp01 caps.
    x = std::max(x, 0.0f);
    const float a = 2.51f, b = 0.03f, c = 2.43f, d = 0.59f, e = 0.14f;
    return clamp01((x * (a * x + b)) / (x * (c * x + d) + e));
}

constexpr float kExposure = 1.2f;

// A shared atomic counter hands out rows, so faster threads take more; the calling thread works
// too, so threads = 1 runs everything in place. Each row writes only its own pixels and every
// random value depends on the pixel alone, so any thread count gives the same bytes.
template <typename Fn> void forEachRow(int rows, int threads, Fn fn) {
    std::atomic<int> next{0};
    auto work = [&] {
        for (int y = next++; y < rows; y = next++)
            fn(y);
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
}

} // namespace

RgbImage renderReference(const RenderSettings &settings) {
    const Scene scene = Scene::reference();
    const Window window;
    const Camera camera;
    const int n = settings.size;
    RgbImage image;
    image.width = n;
    image.height = n;
    image.rgb.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 3, 0);
    // Counts below 1 become 1, which also keeps PixelSampler's modulo by count defined.
    const int samples = std::max(1, settings.samplesPerPixel);

    forEachRow(n, std::max(1, settings.threads), [&](int py) {
        for (int px = 0; px < n; ++px) {
            PixelSampler ps{hash32(static_cast<std::uint32_t>(py * 65537 + px) ^ 0x5bd1e995U),
                            samples};
            Vec3 sum{};
            for (int s = 0; s < samples; ++s) {
                ps.index = s;
                float u, v, lu, lv;
                ps.pair(0, u, v);
                ps.pair(1, lu, lv);
                // Tent filter one pixel wide each side: soft like a lens, no jaggies.
                auto tent = [](float r) {
                    // Inverts the triangular distribution: r = 0.5 maps to 0, r near 0 to -1 and r
                    // near 1 to +1.
                    return r < 0.5f ? std::sqrt(2 * r) - 1 : 1 - std::sqrt(2 - 2 * r);
                };
                const float fx = (static_cast<float>(px) + 0.5f + tent(u)) / static_cast<float>(n);
                const float fy = (static_cast<float>(py) + 0.5f + tent(v)) / static_cast<float>(n);
                Vec3 o, d;
                camera.ray(2 * fx - 1, 1 - 2 * fy, lu, lv, o, d);
                Vec3 c = radiance(scene, window, o, d, ps);
                // Keep rare fireflies from speckling the picture.
                const float peak = std::max({c.x, c.y, c.z});
                // Scaling all channels by 12 / peak caps the brightest at 12 and keeps the
                // sample's hue.
                if (peak > 12)
                    c *= 12 / peak;
                sum += c;
            }
            Vec3 c = sum / static_cast<float>(samples);
            // A faint lens vignette.
            const float dx = (static_cast<float>(px) + 0.5f) / static_cast<float>(n) - 0.5f;
            const float dy = (static_cast<float>(py) + 0.5f) / static_cast<float>(n) - 0.5f;
            // The factor falls from 1 at the centre to about 1 - 0.22 * 0.5 * 2 = 0.78 in the
            // corners.
            c *= kExposure * (1 - 0.22f * (dx * dx + dy * dy) * 2);
            double rgb[3] = {linearToSrgb(filmic(c.x)), linearToSrgb(filmic(c.y)),
                             linearToSrgb(filmic(c.z))};
            if (settings.rotateHue)
                rotateHue180(rgb[0], rgb[1], rgb[2]);
            // Grain: a little luminance noise shared by the channels plus a
            // triangular dither per channel, so that no gradient bands.
            const std::uint32_t h =
                hash32(static_cast<std::uint32_t>(py * n + px) * 2654435761U + 12345U);
            // Two uniforms minus 1 give a triangular value in (-1, 1); grain spans about ±1.6 byte
            // levels, the same in all channels.
            const float grain = (unitFloat(h) + unitFloat(hash32(h)) - 1) * 1.6f;
            for (int ch = 0; ch < 3; ++ch) {
                const std::uint32_t hc = hash32(h + static_cast<std::uint32_t>(ch) * 0x68bc21ebU);
                const float dither = unitFloat(hc) + unitFloat(hash32(hc)) - 1;
                const double value = rgb[ch] * 255.0 + grain + dither;
                const auto byte = static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0)));
                image.rgb[(static_cast<std::size_t>(py) * static_cast<std::size_t>(n) +
                           static_cast<std::size_t>(px)) *
                              3 +
                          static_cast<std::size_t>(ch)] = static_cast<std::uint8_t>(byte);
            }
        }
    });
    return image;
}

// Pixels whose ray meets nothing keep 0; the table counts as a hit.
std::vector<std::uint8_t> surfaceMap(int size) {
    const Scene scene = Scene::reference();
    Camera camera;
    // With no aperture every ray starts at the camera position, so the labels show no
    // depth-of-field blur.
    camera.aperture = 0;
    std::vector<std::uint8_t> map(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
                                  0);
    forEachRow(size, 2, [&](int py) {
        for (int px = 0; px < size; ++px) {
            const float fx = (static_cast<float>(px) + 0.5f) / static_cast<float>(size);
            const float fy = (static_cast<float>(py) + 0.5f) / static_cast<float>(size);
            Vec3 o, d;
            camera.ray(2 * fx - 1, 1 - 2 * fy, 0, 0, o, d);
            Hit hit;
            if (scene.intersect(o, d, 1e4f, hit))
                map[static_cast<std::size_t>(py) * static_cast<std::size_t>(size) +
                    static_cast<std::size_t>(px)] =
                    static_cast<std::uint8_t>(scene.surfaceAt(hit, o, d).surface);
        }
    });
    return map;
}

} // namespace ombrevast::stimuli::render
