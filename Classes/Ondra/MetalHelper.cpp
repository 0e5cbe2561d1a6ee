/*
 * Keeps a display's textures and surface records in step with its size and sample settings, and
 * writes each Metal step as text to the recorder. Set-up runs target buffers, depth buffer, then
 * engine surfaces, because the records point at textures held in the display. A frame opens one
 * command buffer, places a drawable in the records, copies a separate target onto it when there is
 * one, presents, and commits under the frame number. File-level state holds the frame counter, the
 * open-buffer flag and the link through which the graphics device calls back into the connected
 * display.
 */
#include "Classes/Ondra/MetalHelper.h"

#include "Classes/PluginBase/RenderPluginDelegate.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/Metal/MetalContext.h"
#include "Utilities/ScreenCapture.h"

#include <atomic>
#include <cstdio>

namespace {

// These are Metal's own MTLPixelFormat values. The layer text in CreateSystemBuffersMTL spells out
// 80 by hand, so the two have to change together.
constexpr unsigned kBGRA8Unorm = 80;
constexpr unsigned kDepth32Float = 252;
constexpr unsigned kStencil8 = 253;

// Raised by StartFrameMTL and read again by EndFrameMTL. It starts at 0, so the first frame is
// number 1.
std::atomic<uint32_t> g_FrameCounter{0};
// True from StartFrameMTL until EndFrameMTL. A second start before the end reuses the open buffer,
// and an end without a start does nothing.
bool g_CommandBufferOpen = false;

// Gives text such as "newTexture 480x320 format 80 samples 1 label targetColorRT". Text longer
// than 159 characters is cut, and an empty label leaves out the word as well.
std::string Describe(const char* what, const MetalTexture& t) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %dx%d format %u samples %d%s%s", what, t.width, t.height,
                  t.pixelFormat, t.samples, t.label.empty() ? "" : " label ", t.label.c_str());
    return text;
}

MetalTexture MakeTexture(int w, int h, unsigned format, int samples, const char* label) {
    MetalTexture t;
    t.width = w;
    t.height = h;
    t.pixelFormat = format;
    t.samples = samples;
    t.label = label;
    GetMetalRecorder().Record(Describe("newTexture", t));
    return t;
}

// The caller owns the record, which DestroyEngineSurfacesMTL deletes. Its texture pointers lead
// into the display struct, so that struct must stay in place while its records exist.
MetalSurfaceRecord* NewRecord(const MetalTexture* texture, const MetalTexture* second, int w, int h,
                              int samples) {
    GetMetalRecorder().Record("createSurfaceRecord " + std::to_string(w) + "x" + std::to_string(h) +
                              " samples " + std::to_string(samples));
    return new MetalSurfaceRecord{texture, second, w, h, samples};
}

// The display linked to the Metal device, with the device and queue handed to it.
struct DeviceLink {
    // Not owned: the display has to outlive the connection, or be disconnected with
    // UninstallMetalApplicationHooksMTL first.
    OndraDisplaySurfaceMTL* main = nullptr;
    MetalDeviceRef device;
    MetalCommandQueueRef queue;
};
DeviceLink g_Link;

// A texture of the display lent to the device's records (the display keeps it).
MetalTextureRef Borrow(const MetalTexture* texture) {
    if (texture == nullptr)
        return nullptr;
    // The empty deleter keeps the last reference from freeing a texture that is a member of the
    // display.
    return MetalTextureRef(const_cast<MetalTexture*>(texture), [](MetalTexture*) {});
}

bool LinkInitRendering(int& width, int& height) {
    if (g_Link.main == nullptr)
        return false;
    width = g_Link.main->systemWidth;
    height = g_Link.main->systemHeight;
    return true;
}
MetalDeviceRef LinkDevice() {
    return g_Link.device;
}
MetalCommandQueueRef LinkQueue() {
    return g_Link.queue;
}
// The drawable comes first, because acquiring it writes its texture into the records that are then
// handed to the device. Without a drawable the back buffer surfaces are left as they were.
void LinkStartFrameRendering() {
    if (g_Link.main == nullptr || !StartDisplayFrameMTL(*g_Link.main))
        return;
    RenderSurfaceMetal color, depth;
    DisplaySurfacesForDeviceMTL(*g_Link.main, color, depth);
    MetalSetBackBufferSurfaces(&color, &depth);
}
void LinkPresent() {
    if (g_Link.main == nullptr)
        return;
    PreparePresentMTL(*g_Link.main);
    PresentMTL(*g_Link.main);
}

void SetBackBuffer(OndraDisplaySurfaceMTL& s) {
    // Both records must exist for the engine's own back buffer to be chosen; with one missing, the
    // system's is recorded.
    const bool useMain = s.ondraColorBuffer != nullptr && s.ondraDepthBuffer != nullptr;
    GetMetalRecorder().Record(useMain ? "setBackBuffer ondra" : "setBackBuffer system");
}

} // namespace

void CreateSystemBuffersMTL(OndraDisplaySurfaceMTL& s) {
    s.systemColorRB = nullptr;
    GetMetalRecorder().Record("layer presentsWithTransaction NO drawsAsynchronously YES "
                              "background black pixelFormat 80 framebufferOnly NO");
    s.colorFormat = kBGRA8Unorm;
}

void DestroySystemBuffersMTL(OndraDisplaySurfaceMTL& s) {
    s.systemColorRB = nullptr;
}

// A system size of 960x640 with a 480x320 target gets a separate texture. With equal sizes and no
// texture cache none is made, and the drawable is rendered to directly. Old buffers are dropped
// first, so the flags describe this call alone.
void CreateTargetBuffersMTL(OndraDisplaySurfaceMTL& s) {
    DestroyTargetBuffersMTL(s);
    if (s.targetWidth != s.systemWidth || s.targetHeight != s.systemHeight || s.useCVTextureCache) {
        if (s.useCVTextureCache) {
            // The target is the Metal texture of a pixel buffer the video texture cache made.
            GetMetalRecorder().Record("textureCache");
            GetMetalRecorder().Record("pixelBuffer " + std::to_string(s.targetWidth) + "x" +
                                      std::to_string(s.targetHeight));
            s.hasTextureCache = true;
        }
        s.targetColorRT =
            MakeTexture(s.targetWidth, s.targetHeight, kBGRA8Unorm, 1, "targetColorRT");
        s.hasTarget = true;
    }
    // Sample counts of 0 and 1 both mean no multisampling.
    if (s.msaaSamples > 1) {
        s.targetAAColorRT = MakeTexture(s.targetWidth, s.targetHeight, kBGRA8Unorm, s.msaaSamples,
                                        "targetAAColorRT");
        s.hasAA = true;
    }
}

void DestroyTargetBuffersMTL(OndraDisplaySurfaceMTL& s) {
    if (s.hasTextureCache)
        GetMetalRecorder().Record("releaseTextureCache");
    // Only the flags are reset; the texture members keep their values until the next creation.
    // Records made earlier still point at them, so the engine surfaces need registering again
    // after a change.
    s.hasTarget = s.hasAA = s.hasTextureCache = false;
}

void CreateDepthBufferMTL(OndraDisplaySurfaceMTL& s) {
    // Depth and stencil take the colour texture's sample count, since Metal requires the
    // attachments of one render pass to agree on it.
    const int samples = s.msaaSamples > 1 ? s.msaaSamples : 1;
    s.depthRB = MakeTexture(s.targetWidth, s.targetHeight, kDepth32Float, samples, "");
    s.stencilRB = MakeTexture(s.targetWidth, s.targetHeight, kStencil8, samples, "");
    s.hasDepth = true;
}

void DestroyDepthBufferMTL(OndraDisplaySurfaceMTL& s) {
    s.hasDepth = false;
}

// Run this after the target buffers are created, as their flags choose the records. A multisampled
// colour record names the separate target as its resolve texture, or null when there is none,
// until StartDisplayFrameMTL fills in the drawable.
void RegisterEngineSurfacesMTL(OndraDisplaySurfaceMTL& s) {
    DestroyEngineSurfacesMTL(s);
    const int samples = s.msaaSamples > 1 ? s.msaaSamples : 1;
    if (s.hasAA)
        s.ondraColorBuffer = NewRecord(&s.targetAAColorRT, s.hasTarget ? &s.targetColorRT : nullptr,
                                       s.targetWidth, s.targetHeight, samples);
    else if (s.hasTarget)
        s.ondraColorBuffer =
            NewRecord(&s.targetColorRT, nullptr, s.targetWidth, s.targetHeight, samples);
    else
        s.ondraColorBuffer = NewRecord(nullptr, nullptr, s.systemWidth, s.systemHeight, 1);
    s.ondraDepthBuffer =
        NewRecord(&s.depthRB, &s.stencilRB, s.targetWidth, s.targetHeight, samples);
    if (s.hasTarget) {
        // The system records start without a texture; the colour one receives the drawable in each
        // display frame.
        s.systemColorBuffer = NewRecord(nullptr, nullptr, s.systemWidth, s.systemHeight, 1);
        s.systemDepthBuffer = NewRecord(nullptr, nullptr, s.systemWidth, s.systemHeight, 1);
    }
}

void DestroyEngineSurfacesMTL(OndraDisplaySurfaceMTL& s) {
    for (MetalSurfaceRecord** record :
         {&s.ondraColorBuffer, &s.ondraDepthBuffer, &s.systemColorBuffer, &s.systemDepthBuffer}) {
        // Deleting null does nothing and each pointer is cleared afterwards, so this may run
        // before any registration and more than once.
        delete *record;
        *record = nullptr;
    }
}

uint32_t StartFrameMTL(OndraDisplaySurfaceMTL& main) {
    // fetch_add returns the value before the addition, hence the extra 1.
    const uint32_t frame = g_FrameCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
    if (!g_CommandBufferOpen) {
        g_CommandBufferOpen = true;
        GetMetalRecorder().Record("commandBuffer");
    }
    SetBackBuffer(main);
    if (g_Link.main == &main) {
        RenderSurfaceMetal color, depth;
        DisplaySurfacesForDeviceMTL(main, color, depth);
        MetalBeginFrameWithDrawable(&color, &depth, int32_t(frame));
    }
    return frame;
}

// Returns false when no drawable is available. The records then keep their former textures, and
// PresentMTL records nothing because hasDrawable stays false.
bool StartDisplayFrameMTL(OndraDisplaySurfaceMTL& s) {
    s.hasDrawable = false;
    if (!GetMetalRecorder().drawableAvailable) {
        GetMetalRecorder().Record("nextDrawable none");
        return false;
    }
    s.hasDrawable = true;
    s.drawableTexture = MetalTexture();
    s.drawableTexture.width = s.systemWidth;
    s.drawableTexture.height = s.systemHeight;
    s.drawableTexture.pixelFormat = kBGRA8Unorm;
    s.drawableTexture.label = "drawable";
    s.systemColorRB = &s.drawableTexture;
    GetMetalRecorder().Record("nextDrawable");
    // With a separate target the drawable is the destination of the later copy. Otherwise the
    // engine's colour record takes it, as resolve texture when multisampling and as render texture
    // when not.
    if (s.hasTarget && s.systemColorBuffer != nullptr) {
        s.systemColorBuffer->texture = s.systemColorRB;
    } else if (s.ondraColorBuffer != nullptr) {
        if (s.hasAA)
            s.ondraColorBuffer->resolveOrStencil = s.systemColorRB;
        else
            s.ondraColorBuffer->texture = s.systemColorRB;
    }
    SetBackBuffer(s);
    return true;
}

void PreparePresentMTL(OndraDisplaySurfaceMTL& s) {
    // The capture runs before the copy and the kFrameResolved event, with the display's back
    // buffer set again for the read.
    if (s.allowScreenshot && HasPendingScreenshot()) {
        SetBackBuffer(s);
        CaptureScreenshot();
    }
    // Without a separate target there is nothing to copy, but listeners still get the event.
    if (!s.hasTarget) {
        OndraRenderDelegateSend(RenderEvent::kFrameResolved);
        return;
    }
    if (s.systemColorBuffer == nullptr || s.systemDepthBuffer == nullptr) {
        PrintConsole("Assertion failure: %s\n",
                     "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        return;
    }
    GetMetalRecorder().Record("setBackBuffer system");
    // A 480x320 target on a 960x640 screen gives texel (0.00208333, -0.003125); the negative
    // height turns the picture over vertically.
    char copy[128];
    std::snprintf(copy, sizeof copy, "scaledCopy %dx%d -> %dx%d texel (%g, %g)", s.targetWidth,
                  s.targetHeight, s.systemWidth, s.systemHeight, 1.0 / s.targetWidth,
                  -1.0 / s.targetHeight);
    GetMetalRecorder().Record(copy);
    GetMetalRecorder().Record("endEncoding");
    OndraRenderDelegateSend(RenderEvent::kFrameResolved);
}

void PresentMTL(OndraDisplaySurfaceMTL& s) {
    if (s.hasDrawable)
        GetMetalRecorder().Record("presentDrawable");
}

void EndDisplayFrameMTL(OndraDisplaySurfaceMTL& s) {
    s.systemColorRB = nullptr;
    s.hasDrawable = false;
}

void EndFrameMTL() {
    if (!g_CommandBufferOpen)
        return;
    g_CommandBufferOpen = false;
    // The number is captured by value, so the completion reports this frame even if the counter
    // has moved on by then.
    const uint32_t frame = g_FrameCounter.load();
    MetalRecorder& recorder = GetMetalRecorder();
    recorder.pendingCompletions.push_back(
        [frame] { GetMetalRecorder().completedFrames.push_back(frame); });
    recorder.Record("commit");
    if (g_Link.main != nullptr) {
        if (MetalCommandBufferRef buffer = MetalTakeCommandBuffer()) {
            // Metal accepts completion handlers only before the commit, so this order matters.
            buffer->addCompletedHandler([frame] { MetalFrameCompleted(int32_t(frame)); });
            buffer->commit();
        }
    }
}

// Both outputs are reset first. A missing record leaves its output with just the flags set here
// and no texture.
void DisplaySurfacesForDeviceMTL(const OndraDisplaySurfaceMTL& s, RenderSurfaceMetal& color,
                                 RenderSurfaceMetal& depth) {
    color = RenderSurfaceMetal();
    color.isColor = 1;
    color.isBackBuffer = 1;
    if (const MetalSurfaceRecord* r = s.ondraColorBuffer) {
        color.texture = Borrow(r->texture);
        color.extraTexture = Borrow(r->resolveOrStencil);
        color.width = r->width;
        color.height = r->height;
        color.samples = r->samples;
    }
    depth = RenderSurfaceMetal();
    depth.isBackBuffer = 1;
    if (const MetalSurfaceRecord* r = s.ondraDepthBuffer) {
        depth.texture = Borrow(r->texture);
        depth.extraTexture = Borrow(r->resolveOrStencil);
        depth.width = r->width;
        depth.height = r->height;
        depth.samples = r->samples;
    }
}

// The link is filled before the hooks are installed, so a hook called at once finds its display.
// The queue is null when the system has no Metal device.
void InstallMetalApplicationHooksMTL(OndraDisplaySurfaceMTL& main) {
    g_Link.main = &main;
    g_Link.device = MetalCreateSystemDefaultDevice();
    g_Link.queue = g_Link.device ? g_Link.device->newCommandQueue() : nullptr;
    MetalApplicationHooks hooks;
    hooks.initRendering = &LinkInitRendering;
    hooks.device = &LinkDevice;
    hooks.commandQueue = &LinkQueue;
    hooks.startFrameRendering = &LinkStartFrameRendering;
    hooks.presentFrame = &LinkPresent;
    SetMetalApplicationHooks(hooks);
}

void UninstallMetalApplicationHooksMTL() {
    // The hooks are replaced by empty ones before the link they read is cleared.
    SetMetalApplicationHooks(MetalApplicationHooks());
    g_Link = DeviceLink();
}

uint32_t MetalFrameCounter() {
    return g_FrameCounter.load();
}
