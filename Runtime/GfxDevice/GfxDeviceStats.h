#pragma once
// Per-frame draw statistics of a device: draw calls, primitives, vertices, batches, times,
// and the bytes the screen buffers take.

#include <cstdint>

class GfxDeviceStats {
public:
    GfxDeviceStats();
    virtual ~GfxDeviceStats() = default;
    GfxDeviceStats(const GfxDeviceStats&) = default;
    GfxDeviceStats& operator=(const GfxDeviceStats&) = default;

    // Stores width and height; each other value only when it is not negative; then
    // screenBytes = width x height x (front + max(antiAliasing, 1) x (back + depth)).
    virtual void SetScreenParams(int width, int height, int backBytesPerPixel,
                                 int frontBytesPerPixel, int depthBytesPerPixel, int antiAliasing);
    virtual void Reserved() {}

    // Zeroes everything from counter block A through counter block B.
    void ClearCounters();
    void BeginFrameTiming();
    void EndFrameTiming();
    void EndClientFrameTiming();
    // Counters, times, frameTime and clientFrameTime; not the screen values or timing state.
    static void CopyStats(GfxDeviceStats& destination, const GfxDeviceStats& source);

    // Draw accounting of one draw call.
    void AddDrawCall(int primitives, int vertices, uint64_t ticks = 0);

    // Counters (block A, draw and batching, times, block B) in their order.
    int counterBlockA[5];
    int drawCalls;
    int primitives;
    int primitivesSent;
    int vertices;
    int batches;
    int batchedDrawCalls;
    int batchedPrimitives;
    int batchedVertices;
    uint64_t drawTime;
    uint64_t batchTime;
    uint64_t extraTime;
    int counterBlockB[5];

    int screenWidth;
    int screenHeight;
    int frontBufferBytesPerPixel;
    int backBufferBytesPerPixel;
    int depthBufferBytesPerPixel;
    int antiAliasing;
    int screenBytes;
    int reservedWords[2];
    double frameStartTime;
    float frameTime;
    float clientFrameTime;
    bool timingActive;
};

// Monotonic tick count used for draw and batch times (nanoseconds).
uint64_t GetGfxTicks();
