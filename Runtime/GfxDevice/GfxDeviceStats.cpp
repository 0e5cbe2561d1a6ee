/*
 * Accumulates draw counts and frame times and works out the memory the screen buffers take. The
 * counters are cleared and copied as one raw byte range, so their declaration order in the class
 * matters. Timing needs a begin call before either end call, because both measure from the same
 * stored start time.
 */
#include "GfxDevice/GfxDeviceStats.h"

#include "Time/TimeSource.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

// The counters run from counterBlockA through counterBlockB, in declaration order.
char* CountersBegin(GfxDeviceStats& s) {
    return reinterpret_cast<char*>(&s.counterBlockA[0]);
}
const char* CountersBegin(const GfxDeviceStats& s) {
    return reinterpret_cast<const char*>(&s.counterBlockA[0]);
}
// The end is one past the last element of block B, so block B is included. A counter declared
// outside the two blocks would be neither cleared nor copied.
size_t CountersSize(const GfxDeviceStats& s) {
    return size_t(reinterpret_cast<const char*>(&s.counterBlockB[5]) - CountersBegin(s));
}

} // namespace

GfxDeviceStats::GfxDeviceStats() {
    ClearCounters();
    screenWidth = 64;
    screenHeight = 64;
    frontBufferBytesPerPixel = 4;
    backBufferBytesPerPixel = 4;
    depthBufferBytesPerPixel = 4;
    antiAliasing = 0;
    // Matches the formula in SetScreenParams for these defaults: 64 x 64 x (4 + 1 x (4 + 4)) =
    // 49152.
    screenBytes = 0xC000;
    reservedWords[0] = reservedWords[1] = 0;
    frameStartTime = 0.0;
    frameTime = 0.0f;
    clientFrameTime = 0.0f;
    timingActive = false;
}

void GfxDeviceStats::SetScreenParams(int width, int height, int backBytesPerPixel,
                                     int frontBytesPerPixel, int depthBytesPerPixel, int aa) {
    screenWidth = width;
    screenHeight = height;
    if (backBytesPerPixel >= 0)
        backBufferBytesPerPixel = backBytesPerPixel;
    if (frontBytesPerPixel >= 0)
        frontBufferBytesPerPixel = frontBytesPerPixel;
    if (depthBytesPerPixel >= 0)
        depthBufferBytesPerPixel = depthBytesPerPixel;
    if (aa >= 0)
        antiAliasing = aa;
    // Widening the width first makes the whole product 64-bit. Antialiasing 0 counts as one
    // sample; at 4 samples, 64 x 64 with 4-byte formats gives 4096 x (4 + 4 x 8) = 147456.
    const int64_t bytes =
        int64_t(width) * height *
        (frontBufferBytesPerPixel +
         std::max(antiAliasing, 1) * (backBufferBytesPerPixel + depthBufferBytesPerPixel));
    // Held at the largest int: a huge multisampled screen would otherwise wrap to a negative size.
    screenBytes = int(std::min<int64_t>(bytes, std::numeric_limits<int>::max()));
}

void GfxDeviceStats::ClearCounters() {
    std::memset(CountersBegin(*this), 0, CountersSize(*this));
}

void GfxDeviceStats::BeginFrameTiming() {
    timingActive = true;
    frameStartTime = GetTimeSinceStartup();
}

// Adds to frameTime instead of replacing it, so several begin/end pairs sum up. ClearCounters does
// not reset this total, as it lies outside the counter range.
void GfxDeviceStats::EndFrameTiming() {
    timingActive = false;
    frameTime = float(double(frameTime) + (GetTimeSinceStartup() - frameStartTime));
}

void GfxDeviceStats::EndClientFrameTiming() {
    timingActive = false;
    clientFrameTime = float(double(clientFrameTime) + (GetTimeSinceStartup() - frameStartTime));
}

void GfxDeviceStats::CopyStats(GfxDeviceStats& destination, const GfxDeviceStats& source) {
    std::memcpy(CountersBegin(destination), CountersBegin(source), CountersSize(source));
    destination.frameTime = source.frameTime;
    destination.clientFrameTime = source.clientFrameTime;
}

void GfxDeviceStats::AddDrawCall(int prims, int verts, uint64_t ticks) {
    ++drawCalls;
    primitives += prims;
    primitivesSent += prims;
    vertices += verts;
    drawTime += ticks;
}

uint64_t GetGfxTicks() {
    return uint64_t(GetTimeSinceStartup() * 1.0e9);
}
