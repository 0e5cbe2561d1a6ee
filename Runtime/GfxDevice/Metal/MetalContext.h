#pragma once
// The Metal context shared by the Metal device and the application layer: the device, the
// command queue and buffer of the frame, the open render encoder, the current render targets
// with their lazy render pass, viewport and scissor, the display's surfaces and the frame
// numbers that the rings compare. One instance for the process; rendering thread only, except
// the two frame numbers that a command buffer's completion handler stores.

#include "GfxDevice/GfxDeviceTypes.h"
#include "platform/Metal/MetalStandIn.h"

#include <atomic>
#include <cstdint>

// A render surface of the Metal device (a plain record, zero-filled when made).
struct RenderSurfaceMetal {
    TextureID textureID = 0;
    int32_t width = 0, height = 0;
    int32_t samples = 1;   // 1..4
    uint32_t flags = 0;    // 2 has mips, 4 sRGB, 64 no storage, 128 generate mips
    uint8_t loadFlag = 0;  // 2: the next pass need not load the contents
    uint8_t storeFlag = 0; // 1: the next pass need not store the contents
    uint8_t isColor = 0;
    uint8_t isBackBuffer = 0;
    MetalTextureRef texture;      // the multisample texture when samples > 1
    MetalTextureRef extraTexture; // colour: resolve texture; depth: stencil texture
};

enum : uint32_t {
    kMetalSurfaceHasMips = 2,
    kMetalSurfaceSRGB = 4,
    kMetalSurfaceNoStorage = 64,
    kMetalSurfaceGenerateMips = 128,
};

// The current render targets, compared and copied as one block (pointers widen to the
// native word).
struct MetalRenderTargets {
    RenderSurfaceMetal* color[4] = {};
    RenderSurfaceMetal* depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    int32_t face = 0;
    int32_t zero = 0; // no padding: the value is compared byte for byte
};
static_assert(sizeof(MetalRenderTargets) == 5 * sizeof(void*) + 4 * sizeof(int32_t));

// Render pass load and store actions, clear flags.
enum : int {
    kMetalLoadDontCare = 0,
    kMetalLoadLoad = 1,
    kMetalLoadClear = 2,
    kMetalStoreDontCare = 0,
    kMetalStoreStore = 1,
    kMetalStoreResolve = 2,
};
enum : uint32_t { kMetalClearColor = 1, kMetalClearDepth = 2, kMetalClearStencil = 4 };

enum MetalEncoderState : int { kMetalPassPending = 0, kMetalEncoding = 1, kMetalNoTargets = 2 };

// What the Metal context needs of the application layer (seam: the application layer's
// Metal display fills it; tests fill it with the stand-in's objects).
struct MetalApplicationHooks {
    // Initialises rendering and answers the screen size; false when it could not.
    bool (*initRendering)(int& width, int& height) = nullptr;
    // The application layer's MTLDevice (none without Metal).
    MetalDeviceRef (*device)() = nullptr;
    MetalCommandQueueRef (*commandQueue)() = nullptr;
    // Acquires the next drawable and passes the display surfaces to MetalSetBackBufferSurfaces.
    void (*startFrameRendering)() = nullptr;
    void (*presentFrame)() = nullptr;
};
void SetMetalApplicationHooks(const MetalApplicationHooks& hooks);
const MetalApplicationHooks& GetMetalApplicationHooks();

struct MetalContext {
    MetalDeviceRef device;
    MetalCommandQueueRef commandQueue;
    MetalCommandBufferRef commandBuffer;
    MetalRenderEncoderRef renderEncoder;
    int encoderState = kMetalNoTargets;
    const void* classes[14] = {};
    std::atomic<int32_t> lastCompletedFrame{0};
    std::atomic<int32_t> currentFrame{0};
    MetalRenderTargets targets;
    int32_t viewport[4] = {};
    int32_t scissor[4] = {};
    RenderSurfaceMetal backBufferColor, backBufferDepth;
    MetalTextureRef defaultTexture;
    // The device's SetRenderTargets (the frame start calls it so that the device's own
    // bookkeeping runs); none: the context's own target change.
    void (*setRenderTargets)(void* device, int count, RenderSurfaceMetal** colors,
                             RenderSurfaceMetal* depth, int mipLevel, int face) = nullptr;
    void* targetDevice = nullptr;
    // Called when a frame starts with its number (the device's rings advance).
    void (*frameStarted)(void* device, int32_t frame) = nullptr;
};
MetalContext& GetMetalContext();
// Forgets everything (tests; device destruction).
void ResetMetalContext();

// Names of the 14 framework classes, in the context's order.
extern const char* const kMetalClassNames[14];
// Looks the classes up by name; false when any is missing.
bool LookUpMetalClasses(MetalContext& context);

// Entry points of the application layer.
void MetalBeginFrameWithDrawable(RenderSurfaceMetal* color, RenderSurfaceMetal* depth,
                                 int32_t frame);
MetalCommandBufferRef MetalTakeCommandBuffer();
void MetalFrameCompleted(int32_t frame);
void MetalSetBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth);
void MetalEndRenderEncoder();
void MetalSetRenderPassTargets(const MetalRenderTargets& targets);

// Builds the targets value (face clamped to 0..5); returns false when it equals the current
// one byte for byte (nothing to do).
bool MetalTargetsDiffer(int count, RenderSurfaceMetal* const* colors, RenderSurfaceMetal* depth,
                        int mipLevel, int face, MetalRenderTargets& out);
// Begins the render pass on the current targets with the load actions of `clearFlags`.
void MetalBeginRenderPass(uint32_t clearFlags, const float color[4], float depth, int stencil);
// Ends the open pass without forgetting the targets (read-back and grab).
void MetalEndRenderPassKeepingTargets();
// Viewport and scissor: stored in the context and sent when encoding.
void MetalSetViewport(int x, int y, int width, int height);
void MetalSetScissor(int x, int y, int width, int height);
// Makes sure a command buffer exists.
void MetalEnsureCommandBuffer();

// Render surfaces.
// Engine render-texture format to pixel format (sRGB column when `srgb`); 0 for none.
unsigned MetalRenderTextureFormat(int format, bool srgb);
RenderSurfaceMetal* NewDisplaySurfaceMetal();
void DestroyDisplaySurfaceMetal(RenderSurfaceMetal* surface);
// Colour (dimension 4 = cube) and depth surfaces with their textures; `depthFormat` 0 none,
// 2 with stencil. Flag 64 makes a placeholder without a texture.
RenderSurfaceMetal* CreateColorSurfaceMetal(TextureID id, int width, int height, int samples,
                                            int dimension, int format, uint32_t flags);
RenderSurfaceMetal* CreateDepthSurfaceMetal(TextureID id, int width, int height, int samples,
                                            int depthFormat, uint32_t flags);

// Read-back of a rectangle (engine y axis up) of a surface into tightly packed rows; ends the
// pass, commits and waits for the GPU. Returns the engine image format (4 RGBA8, 17 RGBAHalf,
// 14 other) or -1 when the rectangle is outside the surface.
int MetalReadbackPixels(RenderSurfaceMetal* surface, int x, int y, int width, int height,
                        std::vector<uint8_t>& out);
