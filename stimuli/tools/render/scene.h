#pragma once

#include "vec.h"

#include <cstdint>
#include <vector>

namespace ombrevast::stimuli::render {

// What a camera ray sees at a pixel; the tests use it to find the berries,
// the dish and the table in the picture.
enum class Surface : std::uint8_t {
    Nothing = 0,
    Wood = 1,
    Dish = 2,
    Skin = 3,
    Flesh = 4,
    Calyx = 5
};

struct Berry {
    Vec3 centre;
    Vec3 axis;      // from the tip towards the calyx
    Vec3 cutNormal; // faces out of the cut face of a half
    Vec3 side;
    float tipRadius = 0, shoulderRadius = 0, height = 0, bulge = 0;
    float contactRadius = 0, boundRadius = 0;
    float sepalLength = 0, sepalTwist = 0, ripeness = 0;
    int sepals = 8;
    bool halved = false;
    std::uint32_t seed = 0;
};

// Material at a ray's hit, in natural (unrotated) colours.
struct SurfacePoint {
    Vec3 position;
    Vec3 normal;   // shading normal, bump mapped
    Vec3 geometry; // true surface normal
    Vec3 albedo;
    float roughness = 0.5f;
    float f0 = 0.04f;
    float wrap = 0.0f; // light wrapping round the terminator, for the berries' translucent flesh
    Surface surface = Surface::Nothing;
    int object = -1;
};

struct Hit {
    float t = 0;
    int object = -1; // -1 table, 0 dish, 1.. berries
};

// The still life: a pile of strawberries, whole and halved, in a fluted
// porcelain dish on a plank table. Lengths are in centimetres; the table top
// is the plane y = 0 and the dish stands at the origin.
class Scene {
public:
    static Scene reference();

    bool intersect(Vec3 origin, Vec3 dir, float tMax, Hit &hit) const;
    // `ignore`: an object the ray may pass through (light wrapping round a
    // berry's shadow side goes through its own flesh), or -2 for none.
    bool occluded(Vec3 origin, Vec3 dir, float tMax, int ignore = -2) const;
    SurfacePoint surfaceAt(const Hit &hit, Vec3 origin, Vec3 dir) const;

    const std::vector<Berry> &berries() const { return m_berries; }

private:
    struct Interval {
        int object;
        float t0, t1;
    };
    float objectDistance(int object, Vec3 p) const;
    float dishDistance(Vec3 p) const;
    float berryDistance(const Berry &b, Vec3 p, Surface *part) const;
    bool march(Vec3 origin, Vec3 dir, float tMax, int ignore, Hit &hit) const;
    SurfacePoint woodAt(Vec3 p) const;
    SurfacePoint dishAt(Vec3 p, Vec3 n) const;
    SurfacePoint berryAt(const Berry &b, Vec3 p, Vec3 n) const;

    std::vector<Berry> m_berries;
};

} // namespace ombrevast::stimuli::render
