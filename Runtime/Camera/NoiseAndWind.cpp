/*
 * Computes smooth 2D gradient noise and sums the force of the registered wind zones over a
 * bounding box. The noise is a pure function of its coordinates and a constant table built at
 * compile time. The wind zones form a circular list through links inside the zones themselves,
 * with m_Head as the sentinel, so adding and removing allocate nothing. ComputeWindAt walks that
 * list from the head until it comes back to it.
 */
#include "Camera/NoiseAndWind.h"

#include "Time/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The permutation of the published improved noise reference, stored twice.
constexpr int kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

// Two copies let the noise add a table value and a cell index without wrapping: the largest index,
// 255 + 255 + 1 = 511, is still inside.
struct DoubledPermutation {
    int p[512];
    constexpr DoubledPermutation() : p() {
        for (int i = 0; i < 512; ++i)
            p[i] = kPermutation[i & 255];
    }
};
constexpr DoubledPermutation kP;

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
// without a crease.
inline float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
inline float Lerp(float t, float a, float b) {
    return a + t * (b - a);
}
// The low four bits pick a gradient, and the result is its dot product with the offset: 0 gives x
// + y, 5 gives -x, 14 gives y - x.
inline float Grad(int hash, float x, float y) {
    const int k = hash & 15;
    const float a = k < 8 ? x : y;
    const float b = k < 4 ? y : (k == 12 || k == 14 ? x : 0.0f);
    return ((k & 1) ? -a : a) + ((k & 2) ? -b : b);
}

} // namespace

float PerlinNoise2D(float x, float y) {
    // A coordinate that is not finite has no lattice cell (its integer part would be undefined).
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.0f;
    // Negative coordinates mirror positive ones, so the noise is symmetric about both axes.
    x = std::fabs(x);
    y = std::fabs(y);
    const float tx = std::trunc(x), ty = std::trunc(y);
    // Reduced as a float first, because a large coordinate may not fit an int. For x = 300.25 the
    // cell is 300 - 256 = 44 and the offset 0.25; the pattern repeats every 256 units.
    const int X = static_cast<int>(std::fmod(tx, 256.0f)) & 255;
    const int Y = static_cast<int>(std::fmod(ty, 256.0f)) & 255;
    const float fx = std::min(1.0f, x - tx), fy = std::min(1.0f, y - ty);
    const float u = Fade(fx), v = Fade(fy);
    const int* p = kP.p;
    const int h00 = p[p[X] + Y], h10 = p[p[X + 1] + Y];
    const int h01 = p[p[X] + Y + 1], h11 = p[p[X + 1] + Y + 1];
    // Blends the four corners along x, then along y. At whole-number coordinates the result is 0,
    // and it can be negative elsewhere.
    return Lerp(v, Lerp(u, Grad(h00, fx, fy), Grad(h10, fx - 1.0f, fy)),
                Lerp(u, Grad(h01, fx, fy - 1.0f), Grad(h11, fx - 1.0f, fy - 1.0f)));
}

// Each zone is left linked to itself, so a later Remove on it is harmless.
void WindZones::Clear() {
    while (!IsEmpty()) {
        WindZoneLink* zone = m_Head.next;
        zone->prev->next = zone->next;
        zone->next->prev = zone->prev;
        zone->prev = zone->next = zone;
    }
}

// Unlinking first lets a listed zone be added again, which moves it to the end. It must precede
// the read of m_Head.prev, which may be this very zone.
void WindZones::Add(WindZoneLink& zone) {
    Remove(zone);
    zone.prev = m_Head.prev;
    zone.next = &m_Head;
    m_Head.prev->next = &zone;
    m_Head.prev = &zone;
}

// The links must not be null; on a zone linked only to itself, these writes change nothing.
void WindZones::Remove(WindZoneLink& zone) {
    zone.prev->next = zone.next;
    zone.next->prev = zone.prev;
    zone.prev = zone.next = &zone;
}

void WindZones::ComputeWindAt(Vector4f& out, const WindZones& zones, const AABB& bounds) {
    // Set before the early return, so a scene without zones gives zero wind.
    out = Vector4f(0, 0, 0, 0);
    if (zones.IsEmpty())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    // Read once, so all zones are evaluated at the same moment; without a time manager that is 0.
    const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    // The next link is read after the force call, so that call must leave its zone in the list.
    for (const WindZoneLink* zone = zones.m_Head.next; zone != &zones.m_Head; zone = zone->next) {
        const Vector4f f = zone->ComputeWindForce(bounds, now);
        out = Vector4f(out.x + f.x, out.y + f.y, out.z + f.z, out.w + f.w);
    }
}

WindZones& GetWindZones() {
    static WindZones zones;
    return zones;
}
