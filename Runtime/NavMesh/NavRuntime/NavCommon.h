/*
 * Gives the navigation code one set of status bits, id types and float[3] helpers, so its parts
 * can pass results and points as plain words and arrays. A dtStatus pairs an outcome in the top
 * bits with detail bits below, and callers test it through navFailed, navSucceeded and
 * navInProgress. Helpers ending in 2D ignore y, the height axis.
 */
#pragma once
// Shared vocabulary of the navigation run time: status words, identifiers, the allocation
// entry points under the navigation label, and small vector helpers on float[3].

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "navigation data is used in place and is little-endian");

typedef uint32_t dtPolyId;
typedef uint32_t dtTileId;
typedef uint32_t dtStatus;

inline constexpr uint32_t NAV_FAILED = 0x80000000u;
inline constexpr uint32_t NAV_SUCCEEDED = 0x40000000u;
inline constexpr uint32_t NAV_IN_PROGRESS = 0x20000000u;
// Outcome bits lie above this mask and detail bits inside it, so one word carries both:
// NAV_SUCCEEDED | NAV_PARTIAL_PATH is 0x40000040, a success that is also partial.
inline constexpr uint32_t NAV_STATUS_DETAIL_MASK = 0x00FFFFFFu;
inline constexpr uint32_t NAV_BAD_MAGIC = 0x1;
inline constexpr uint32_t NAV_BAD_VERSION = 0x2;
inline constexpr uint32_t NAV_NO_MEMORY = 0x4;
inline constexpr uint32_t NAV_BAD_PARAM = 0x8;
inline constexpr uint32_t NAV_BUFFER_FULL = 0x10;
inline constexpr uint32_t NAV_NODES_EXHAUSTED = 0x20;
inline constexpr uint32_t NAV_PARTIAL_PATH = 0x40;

inline bool navFailed(dtStatus s) {
    return (s & NAV_FAILED) != 0;
}
inline bool navSucceeded(dtStatus s) {
    return (s & NAV_SUCCEEDED) != 0;
}
inline bool navInProgress(dtStatus s) {
    return (s & NAV_IN_PROGRESS) != 0;
}

// Timing and logging hooks of the crowd update; the base records nothing.
class dtContext {
public:
    virtual ~dtContext() = default;
    virtual void ResetLog() {}
    virtual void Log() {}
    virtual void ResetTimers() {}
    virtual void StartTimer(int /*label*/) {}
    virtual void StopTimer(int /*label*/) {}
    // -1 tells the caller that nothing was measured, which 0 could not.
    virtual float GetAccumulatedTime(int /*label*/) const { return -1.0f; }
    unsigned char logEnabled = 1;
    unsigned char timerEnabled = 1;
};

// Tiles considered at one grid cell.
constexpr int NAV_MAX_TILES_AT = 32;

// Fills every bit below the highest set one and adds 1. The decrement keeps exact powers: 8
// becomes 7 and returns 8, while 5 becomes 4, then 7, and returns 8. Zero yields 1, and above
// 0x80000000 the final addition wraps to 0.
inline uint32_t navNextPow2(uint32_t v) {
    if (v == 0)
        return 1;
    --v;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Allocation under the navigation memory label, 16-byte aligned; null on failure.
void* navAlloc(size_t size);
void* navRealloc(void* ptr, size_t size);
void navFree(void* ptr);

// Here and in the helpers below that write d, each output component depends on the same component
// of the inputs, so d may be the same array as a or b. The crowd update relies on this when it
// moves positions in place.
inline void navVcopy(float* d, const float* s) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}
inline void navVset(float* d, float x, float y, float z) {
    d[0] = x;
    d[1] = y;
    d[2] = z;
}
inline void navVsub(float* d, const float* a, const float* b) {
    d[0] = a[0] - b[0];
    d[1] = a[1] - b[1];
    d[2] = a[2] - b[2];
}
inline void navVadd(float* d, const float* a, const float* b) {
    d[0] = a[0] + b[0];
    d[1] = a[1] + b[1];
    d[2] = a[2] + b[2];
}
inline void navVmad(float* d, const float* a, const float* b, float s) {
    d[0] = a[0] + b[0] * s;
    d[1] = a[1] + b[1] * s;
    d[2] = a[2] + b[2] * s;
}
// t is not clamped, so a value outside 0..1 lands beyond a or b.
inline void navVlerp(float* d, const float* a, const float* b, float t) {
    d[0] = a[0] + (b[0] - a[0]) * t;
    d[1] = a[1] + (b[1] - a[1]) * t;
    d[2] = a[2] + (b[2] - a[2]) * t;
}
inline void navVscale(float* d, const float* a, float s) {
    d[0] = a[0] * s;
    d[1] = a[1] * s;
    d[2] = a[2] * s;
}
inline float navVdot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline float navVdot2D(const float* a, const float* b) {
    return a[0] * b[0] + a[2] * b[2];
}
inline float navVdistSqr(const float* a, const float* b) {
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
inline float navVdist(const float* a, const float* b) {
    return std::sqrt(navVdistSqr(a, b));
}
inline float navVdistSqr2D(const float* a, const float* b) {
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
inline float navVdist2D(const float* a, const float* b) {
    return std::sqrt(navVdistSqr2D(a, b));
}
inline float navVlenSqr(const float* a) {
    return navVdot(a, a);
}
inline float navVlen(const float* a) {
    return std::sqrt(navVlenSqr(a));
}
inline bool navVequal(const float* a, const float* b) {
    // Squared distance below 2^-28.
    return navVdistSqr(a, b) < 3.7252903e-9f;
}
// Triangle area sign in x/z as the funnel uses it.
inline float navTriArea2D(const float* a, const float* b, const float* c) {
    // Twice the signed area. With a = (0,0), b = (1,0) and c = (0,1) in x/z it gives -1; swapping
    // b and c gives +1.
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}
