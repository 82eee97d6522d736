/*
 * Describes the reference still life as distance fields and shades it: a fluted porcelain dish
 * turned about the vertical axis, a pile of strawberries with some cut in half, and a planked
 * table at y = 0. Scene::reference draws the berries from one seeded random stream, drops them
 * into the dish with a settling loop, then turns each until it sits inside the hollow. march steps
 * rays through the bounding spheres of the dish and berries and falls back to the table plane;
 * surfaceAt then turns a hit into a SurfacePoint through woodAt, dishAt or berryAt. Object 0 is
 * the dish, 1 onwards the berries in m_berries order, and -1 the table.
 */
#include "scene.h"

#include <array>
#include <numbers>

namespace ombrevast::stimuli::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The dish in profile (distance from its axis, height): a flat floor that
// turns up in a circular wall, fluted all round, standing on a foot ring.
constexpr float kFloorRadius = 5.2f;
constexpr float kWallRadius = 5.0f;
constexpr float kWallAngle = 1.38f; // where the wall stops, from the floor
constexpr float kFloorHeight = 0.75f;
// The profile is the porcelain's centre line; its surfaces lie half this thickness to either side.
constexpr float kThickness = 0.42f;
constexpr int kFlutes = 22;
// The marcher's sphere around the whole dish: the rim point lies about 10.4 from this centre,
// leaving room for thickness, flutes and scallops.
constexpr Vec3 kDishBoundCentre{0, 2.6f, 0};
constexpr float kDishBoundRadius = 11.4f;

// Distance in the (rho, y) half-plane to a cone capped by a sphere of radius r1 at height 0 and
// one of r2 at height h; k projects the point on the flank direction to tell which of the three
// parts is nearest. Needs |r1 - r2| < h, or a is the root of a negative; the proportions drawn in
// reference() stay within that.
float sdRoundCone(float rho, float y, float r1, float r2, float h) {
    const float b = (r1 - r2) / h;
    const float a = std::sqrt(1 - b * b);
    const float k = -b * rho + a * y;
    if (k < 0)
        return std::sqrt(rho * rho + y * y) - r1;
    if (k > a * h)
        return std::sqrt(rho * rho + (y - h) * (y - h)) - r2;
    return a * rho + b * y - r1;
}

// Equals max(a, b) once the two differ by k or more, and rounds the crease otherwise, reaching max
// + k / 4 where a = b.
float smoothMax(float a, float b, float k) {
    const float h = clamp01(0.5f + 0.5f * (a - b) / k);
    return mix(b, a, h) + k * h * (1 - h);
}

// Local coordinates: x along cutNormal, y along the axis with the tip towards negative y, z along
// side; reference() makes the three orthonormal.
Vec3 toLocal(const Berry &b, Vec3 p) {
    const Vec3 d = p - b.centre;
    return {dot(d, b.cutNormal), dot(d, b.axis), dot(d, b.side)};
}

// Squashes the shoulder half of the round cone into the flatter top of a
// strawberry; returns the height of the squashed top above the shoulder centre.
constexpr float kTopSquash = 0.62f;

// A round cone from the tip sphere up to the shoulder sphere; above the shoulder centre, heights
// are stretched by 1 / kTopSquash so the top cap comes out squashed, and the distance is scaled by
// the same 0.62 so it still underestimates.
float berryBody(const Berry &b, Vec3 q) {
    const float h = b.height;
    float y = q.y + h / 2; // tip sphere centre at 0
    float scale = 1;
    if (y > h) {
        y = h + (y - h) / kTopSquash;
        scale = kTopSquash;
    }
    const float rho = std::sqrt(q.x * q.x + q.z * q.z);
    float d = sdRoundCone(rho, y, b.tipRadius, b.shoulderRadius, h) * scale;
    const float s = clamp01(y / h);
    // 4 s (1 - s) swells the flank most at mid-height, and the smoothstep fades it in over the
    // lowest quarter so the tip stays pointed.
    d -= b.bulge * 4 * s * (1 - s) * smoothstep(0.0f, 0.25f, s);
    // The lumps below move the surface by less than 0.07: far from it, the
    // smooth shape alone bounds the distance, and the noise costs most.
    if (d > 0.15f)
        return (d - 0.07f) * 0.8f;
    // The seed shifts the noise, so each berry gets its own lumps.
    const float sd = static_cast<float>(b.seed % 1000);
    d += 0.045f * valueNoise(Vec3{q.x * 1.1f + sd, q.y * 1.1f, q.z * 1.1f}) +
         0.02f * valueNoise(Vec3{q.x * 2.7f, q.y * 2.7f + sd, q.z * 2.7f});
    // The shallow well the calyx sits in.
    const float top = h / 2 + kTopSquash * b.shoulderRadius;
    // A sphere of radius 0.45 centred 0.36 above the squashed top dips 0.09 into it; smoothMax
    // with its negation carves that dip out with a soft edge.
    const float well = length(q - Vec3{0, top + 0.36f, 0}) - 0.45f;
    // The bulge and the lumps stretch distances a little; stepping short keeps
    // the march from tunnelling into the skin.
    return smoothMax(d, -well, 0.25f) * 0.8f;
}

// Base height of the calyx, 0.1 below the squashed top so it sits down in the well.
float berryTop(const Berry &b) {
    return b.height / 2 + kTopSquash * b.shoulderRadius - 0.1f;
}

// Radius of the berry's body at local height y, for laying out the seeds.
float bodyRadius(const Berry &b, float yLocal) {
    // Follows berryBody's three pieces without lumps or the well: the squashed top ellipse above
    // the shoulder centre, the tip sphere below its centre, and between them a straight taper plus
    // the bulge term; heights past either end give radius 0.
    const float h = b.height;
    const float y = yLocal + h / 2;
    if (y >= h) {
        const float u = clamp01((y - h) / (kTopSquash * b.shoulderRadius));
        return b.shoulderRadius * std::sqrt(std::max(0.0f, 1 - u * u));
    }
    if (y <= 0)
        return b.tipRadius * std::sqrt(std::max(0.0f, 1 - (y / b.tipRadius) * (y / b.tipRadius)));
    const float s = y / h;
    return mix(b.tipRadius, b.shoulderRadius, s) + b.bulge * 4 * s * (1 - s);
}

// Outside a sphere a little beyond the sepals' reach, only a cheap bound is returned. Inside, the
// angle is folded into the nearest of b.sepals evenly spaced sectors turned by sepalTwist, and one
// sepal is modelled there, with u running out along it and v across it.
float calyxDistance(const Berry &b, Vec3 q) {
    const Vec3 c = q - Vec3{0, berryTop(b), 0};
    if (dot(c, c) > (b.sepalLength + 0.5f) * (b.sepalLength + 0.5f) + 1.0f)
        return std::sqrt(dot(c, c)) - b.sepalLength - 0.4f;
    const float n = static_cast<float>(b.sepals);
    const float ang = std::atan2(c.z, c.x) + b.sepalTwist;
    const float sector = std::round(ang * n / (2 * kPi));
    const float a0 = sector * 2 * kPi / n - b.sepalTwist;
    const float u = c.x * std::cos(a0) + c.z * std::sin(a0);
    const float v = -c.x * std::sin(a0) + c.z * std::cos(a0);
    // +64 keeps the sector number positive before the unsigned conversion, so each sepal hashes to
    // its own length and curl.
    const auto sec = static_cast<std::uint32_t>(static_cast<int>(sector) + 64);
    const float len = b.sepalLength * (0.8f + 0.35f * unitFloat(hash32(b.seed ^ (sec * 7919U))));
    const float t = clamp01(u / len);
    // Width grows from the base, peaks a third of the way out and narrows to the tip; at t = 1/3
    // the half-width is 0.85 * sqrt(1/3) * 2/3 + 0.02, about 0.35.
    const float halfWidth = 0.5f * 1.7f * std::sqrt(t) * (1 - t) + 0.02f;
    // r is capped just inside the shoulder radius so the square root below stays real when a sepal
    // reaches past the body.
    const float r = std::min(u, b.shoulderRadius * 0.98f);
    const float surfaceDrop =
        kTopSquash * (std::sqrt(b.shoulderRadius * b.shoulderRadius - r * r) - b.shoulderRadius);
    const float curl = 0.35f * t * t * t * (0.5f + unitFloat(hash32(b.seed + sec)));
    // The sepal's centre height follows the squashed top downwards as it runs out, then curls up
    // near its tip by up to 0.35 t³ times a random 0.5 to 1.5.
    const float wc = 0.14f + surfaceDrop * 0.95f + curl;
    const float dPlane = std::max(std::abs(v) - halfWidth, std::max(-u, u - len));
    const float dThick = std::abs(c.y - wc) - 0.03f - 0.02f * (1 - t);
    const float dx = std::max(dPlane, 0.0f), dy = std::max(dThick, 0.0f);
    // Distance to a flat box in (plane, thickness); the 0.6 shortens steps because folding,
    // bending and curling make the field overestimate.
    float d = (std::sqrt(dx * dx + dy * dy) + std::min(std::max(dPlane, dThick), 0.0f)) * 0.6f;
    // The stem and the star's centre.
    const float hub = length(c - Vec3{0, 0.12f, 0}) - 0.2f;
    // The stem rises 0.75 above the hub, bending along x by 0.12 sy².
    const float sy = clamp01((c.y - 0.1f) / 0.75f);
    const Vec3 stemPoint{0.12f * sy * sy, 0.1f + sy * 0.75f, 0};
    const float stem = length(c - stemPoint) - 0.085f;
    return std::min(d, std::min(hub, stem));
}

// How far a point lies inside the porcelain or beyond it, seen from the
// dish's hollow; 0 for a point in the hollow or above the rim.
float outsideHollow(Vec3 p) {
    // rimHeight is the top of the wall's centre line; more than 0.3 above it, nothing counts as
    // intrusion.
    const float rho = std::sqrt(p.x * p.x + p.z * p.z);
    const float rimHeight = kFloorHeight + kWallRadius * (1 - std::cos(kWallAngle));
    if (p.y > rimHeight + 0.3f)
        return 0;
    if (rho < kFloorRadius)
        return std::max(0.0f, kFloorHeight + kThickness / 2 - p.y);
    const float dx = rho - kFloorRadius, dy = p.y - (kFloorHeight + kWallRadius);
    // By the wall: distance beyond a circle 0.25 inside the inner surface, so a point must keep
    // that margin to score 0.
    return std::max(0.0f, std::sqrt(dx * dx + dy * dy) - (kWallRadius - kThickness / 2 - 0.25f));
}

// The worst intrusion into the dish of a berry's tip, shoulders and calyx.
float dishPenetration(const Berry &b) {
    const float top = b.height / 2 + kTopSquash * b.shoulderRadius;
    // The tip sphere's lowest point, then the top centre; the loop adds eight calyx points and
    // eight shoulder points around the axis.
    float worst = outsideHollow(b.centre - b.axis * (b.height / 2 + b.tipRadius));
    worst = std::max(worst, outsideHollow(b.centre + b.axis * top));
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * kPi / 4;
        const Vec3 around = b.cutNormal * std::cos(a) + b.side * std::sin(a);
        // For a half, directions towards the cut normal are skipped because that side is cut away;
        // cos a > 0.1 drops three of the eight.
        if (b.halved && dot(around, b.cutNormal) > 0.1f)
            continue;
        worst = std::max(worst, outsideHollow(b.centre + b.axis * (top - 0.2f) +
                                              around * (b.sepalLength * 1.1f)));
        worst = std::max(worst, outsideHollow(b.centre + b.axis * (b.height * 0.3f) +
                                              around * (b.shoulderRadius * 0.95f)));
    }
    return worst;
}

} // namespace

float Scene::berryDistance(const Berry &b, Vec3 p, Surface *part) const {
    const Vec3 q = toLocal(b, p);
    float d = berryBody(b, q);
    Surface s = Surface::Skin;
    const float calyx = calyxDistance(b, q);
    if (calyx < d) {
        d = calyx;
        s = Surface::Calyx;
    }
    if (b.halved && q.x > d) {
        d = q.x;
        s = Surface::Flesh;
    }
    if (part)
        *part = s;
    return d;
}

namespace {

// Distance to the dish's profile curve (floor, then wall up to `end`).
float profileDistance(float rho, float y, float end) {
    // over is 0 above the floor, so floorD is the height difference there and the distance to the
    // floor's edge beyond it.
    const float over = std::max(rho - kFloorRadius, 0.0f);
    const float floorD = std::sqrt(over * over + (y - kFloorHeight) * (y - kFloorHeight));
    const float cx = kFloorRadius, cy = kFloorHeight + kWallRadius;
    const float vx = rho - cx, vy = y - cy;
    // Angle around the wall's arc centre, 0 straight below it where the wall meets the floor,
    // growing up the wall; outside 0 to end the arc's rim end is used, and the floor term covers
    // the inner side.
    const float ang = std::atan2(vx, -vy);
    float arcD;
    if (ang >= 0 && ang <= end) {
        arcD = std::abs(std::sqrt(vx * vx + vy * vy) - kWallRadius);
    } else {
        const float ex = cx + kWallRadius * std::sin(end) - rho;
        const float ey = cy - kWallRadius * std::cos(end) - y;
        arcD = std::sqrt(ex * ex + ey * ey);
    }
    // Subtracting half the thickness turns the curve into a shell.
    return std::min(floorD, arcD) - kThickness / 2;
}

} // namespace

float Scene::dishDistance(Vec3 p) const {
    const float rho0 = std::sqrt(p.x * p.x + p.z * p.z);
    const float y = p.y;
    // Foot ring.
    const float fx = std::abs(rho0 - 4.3f) - 0.3f, fy = std::abs(y - 0.3f) - 0.3f;
    const float fxo = std::max(fx, 0.0f), fyo = std::max(fy, 0.0f);
    const float foot = std::sqrt(fxo * fxo + fyo * fyo) + std::min(std::max(fx, fy), 0.0f) - 0.08f;
    // Without flutes, with the rim at its highest, the dish is larger
    // everywhere by at most the flutes' depth: a cheap bound away from it.
    const float plain = profileDistance(rho0, y, kWallAngle + 0.07f) - 0.2f;
    // The flutes move the surface by at most 0.2, so beyond 0.3 the plain shell is still a lower
    // bound; 0.8 matches the detailed path's shortening.
    if (plain > 0.3f)
        return std::min(plain, foot) * 0.8f;
    const float phi = std::atan2(p.z, p.x);
    const float flute = std::cos(kFlutes * phi);
    // Flutes deepen towards the rim; the rim itself is scalloped.
    const float wallHeight = clamp01((rho0 - kFloorRadius) / kWallRadius);
    // Flutes shift the profile radially by up to ±0.2, scaled by the square of how far up the wall
    // the point is, so the floor stays smooth; the rim's end angle swings ±0.07 in step with them.
    const float rho = rho0 + 0.2f * wallHeight * wallHeight * flute;
    return std::min(profileDistance(rho, y, kWallAngle + 0.07f * flute), foot) * 0.8f;
}

// Object k from 1 upwards is m_berries[k - 1]; the table (-1) has no distance function here.
float Scene::objectDistance(int object, Vec3 p) const {
    if (object == 0)
        return dishDistance(p);
    return berryDistance(m_berries[static_cast<std::size_t>(object - 1)], p, nullptr);
}

// ignore names one object to leave out (0 the dish, k a berry); any other value, such as -2,
// leaves none out.
bool Scene::march(Vec3 origin, Vec3 dir, float tMax, int ignore, Hit &hit) const {
    // Only the objects whose bounding spheres the ray crosses are looked at.
    std::array<Interval, 40> live{};
    int count = 0;
    auto consider = [&](int object, Vec3 c, float r) {
        const Vec3 oc = origin - c;
        const float b = dot(oc, dir);
        const float cc = dot(oc, oc) - r * r;
        // Ray-sphere test for a unit dir; the crossing [t0, t1] is clipped to start at 0 and end
        // at tMax.
        const float disc = b * b - cc;
        if (disc <= 0)
            return;
        const float s = std::sqrt(disc);
        const float t0 = std::max(-b - s, 0.0f), t1 = std::min(-b + s, tMax);
        if (t1 > t0 && count < static_cast<int>(live.size()))
            live[static_cast<std::size_t>(count++)] = {object, t0, t1};
    };
    if (ignore != 0)
        consider(0, kDishBoundCentre, kDishBoundRadius);
    for (std::size_t i = 0; i < m_berries.size(); ++i)
        if (static_cast<int>(i) + 1 != ignore)
            consider(static_cast<int>(i) + 1, m_berries[i].centre, m_berries[i].boundRadius);

    float tEnd = tMax;
    // The table is the plane y = 0: a downward ray ends there, so nothing beneath it is searched.
    if (dir.y < 0) {
        const float tTable = -origin.y / dir.y;
        if (tTable > 0 && tTable < tEnd)
            tEnd = tTable;
    }
    bool found = false;
    if (count > 0) {
        // Marching starts at the earliest sphere entry and stops at the last exit, skipping empty
        // space around them.
        float t = tEnd;
        float tLast = 0;
        for (int i = 0; i < count; ++i) {
            t = std::min(t, live[static_cast<std::size_t>(i)].t0);
            tLast = std::max(tLast, live[static_cast<std::size_t>(i)].t1);
        }
        tLast = std::min(tLast, tEnd);
        for (int step = 0; step < 400 && t < tLast; ++step) {
            const Vec3 p = origin + dir * t;
            float d = 1e9f;     // nearest evaluated surface
            float ahead = 1e9f; // nearest bounding sphere not yet entered
            int nearest = -1;
            for (int i = 0; i < count; ++i) {
                const Interval &iv = live[static_cast<std::size_t>(i)];
                // Spheres already left (with a 0.01 slack) are skipped; spheres still ahead limit
                // the step instead of being evaluated.
                if (t > iv.t1 + 0.01f)
                    continue;
                if (t < iv.t0 - 1e-3f) {
                    ahead = std::min(ahead, iv.t0 - t);
                    continue;
                }
                const float od = objectDistance(iv.object, p);
                if (od < d) {
                    d = od;
                    nearest = iv.object;
                }
            }
            // The hit tolerance grows with distance: 0.0015 at the origin, 0.0095 at t = 40.
            const float eps = 0.0015f + 0.0002f * t;
            // An overshoot lands inside an object; stepping back by the negative distance moves
            // towards its surface, unless that would go behind the origin.
            if (d < -eps && nearest >= 0 && t + d > 0) {
                // Overshot into an object: back out to its surface.
                t += d;
                continue;
            }
            if (d < eps && nearest >= 0) {
                hit = {t, nearest};
                found = true;
                break;
            }
            // The step never passes the next sphere's entry, where an unevaluated object may
            // start, and is at least eps / 2 so the march always advances.
            d = std::min(d, ahead);
            t += std::max(d, eps * 0.5f);
        }
    }
    // If no object was hit, the ray ends on the table when it reaches it before tMax, reported as
    // object -1.
    if (!found && tEnd < tMax) {
        hit = {tEnd, -1};
        found = true;
    }
    return found;
}

bool Scene::intersect(Vec3 origin, Vec3 dir, float tMax, Hit &hit) const {
    // -2 matches no object, so every object can be hit.
    return march(origin, dir, tMax, -2, hit);
}

bool Scene::occluded(Vec3 origin, Vec3 dir, float tMax, int ignore) const {
    // Any hit before tMax blocks, the table included; callers pass the distance to the light as
    // tMax.
    Hit hit;
    return march(origin, dir, tMax, ignore, hit);
}

SurfacePoint Scene::surfaceAt(const Hit &hit, Vec3 origin, Vec3 dir) const {
    const Vec3 p = origin + dir * hit.t;
    // Table hits are snapped to y = 0 before shading, since the marcher's t lands on the plane
    // only up to rounding.
    if (hit.object < 0)
        return woodAt(Vec3{p.x, 0, p.z});
    // Normal from four distance samples at the corners of a tetrahedron 0.0015 from the hit; their
    // signed sum points along the field's gradient, with four evaluations instead of six.
    const float e = 0.0015f;
    auto f = [&](Vec3 q) { return objectDistance(hit.object, q); };
    const Vec3 n = normalize(
        Vec3{1, -1, -1} * f(p + Vec3{e, -e, -e}) + Vec3{-1, -1, 1} * f(p + Vec3{-e, -e, e}) +
        Vec3{-1, 1, -1} * f(p + Vec3{-e, e, -e}) + Vec3{1, 1, 1} * f(p + Vec3{e, e, e}));
    // The marched normal becomes both shading and geometric normal; berryAt may tilt the shading
    // one for seed pits.
    SurfacePoint s = hit.object == 0
                         ? dishAt(p, n)
                         : berryAt(m_berries[static_cast<std::size_t>(hit.object - 1)], p, n);
    // The object number lets later shadow tests leave the point's own object out.
    s.object = hit.object;
    return s;
}

SurfacePoint Scene::woodAt(Vec3 p) const {
    SurfacePoint s;
    s.position = p;
    s.surface = Surface::Wood;
    // Planks run away from the viewer, with their ends staggered.
    const float plankWidth = 11.5f;
    // Planks are 11.5 wide across x, shifted by 3.1: x = 0 gives u = 3.1, plank 0, across 3.1.
    const float u = p.x + 3.1f;
    const float plank = std::floor(u / plankWidth);
    const float across = u - plank * plankWidth;
    const auto pid = static_cast<int>(plank);
    // Each plank's ends are staggered by its own hashed offset of up to 70 along z before it is
    // cut into 95-long sections.
    const float along = p.z + 70 * unitFloat(hash3(pid, 7, 1));
    const float plankLength = 95;
    const float section = std::floor(along / plankLength);
    const float alongIn = along - section * plankLength;
    const auto sid = static_cast<int>(section);
    // r1 and r2 are per-section random values, so neighbouring boards differ in colour and rings.
    const float r1 = unitFloat(hash3(pid, sid, 3));
    const float r2 = unitFloat(hash3(pid, sid, 4));

    // Growth rings: a log's cylinders cut by a plane, wobbled by noise.
    const float logCentre = (r1 - 0.5f) * 30;
    const float logDepth = 6 + 14 * r2;
    const Vec3 w{across * 0.25f, alongIn * 0.012f, static_cast<float>(sid * 13 + pid * 5)};
    const float wobble =
        1.2f * fbm(w, 4) + 0.25f * fbm(Vec3{across * 1.5f, alongIn * 0.05f, r1 * 50}, 3);
    // Distance from a log axis lying logDepth below the board and logCentre across it, so rings
    // appear as arcs widening away from that centre; noise wobbles them.
    const float radius =
        std::sqrt((across - logCentre) * (across - logCentre) + logDepth * logDepth) + wobble;
    const float ringPhase = fract(radius * (1.6f + r2 * 0.8f));
    // late is 1 in the dark band of each ring, between phases about 0.85 and 0.9, and fades out
    // either side.
    const float late =
        smoothstep(0.55f, 0.85f, ringPhase) * (1 - smoothstep(0.9f, 1.0f, ringPhase));
    const float fibre = fbm(Vec3{across * 9, alongIn * 0.35f, r2 * 40}, 3);
    const float blotch = fbm(Vec3{across * 0.15f, alongIn * 0.04f, r1 * 90}, 3);

    const Vec3 light{0.42f, 0.235f, 0.115f};
    const Vec3 dark{0.22f, 0.105f, 0.045f};
    // Mostly light wood, darkened by latewood and fibre; r1 and the blotch noise then scale the
    // brightness of the whole section.
    Vec3 albedo = mix(light, dark, clamp01(0.7f * late + 0.15f * fibre + 0.25f));
    albedo *= 0.85f + 0.3f * r1 + 0.25f * blotch;

    // Grooves between planks and at their ends, with a rounded edge.
    const float edgeDist = std::min(across, plankWidth - across);
    const float endDist = std::min(alongIn, plankLength - alongIn);
    const float gap = std::min(edgeDist, endDist);
    Vec3 n{0, 1, 0};
    // Within 0.35 of a plank side or end, the normal tilts by up to 0.9 along x or z, and the
    // colour darkens to a quarter in the groove itself.
    if (gap < 0.35f) {
        const float g = gap / 0.35f;
        const float slope = 0.9f * (1 - g) * (1 - g);
        Vec3 towards{0, 0, 0};
        if (edgeDist < endDist)
            towards = {across < plankWidth / 2 ? 1.0f : -1.0f, 0, 0};
        else
            towards = {0, 0, alongIn < plankLength / 2 ? 1.0f : -1.0f};
        n = normalize(Vec3{0, 1, 0} + towards * slope);
        albedo *= mix(0.25f, 1.0f, smoothstep(0.03f, 0.2f, gap));
    }
    // Fine grain relief.
    const float e = 0.02f;
    const float g0 = fbm(Vec3{across * 9, alongIn * 0.35f, r2 * 40}, 3);
    const float gx = fbm(Vec3{(across + e) * 9, alongIn * 0.35f, r2 * 40}, 3);
    // A forward difference of the fibre noise across the plank tilts the normal only in x,
    // matching grain that runs along z.
    n = normalize(n + Vec3{-(gx - g0) / e * 0.004f, 0, 0});
    s.normal = n;
    // The geometric normal stays straight up, so only the shading normal carries relief.
    s.geometry = {0, 1, 0};
    s.albedo = albedo;
    s.roughness = 0.42f + 0.15f * late;
    s.f0 = 0.035f;
    return s;
}

SurfacePoint Scene::dishAt(Vec3 p, Vec3 n) const {
    SurfacePoint s;
    s.position = p;
    s.normal = n;
    s.geometry = n;
    s.albedo = Vec3{0.82f, 0.82f, 0.82f};
    s.roughness = 0.07f;
    s.f0 = 0.045f;
    s.surface = Surface::Dish;
    // The unglazed foot is duller.
    if (p.y < 0.62f && std::sqrt(p.x * p.x + p.z * p.z) < 4.8f) {
        s.roughness = 0.5f;
        s.albedo = Vec3{0.7f, 0.7f, 0.69f};
    }
    return s;
}

SurfacePoint Scene::berryAt(const Berry &b, Vec3 p, Vec3 n) const {
    SurfacePoint s;
    s.position = p;
    s.normal = n;
    s.geometry = n;
    Surface part = Surface::Skin;
    // The distance function runs again only to learn which part the point is on.
    berryDistance(b, p, &part);
    s.surface = part;
    const Vec3 q = toLocal(b, p);
    const float sd = static_cast<float>(b.seed % 977);
    // Calyx: dark green with vein noise, mixed towards yellowish dry patches; wrap lets light
    // reach round its thin edges.
    if (part == Surface::Calyx) {
        const float vein = fbm(Vec3{q.x * 6 + sd, q.y * 6, q.z * 6}, 3);
        s.albedo = Vec3{0.07f, 0.2f, 0.035f} * (0.8f + 0.4f * vein);
        const float dry = smoothstep(0.2f, 0.6f, fbm(Vec3{q.x * 2, q.y * 2 + sd, q.z * 2}, 2));
        s.albedo = mix(s.albedo, Vec3{0.16f, 0.17f, 0.05f}, dry * 0.6f);
        s.roughness = 0.45f;
        s.f0 = 0.03f;
        s.wrap = 0.3f;
        return s;
    }
    const float radius = std::max(bodyRadius(b, q.y), 0.05f);
    if (part == Surface::Flesh) {
        // Lengthwise cut: pale pith up the middle, strands fanning out to the
        // seeds, and a deep red rind just under the skin.
        const float rn = clamp01(std::abs(q.z) / radius);
        const float yTop = berryTop(b);
        const float yTip = -b.height / 2 - b.tipRadius;
        const float along = clamp01((q.y - yTip) / (yTop - yTip));
        const float wob = 0.05f * fbm(Vec3{q.z * 3 + sd, q.y * 3, 0}, 3);
        // The pale core widens from 0.04 of the radius near the tip to 0.3 near the top, with a
        // pale ring just outside it.
        const float coreHalf = mix(0.04f, 0.3f, smoothstep(0.05f, 0.75f, along)) + wob;
        const float core = 1 - smoothstep(coreHalf - 0.05f, coreHalf + 0.025f, rn);
        const float ringX = (rn - coreHalf - 0.03f) / 0.03f;
        const float ring = std::exp(-ringX * ringX) * smoothstep(0.1f, 0.3f, along);
        // Strands run from the pith out, and a little towards the tip, to
        // the seeds in the skin.
        const float strandNoise = 0.9f * fbm(Vec3{q.z * 2.5f, q.y * 2.5f, sd}, 3);
        // Lines of equal phase drop by 0.45 for each unit outwards, so strands slant towards the
        // tip; one falls every 0.24 of height, the 16th power keeps it narrow, and a hash sets
        // each strand's strength.
        const float phase = (q.y + 0.45f * std::abs(q.z)) / 0.24f + strandNoise;
        const float strands =
            std::pow(0.5f + 0.5f * std::cos(2 * kPi * phase), 16.0f) *
            smoothstep(coreHalf, coreHalf + 0.12f, rn) * (1 - smoothstep(0.65f, 0.85f, rn)) *
            (0.5f +
             0.5f * unitFloat(hash32(static_cast<std::uint32_t>(std::floor(phase + 0.5f) + 4096) ^
                                     b.seed)));
        const float rind = smoothstep(0.78f, 0.95f, rn + wob * 0.5f);
        const Vec3 deep{0.42f, 0.015f, 0.025f};
        const Vec3 light{0.7f, 0.1f, 0.1f};
        const Vec3 white{0.86f, 0.66f, 0.6f};
        // Layers are mixed in order, each covering the earlier ones: red gradient, strands, ring,
        // core, then the rind over all, and a pale top under the calyx.
        Vec3 c = mix(light, deep, smoothstep(0.2f, 0.9f, rn));
        c = mix(c, white * 0.95f, 0.65f * strands);
        c = mix(c, white * 0.9f, 0.5f * ring);
        c = mix(c, white, core * (0.8f + 0.2f * b.ripeness));
        c = mix(c, deep * 0.9f, rind);
        const float topWhite = smoothstep(0.85f, 0.99f, along) * (1 - rind);
        c = mix(c, white, topWhite * 0.6f);
        c *= 0.92f + 0.16f * fbm(Vec3{q.z * 12, q.y * 12, sd}, 2);
        s.albedo = c;
        s.roughness = 0.2f;
        s.f0 = 0.03f;
        s.wrap = 0.5f;
        return s;
    }

    // Skin: achenes set in little pits on a staggered lattice.
    const float spacing = 0.33f;
    // Rows are 0.33 * 0.866 ≈ 0.29 apart along the axis; each fits round(2 pi r / 0.33) seeds
    // around its own radius, at least 3, so a row at radius 1.5 has 29; odd rows shift by half a
    // seed.
    const float rowStep = spacing * 0.866f;
    const float row = std::round(q.y / rowStep);
    const float phi = std::atan2(q.z, q.x);
    float best = 1e9f;
    float bestDa = 0, bestDy = 0;
    std::uint32_t bestHash = 0;
    // The nearest seed is searched among 3 by 3 neighbouring cells, because each seed is jittered
    // by up to 0.225 of a cell around and 0.2 of a row along.
    for (int dr = -1; dr <= 1; ++dr) {
        const float r = row + static_cast<float>(dr);
        const float yRow = r * rowStep;
        const float rr = std::max(bodyRadius(b, yRow), 0.08f);
        const float count = std::max(3.0f, std::round(2 * kPi * rr / spacing));
        const float offset = (static_cast<int>(r) & 1) ? 0.5f : 0.0f;
        const float j = std::round(phi * count / (2 * kPi) - offset);
        for (int dj = -1; dj <= 1; ++dj) {
            const float jj = j + static_cast<float>(dj);
            const auto h =
                hash3(static_cast<int>(r), static_cast<int>(jj), static_cast<int>(b.seed));
            const float seedPhi = (jj + offset + 0.45f * (unitFloat(h) - 0.5f)) * 2 * kPi / count;
            const float seedY = yRow + 0.4f * rowStep * (unitFloat(hash32(h)) - 0.5f);
            float dphi = phi - seedPhi;
            // Wraps the angle difference into [-pi, pi] so seeds across the seam are found; da
            // turns it into arc length at this point's radius.
            dphi -= 2 * kPi * std::round(dphi / (2 * kPi));
            const float rhoHere = std::sqrt(q.x * q.x + q.z * q.z);
            const float da = dphi * rhoHere;
            const float dy = q.y - seedY;
            const float dd = da * da + dy * dy;
            if (dd < best) {
                best = dd;
                bestHash = h;
                bestDa = da;
                bestDy = dy;
            }
        }
    }
    const float dist = std::sqrt(best);
    const float pit = 0.115f;
    // Each achene is an ellipse 0.036 across and 0.054 along the axis; seedR < 1 lies on it.
    const float seedA = 0.036f, seedB = 0.054f; // across, along
    const float seedR =
        std::sqrt((bestDa / seedA) * (bestDa / seedA) + (bestDy / seedB) * (bestDy / seedB));
    // Height-field slope along the direction away from the seed.
    float slope = 0;
    if (dist < pit) {
        const float x = dist / pit;
        // 0 at the pit's centre and edge, steepest at x = 1/√3, where it reaches about 0.85.
        slope = 0.55f * 4 * x * (1 - x * x); // the pit's wall rising outwards
    }
    bool onSeed = seedR < 1;
    if (onSeed)
        slope = -0.9f * seedR; // the achene bulges out of the pit
    // topFade runs from 0 below the shoulder to 1 at the calyx base; it flattens the pits and
    // pales the colour there.
    const float topFade = smoothstep(b.height / 2 + 0.1f, berryTop(b), q.y);
    slope *= 1 - 0.7f * topFade;
    // Tangents in the local frame, then back to the world.
    const float rhoHere = std::max(std::sqrt(q.x * q.x + q.z * q.z), 1e-4f);
    const Vec3 tPhiLocal{-q.z / rhoHere, 0, q.x / rhoHere};
    auto toWorld = [&](Vec3 v) { return b.cutNormal * v.x + b.axis * v.y + b.side * v.z; };
    Vec3 tPhi = toWorld(tPhiLocal);
    // Both tangents are projected onto the plane of the marched normal, so the tilt below keeps
    // the normal facing outwards.
    tPhi = normalize(tPhi - n * dot(tPhi, n));
    Vec3 tY = normalize(b.axis - n * dot(b.axis, n));
    if (dist > 1e-5f) {
        const Vec3 away = tPhi * (bestDa / dist) + tY * (bestDy / dist);
        // On the pit wall the normal leans towards the seed; on the achene, away from it.
        s.normal = normalize(n - away * slope);
    }

    // Colour: deep red, a little lighter on the shoulders, paler under the calyx.
    const float var = fbm(Vec3{q.x * 1.5f + sd, q.y * 1.5f, q.z * 1.5f}, 3);
    Vec3 red = mix(Vec3{0.27f, 0.009f, 0.014f}, Vec3{0.46f, 0.03f, 0.021f},
                   clamp01(0.5f + var + 0.3f * b.ripeness));
    // Some berries lean to orange, some to crimson.
    const float tint = unitFloat(hash32(b.seed + 99U));
    // tint trades green against blue: near 0 the skin leans crimson, near 1 orange.
    red = red * Vec3{1, 0.75f + 0.6f * tint, 1.25f - 0.5f * tint};
    const float shoulder = smoothstep(0.25f, 0.85f, (q.y + b.height / 2) / b.height);
    red = mix(red, red * Vec3{1.1f, 1.6f, 1.2f}, shoulder * 0.4f);
    red = mix(red, Vec3{0.62f, 0.3f, 0.16f}, topFade * (0.5f - 0.4f * b.ripeness));
    if (dist < pit && !onSeed)
        red *= mix(0.66f, 1.0f, smoothstep(0.0f, 1.0f, dist / pit));
    s.albedo = red;
    s.roughness = 0.16f;
    s.f0 = 0.04f;
    s.wrap = 0.3f;
    if (onSeed) {
        // Yellow to reddish brown, seed by seed.
        s.albedo = mix(Vec3{0.46f, 0.22f, 0.05f}, Vec3{0.28f, 0.06f, 0.03f},
                       clamp01(unitFloat(hash32(bestHash + 17U)) * 0.8f + 0.3f * b.ripeness));
        s.roughness = 0.35f;
        s.wrap = 0.1f;
    }
    return s;
}

Scene Scene::reference() {
    Scene scene;
    // Every random choice comes from this one stream in a fixed order; adding or reordering a draw
    // changes every later berry.
    Rng rng(20240611);
    // 28 berries plus the dish make 29 objects, within march's 40 slots.
    constexpr int kWhole = 24;
    constexpr int kHalves = 4;
    std::vector<Berry> &berries = scene.m_berries;
    for (int i = 0; i < kWhole + kHalves; ++i) {
        Berry b;
        b.halved = i >= kWhole;
        b.shoulderRadius = 1.3f + 0.38f * rng.uniform();
        b.height = b.shoulderRadius * (1.3f + 0.45f * rng.uniform());
        b.tipRadius = b.shoulderRadius * (0.22f + 0.12f * rng.uniform());
        b.bulge = b.shoulderRadius * (0.06f + 0.08f * rng.uniform());
        b.contactRadius = b.shoulderRadius * 1.12f;
        b.sepals = 7 + static_cast<int>(rng.uniform() * 4);
        b.sepalLength = b.shoulderRadius * (0.7f + 0.25f * rng.uniform());
        b.sepalTwist = rng.uniform() * 6.283f;
        b.ripeness = rng.uniform();
        b.seed = rng.next();
        const float a = rng.uniform() * 6.283f;
        // sqrt spreads starts evenly over a disc of radius 5.5; whole berries start 2.2 apart
        // upwards, so they fall in turn.
        const float r = 5.5f * std::sqrt(rng.uniform());
        b.centre = {r * std::cos(a), 4 + 2.2f * static_cast<float>(i) + 2 * rng.uniform(),
                    r * std::sin(a)};
        // Halves start in a row above the whole berries, at x = -4.8, -1.6, 1.6 and 4.8, so they
        // land on top of the pile.
        if (b.halved)
            b.centre = {(static_cast<float>(i - kWhole) - 1.5f) * 3.2f,
                        8 + 2.2f * kWhole + 2.5f * static_cast<float>(i - kWhole),
                        2.5f + rng.uniform() - 1.5f * static_cast<float>((i - kWhole) % 2)};
        berries.push_back(b);
    }

    // Settle the pile: fall, rest on the dish, push neighbours apart.
    for (int step = 0; step < 2400; ++step) {
        // Each step: fall 0.05, rest as a sphere of 0.92 shoulder radii on the floor or the wall's
        // inner arc, stay within radius 8.6 minus the shoulder, then push overlapping pairs apart;
        // 2400 steps allow a fall of 120.
        for (Berry &b : berries) {
            b.centre.y -= 0.05f;
            const float rb = b.shoulderRadius * 0.92f;
            const float rho = std::sqrt(b.centre.x * b.centre.x + b.centre.z * b.centre.z);
            const float inner = kFloorHeight + kThickness / 2;
            if (rho < kFloorRadius) {
                b.centre.y = std::max(b.centre.y, inner + rb);
            } else {
                const float cx = kFloorRadius, cy = kFloorHeight + kWallRadius;
                const float dx = rho - cx, dy = b.centre.y - cy;
                const float dl = std::sqrt(dx * dx + dy * dy);
                const float limit = kWallRadius - kThickness / 2 - rb;
                // Past the wall, the centre is pulled back onto a circle around the arc centre,
                // moving it inwards and up the wall.
                if (dl > limit) {
                    const float k = limit / dl;
                    const float nr = cx + dx * k;
                    b.centre.y = cy + dy * k;
                    b.centre.x *= nr / rho;
                    b.centre.z *= nr / rho;
                }
            }
            // None rests on the rim: a heap, not a spill.
            const float rhoNow = std::sqrt(b.centre.x * b.centre.x + b.centre.z * b.centre.z);
            const float rhoMax = 8.6f - b.shoulderRadius;
            if (rhoNow > rhoMax) {
                b.centre.x *= rhoMax / rhoNow;
                b.centre.z *= rhoMax / rhoNow;
            }
        }
        for (std::size_t i = 0; i < berries.size(); ++i)
            for (std::size_t j = i + 1; j < berries.size(); ++j) {
                Berry &a = berries[i];
                Berry &c = berries[j];
                const Vec3 d = c.centre - a.centre;
                const float l = length(d);
                // Pairs are held 1.75 times their mean contact radius apart, about 1.96 shoulder
                // radii, each moving half the overlap along the line between them.
                const float want = (a.contactRadius + c.contactRadius) * 0.5f * 1.75f;
                if (l < want && l > 1e-4f) {
                    const Vec3 push = d * (0.5f * (want - l) / l);
                    a.centre = a.centre - push;
                    c.centre = c.centre + push;
                }
            }
    }

    // Orientation: whole berries lie on their sides at random; halves lie cut
    // face up, turned a little towards the camera. A berry is turned until
    // neither its tip nor its calyx goes through the dish.
    const Vec3 towardsCamera = normalize(Vec3{0, 1, 1});
    for (Berry &b : berries) {
        // A half is lowered because its cut side is gone and it lies flatter.
        if (b.halved)
            b.centre.y -= 0.25f * b.shoulderRadius;
        float bestScore = 1e9f;
        Berry best = b;
        // Up to 24 random orientations are tried, stopping at the first with no sampled point
        // inside the porcelain; the least intruding one is kept. The number of tries sets how many
        // random values are drawn, and so moves every later berry.
        for (int attempt = 0; attempt < 24 && bestScore > 0; ++attempt) {
            Berry t = b;
            const float az = rng.uniform() * 6.283f;
            if (!t.halved) {
                // Whole berries tilt between -0.45 and 0.5 radians from horizontal; their
                // cutNormal is only some direction square to the axis.
                const float el = -0.45f + 0.95f * rng.uniform();
                t.axis = normalize(
                    Vec3{std::cos(az) * std::cos(el), std::sin(el), std::sin(az) * std::cos(el)});
                const Vec3 ref = std::abs(t.axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
                t.cutNormal = normalize(cross(t.axis, ref));
            } else {
                t.axis =
                    normalize(Vec3{std::cos(az), 0.15f * (rng.uniform() - 0.5f), std::sin(az)});
                const Vec3 up = normalize(towardsCamera + Vec3{0.2f * (rng.uniform() - 0.5f), 0,
                                                               0.2f * (rng.uniform() - 0.5f)});
                // For a half, the axis is near horizontal and the cut face points towards the
                // camera, made square to the axis.
                t.cutNormal = normalize(up - t.axis * dot(up, t.axis));
            }
            // Completes the orthonormal frame that toLocal and berryAt depend on.
            t.side = cross(t.cutNormal, t.axis);
            const float score = dishPenetration(t);
            if (score < bestScore) {
                bestScore = score;
                best = t;
            }
        }
        b = best;
        const float top = b.height / 2 + kTopSquash * b.shoulderRadius;
        const float calyxReach =
            std::sqrt(top * top + (b.sepalLength * 1.15f) * (b.sepalLength * 1.15f)) + 0.45f;
        // The bound must enclose the body and the curled sepals, or march would never evaluate the
        // parts outside it; 0.15 is extra margin.
        b.boundRadius = std::max({b.height / 2 + b.shoulderRadius, top + 1.0f, calyxReach}) + 0.15f;
    }
    return scene;
}

} // namespace ombrevast::stimuli::render
