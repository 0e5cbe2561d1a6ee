// The Metal device as a whole: creation for renderer 16, construction and destruction, the
// frame cycle, render targets and surfaces, clears, read-back and grabs, and the texture
// table that surfaces register under.
#include "GfxDevice/Metal/GfxDeviceMetal.h"

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Metal/MetalBuffers.h"
#include "Textures/Image.h"

#include <algorithm>
#include <cstring>

namespace {

// A handle is the surface pointer itself under an opaque type, so the cast costs nothing and a
// null handle becomes a null surface. The callers below test for null after casting, not before.
RenderSurfaceMetal* AsMetal(RenderSurfaceHandle handle) {
    return reinterpret_cast<RenderSurfaceMetal*>(handle);
}
RenderSurfaceHandle AsHandle(RenderSurfaceMetal* surface) {
    return reinterpret_cast<RenderSurfaceHandle>(surface);
}

// Writes straight into the record it is given. Fields not assigned here keep whatever the record
// held before, normally the defaults, so a capability that differs on Metal has to be set in this
// function.
void FillMetalCapabilities(GraphicsCapabilities& caps, const MetalDevice& device) {
    PrintConsole("Initializing Metal device caps\n");
    caps.shaderLevel = 30;
    caps.shaderLimit = 8;
    caps.hasAnisoFilter = true;
    caps.maxAnisoLevel = 16;
    caps.maxTexUnits = caps.maxTexImageUnits = caps.maxTexCoords = 16;
    caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 4096;
    caps.maxMRTs = 4;
    caps.hasMipLevelBias = caps.hasMipMaxLevel = caps.hasBlendMinMax = true;
    caps.npot = caps.npotRT = 2;
    caps.hasPackedDepthStencil = caps.hasPackedDepthStencilFormat = true;
    caps.hasTwoSidedStencil = caps.hasStencilInDepthTexture = true;
    caps.hasDepthRenderTextures = caps.hasDepthTextures = true;
    caps.hasNativeShadowMaps = true;
    caps.hasHalfFloatVertex = true;
    caps.hasSRGBReadWrite = true;
    caps.hasRenderTextures = caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    caps.hasMultiSample = caps.hasMultiSampleAutoResolve = true;
    caps.maxSamples = 4;
    // A Metal clear always covers the whole target, so a smaller viewport clears with a quad.
    caps.clearHonoursViewport = false;
    caps.rendererString = device.name;
    caps.vendorString = "Apple";
    caps.versionString = "Metal";
    caps.fixedVersionString = "Metal";
    // The table is emptied first and the supported formats are then switched on one by one, so an
    // index missing from the lists below reads as unsupported whatever the default was.
    for (bool& supported : caps.supportsTextureFormat)
        supported = false;
    caps.supportsTextureFormat[14] = true;
    // Both bounds are inclusive: this loop marks four formats, 30 to 33, and the next one seven,
    // 41 to 47.
    for (int f = 30; f <= 33; ++f)
        caps.supportsTextureFormat[f] = true;
    for (int f = 41; f <= 47; ++f)
        caps.supportsTextureFormat[f] = true;
    caps.supportsTextureFormat[9] = false;
    for (bool& supported : caps.supportsRenderTextureFormat)
        supported = false;
    // Seventeen formats are marked. The gaps at 7, 9 and 10, and the indices from 20 up to the end
    // of the table, stay false from the loop above.
    for (int f : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        caps.supportsRenderTextureFormat[f] = true;
}

// Plain function the context can call through a pointer, with the device passed as void*. It turns
// surfaces back into handles and goes through the device's own SetRenderTargets, so a target
// change that starts in the context gets the same comparison and state invalidation as one from
// the engine.
void ContextSetRenderTargets(void* device, int count, RenderSurfaceMetal** colors,
                             RenderSurfaceMetal* depth, int mipLevel, int face) {
    // Slots beyond count stay null, so the device never reads an uninitialised handle.
    RenderSurfaceHandle handles[4] = {};
    for (int i = 0; i < count && i < 4; ++i)
        handles[i] = AsHandle(colors[i]);
    static_cast<GfxDeviceMetal*>(device)->SetRenderTargets(count, handles, AsHandle(depth),
                                                           mipLevel, face);
}

void ContextFrameStarted(void* device, int32_t frame) {
    static_cast<GfxDeviceMetal*>(device)->OnFrameStarted(frame);
}

} // namespace

// The parameter is moved into m_Device before the body runs and is empty from then on, so the body
// uses m_Device throughout.
GfxDeviceMetal::GfxDeviceMetal(MetalDeviceRef device) : m_Device(std::move(device)) {
    for (int i = 0; i < kMaxTextureUnits; ++i)
        ResetUnit(i);
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The matrix arrays have no initialisers in the class, so they would hold garbage until the
    // first Set call without this.
    for (float* m :
         {m_World, m_View, m_Projection, m_DeviceProjection, m_ViewProjection, m_WorldView})
        std::memcpy(m, kIdentity, sizeof kIdentity);

    MetalContext& c = GetMetalContext();
    LookUpMetalClasses(c);
    c.device = m_Device;
    // The two back buffer surfaces live by value inside the context, and the device's handles
    // point into it. They must never be deleted; isBackBuffer is the mark that makes
    // DestroyRenderSurface leave them alone.
    c.backBufferColor = RenderSurfaceMetal();
    c.backBufferColor.isBackBuffer = 1;
    c.backBufferColor.isColor = 1;
    c.backBufferDepth = RenderSurfaceMetal();
    c.backBufferDepth.isBackBuffer = 1;
    // From here the context can call back into this object. The destructor takes the pointers out
    // again, provided targetDevice still names this device.
    c.setRenderTargets = &ContextSetRenderTargets;
    c.frameStarted = &ContextFrameStarted;
    c.targetDevice = this;
    m_BackBufferColor = AsHandle(&c.backBufferColor);
    m_BackBufferDepth = AsHandle(&c.backBufferDepth);

    // Opens the constant ring for frame 0, the value m_CurrentFrame starts with, ahead of OnCreate
    // and of the first OnFrameStarted.
    m_ConstantRing.StartFrame(*m_Device, 0, c.lastCompletedFrame);
    OnCreate();
    InvalidateState();
    ResetFrameStats();

    m_Renderer = kGfxRendererMetal;
    m_UsesOpenGLTextureCoords = false;
    m_IsThreadable = true;
    m_BufferedFrameLimit = -1;
    m_FramebufferDepthFormat = 2;

    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Sixteen bytes, one RGBA value of 1.0, which MetalBindDefaultColorStream binds at buffer
    // index 5.
    m_DefaultColorBuffer = m_Device->newBufferWithBytes(ones, sizeof ones, 0);
    m_Fog.Create(*m_Device);
}

// Releases the GPU resources while m_Device is still held, since members are destroyed only after
// this body. The index ring is reached through free functions and is no member, so it would
// outlive the device without the explicit release.
GfxDeviceMetal::~GfxDeviceMetal() {
    MetalIndexRingRelease();
    m_DynamicVBO.reset();
    m_Caches.Clear();
    m_VertexDescriptors.Clear();
    m_ConstantRing.Release();
    // Uploaded textures leave the memory statistics with the table (surfaces and native
    // textures were never counted: unregistering them changes nothing).
    for (const auto& entry : m_Textures)
        UnregisterExternalAllocation(MetalTextureMemoryKey(entry.first), "", __LINE__);
    m_Textures.clear();
    m_DefaultColorBuffer.reset();
    m_Fog.Release();
    MetalContext& c = GetMetalContext();
    // If another device has since installed itself in the context, its callbacks must survive the
    // destruction of this one.
    if (c.targetDevice == this) {
        c.setRenderTargets = nullptr;
        c.frameStarted = nullptr;
        c.targetDevice = nullptr;
    }
}

// Returns null when the application hook refuses or when no Metal device exists. The capabilities
// are filled after both checks, so a failed attempt leaves the shared record untouched for the
// next creator, and before the constructor, so that set-up code run from it can already read them.
GfxDevice* CreateGfxDeviceMetal() {
    const MetalApplicationHooks& hooks = GetMetalApplicationHooks();
    // The size is used for the log line alone and stays 0 x 0 when no hook is installed.
    int width = 0, height = 0;
    if (hooks.initRendering && !hooks.initRendering(width, height))
        return nullptr;
    PrintConsole("Init: screen size %ix%i\n", width, height);
    MetalDeviceRef device = hooks.device ? hooks.device() : MetalCreateSystemDefaultDevice();
    if (!device)
        return nullptr;
    FillMetalCapabilities(gGraphicsCaps, *device);
    return new GfxDeviceMetal(std::move(device));
}

void RegisterGfxDeviceMetal(bool install) {
    // Passing false stores a null creator for this renderer.
    SetGfxDeviceCreator(kGfxRendererMetal, install ? &CreateGfxDeviceMetal : nullptr);
}

// Frame cycle.

void GfxDeviceMetal::OnFrameStarted(int32_t frame) {
    // Reached through the context's frameStarted callback. The completed frame number is read once
    // and handed to each ring, so they agree on which earlier frames the GPU has finished with and
    // whose memory may be reused.
    m_CurrentFrame = frame;
    const int32_t completed = GetMetalContext().lastCompletedFrame;
    m_ConstantRing.StartFrame(*m_Device, frame, completed);
    m_Fog.StartFrame(frame, completed);
    MetalIndexRingBeginFrame(*m_Device, frame, completed);
    // The dynamic vertex buffer may not exist yet, hence the test.
    if (m_DynamicVBO)
        m_DynamicVBO->BeginFrame(frame, completed);
}

void GfxDeviceMetal::BeginFrame() {
    // Runs the application hook at most once per frame number, however often BeginFrame is called
    // within it. m_LastBeginFrame starts at -1, so frame 0 also gets its call.
    if (m_CurrentFrame != m_LastBeginFrame) {
        const MetalApplicationHooks& hooks = GetMetalApplicationHooks();
        if (hooks.startFrameRendering)
            hooks.startFrameRendering();
        // Read after the hook on purpose: if the hook leads to OnFrameStarted, m_CurrentFrame has
        // moved on and the new number is the one to remember.
        m_LastBeginFrame = m_CurrentFrame;
    }
    m_InsideFrame = true;
    MetalEnsureCommandBuffer();
}

void GfxDeviceMetal::EndFrame() {
    m_InsideFrame = false;
}

void GfxDeviceMetal::PresentFrame() {
    // Metal requires an encoder to be ended before its command buffer is committed, so this
    // precedes the present hook.
    MetalEndRenderEncoder();
    const MetalApplicationHooks& hooks = GetMetalApplicationHooks();
    if (hooks.presentFrame)
        hooks.presentFrame();
    // Bindings belong to the encoder that has just ended. The cached state is forgotten so that
    // the next draw sets everything again.
    InvalidateState();
}

void GfxDeviceMetal::EnsureRenderPass() {
    // Starts the pending pass with no clear flags, which is why the colour may be null. With an
    // encoder already open it does nothing.
    if (GetMetalContext().encoderState != kMetalEncoding)
        MetalBeginRenderPass(0, nullptr, 1.0f, 0);
}

void GfxDeviceMetal::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) {
    // While the pass is still pending, the clear is folded into its start. Once encoding has
    // begun, Metal offers no clear command inside a pass, so the clear is drawn as a quad instead.
    if (GetMetalContext().encoderState == kMetalPassPending) {
        MetalBeginRenderPass(clearFlags, color, depth, stencil);
        return;
    }
    ClearWithQuad(clearFlags, color);
}

void GfxDeviceMetal::SetInvertProjectionMatrix(bool invert) {
    if (int(invert) == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(invert);
    // The inversion alters the device projection, so values derived from the matrices must be
    // worked out again at the next draw.
    m_WorldViewDirty = true;
    // The front-face winding depends on it.
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
}

// Viewport and scissor.

void GfxDeviceMetal::SetViewport(int x, int y, int width, int height) {
    MetalSetViewport(x, y, width, height);
}
void GfxDeviceMetal::GetViewport(int out[4]) const {
    // The rectangle is kept in the context, and the device holds no copy that could fall out of
    // step.
    std::memcpy(out, GetMetalContext().viewport, 4 * sizeof(int));
}
void GfxDeviceMetal::SetScissorRect(int x, int y, int width, int height) {
    MetalSetScissor(x, y, width, height);
}
void GfxDeviceMetal::GetScissorRect(int out[4]) const {
    std::memcpy(out, GetMetalContext().scissor, 4 * sizeof(int));
}
// Metal has no switch to turn the scissor test off, so it is widened to the whole first colour
// target instead: a 1024 x 768 target gives 0, 0, 1024, 768. This is also why IsScissorEnabled can
// always answer false.
void GfxDeviceMetal::DisableScissor() {
    const RenderSurfaceMetal* first = GetMetalContext().targets.color[0];
    MetalSetScissor(0, 0, first ? first->width : 0, first ? first->height : 0);
}

// Surfaces and targets.

RenderSurfaceHandle GfxDeviceMetal::CreateRenderColorSurface(TextureID texture, int width,
                                                             int height, int samples, int,
                                                             int dimension, int format,
                                                             uint32_t flags) {
    RenderSurfaceMetal* s =
        CreateColorSurfaceMetal(texture, width, height, samples, dimension, format, flags);
    // Entering the texture in the table lets later binds by ID find the rendered image. ID 0 means
    // the surface has no engine texture and gets no record.
    if (s->texture && texture != 0)
        RegisterNativeTextureMetal(texture, s->texture);
    // The caller owns the surface and gives it back through DestroyRenderSurface.
    return AsHandle(s);
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderDepthSurface(TextureID texture, int width,
                                                             int height, int samples, int,
                                                             int depthFormat, uint32_t flags) {
    RenderSurfaceMetal* s =
        CreateDepthSurfaceMetal(texture, width, height, samples, depthFormat, flags);
    // Depth textures share the table with colour ones, so a shader can sample them through their
    // ID in the same way.
    if (s->texture && texture != 0)
        RegisterNativeTextureMetal(texture, s->texture);
    return AsHandle(s);
}

// The handle comes by reference and is nulled after the delete, so destroying it twice through the
// same variable does nothing. Null handles and back buffer handles are returned unchanged.
void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceHandle& handle) {
    RenderSurfaceMetal* s = AsMetal(handle);
    if (!s || s->isBackBuffer)
        return;
    MetalContext& c = GetMetalContext();
    // A surface that goes while it is a current target leaves no dangling pointer behind.
    for (RenderSurfaceMetal*& target : c.targets.color)
        if (target == s)
            target = nullptr;
    if (c.targets.depth == s)
        c.targets.depth = nullptr;
    // Drops the table's reference as well; otherwise the ID would go on resolving to the texture
    // and keep it alive.
    if (s->textureID != 0)
        m_Textures.erase(s->textureID);
    delete s;
    handle = nullptr;
}

void GfxDeviceMetal::SetRenderTargets(int count, RenderSurfaceHandle* colors,
                                      RenderSurfaceHandle depth, int mipLevel, int face) {
    RenderSurfaceMetal* metalColors[4] = {};
    for (int i = 0; i < count && i < 4; ++i)
        metalColors[i] = AsMetal(colors[i]);
    MetalRenderTargets targets;
    // Asking for the targets already set must not break up the running pass or throw away cached
    // state. When they do differ, the call has filled targets with the new set, which is passed on
    // below.
    if (!MetalTargetsDiffer(count, metalColors, AsMetal(depth), mipLevel, face, targets))
        return;
    // Counts real changes, not calls; RenderTargetChanges reports it.
    ++m_TargetChanges;
    InvalidateState();
    MetalSetRenderPassTargets(targets);
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceHandle source,
                                         RenderSurfaceHandle destination) {
    RenderSurfaceMetal* from = AsMetal(source);
    RenderSurfaceMetal* to = AsMetal(destination);
    if (!from || !to)
        return;
    // No pixels are copied here. The destination surface takes over a reference to the source's
    // extraTexture, so both surfaces then share one texture object.
    to->texture = from->extraTexture;
    // The table still holds the destination's former texture under this ID, so the record is
    // replaced to make sampling by ID see the resolved image.
    if (to->textureID != 0 && to->texture)
        RegisterNativeTextureMetal(to->textureID, to->texture);
}

void GfxDeviceMetal::DiscardContents(RenderSurfaceHandle& surface) {
    // Only the surface's flag changes; the texture, the encoder and the handle itself stay as they
    // are.
    if (RenderSurfaceMetal* s = AsMetal(surface))
        s->loadFlag = 2;
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderColorSurface(int index) {
    // Null means either an index outside 0 to 3 or a slot with no target.
    return index >= 0 && index < 4 ? AsHandle(GetMetalContext().targets.color[index]) : nullptr;
}
RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderDepthSurface() {
    return AsHandle(GetMetalContext().targets.depth);
}
int GfxDeviceMetal::GetCurrentTargetWidth() const {
    const RenderSurfaceMetal* first = GetMetalContext().targets.color[0];
    return first ? first->width : 0;
}
int GfxDeviceMetal::GetCurrentTargetHeight() const {
    const RenderSurfaceMetal* first = GetMetalContext().targets.color[0];
    return first ? first->height : 0;
}

// Read-back and grabs.

namespace {

// The read-back rows (texture order, top first) as an engine image, bottom row first.
void FlipRows(std::vector<uint8_t>& pixels, int rowBytes, int height) {
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    // Swaps rows in place from both ends inwards. With height 3, rows 0 and 2 change places and
    // row 1 stays; with height 0 or 1 the loop does not run.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        // The cast comes before the multiplication, so the offset is computed in size_t and cannot
        // overflow int on large images.
        uint8_t* a = pixels.data() + size_t(top) * rowBytes;
        uint8_t* b = pixels.data() + size_t(bottom) * rowBytes;
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
}

} // namespace

// Reads the back buffer whatever the current target is. The caller provides width * height * 4
// bytes, which receive tightly packed RGBA rows, bottom row first.
bool GfxDeviceMetal::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) {
    MetalContext& c = GetMetalContext();
    std::vector<uint8_t> pixels;
    const int format = MetalReadbackPixels(&c.backBufferColor, x, y, width, height, pixels);
    // Comes before the failure test so that the early return also leaves a command buffer ready.
    MetalEnsureCommandBuffer();
    if (format < 0 || !rgba)
        return false;
    // The row size is derived from the data, since the format is known only after the read: 8192
    // bytes over 32 rows give 256 per row. The maximum with 1 avoids a division by zero for an
    // empty height.
    const int rowBytes = int(pixels.size()) / std::max(1, height);
    FlipRows(pixels, rowBytes, height);
    ImageReference source(width, height, rowBytes, format, pixels.data());
    ImageReference destination(width, height, width * 4, kTexFormatRGBA32, rgba);
    // The blit converts from the format that was read to RGBA32.
    destination.BlitImage(source);
    return true;
}

bool GfxDeviceMetal::ReadbackImage(ImageReference& image, int x, int y, int width, int height,
                                   int destX, int destY) {
    MetalContext& c = GetMetalContext();
    std::vector<uint8_t> pixels;
    const int format = MetalReadbackPixels(c.targets.color[0], x, y, width, height, pixels);
    // The read interrupts the pass. Marking it pending makes the next draw or clear open a new one
    // on the same targets, and this has to happen on the failure path too, so it precedes the
    // test.
    c.encoderState = kMetalPassPending;
    MetalEnsureCommandBuffer();
    InvalidateState();
    if (format < 0 || !image.IsValid())
        return false;
    const int rowBytes = int(pixels.size()) / std::max(1, height);
    FlipRows(pixels, rowBytes, height);
    image.BlitIntoImage(destX, destY,
                        ImageReference(width, height, rowBytes, format, pixels.data()));
    return true;
}

// Copies from the first current colour target and needs an open pass; in any other encoder state
// the call returns without copying.
void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x,
                                           int y, int width, int height) {
    MetalContext& c = GetMetalContext();
    RenderSurfaceMetal* destination = AsMetal(color);
    RenderSurfaceMetal* current = c.targets.color[0];
    if (c.encoderState != kMetalEncoding || !destination || !destination->texture || !current)
        return;
    // A reference into the surface, not a copy, so the surface must keep this texture until the
    // copy has been recorded.
    const MetalTextureRef& source =
        current->extraTexture ? current->extraTexture : current->texture;
    if (!source)
        return;
    // A Metal blit copies texels without converting them, so the quick GPU path needs equal pixel
    // formats. Other pairs take the slower way through the CPU.
    if (source->pixelFormat == destination->texture->pixelFormat) {
        // Resets the flags, including a 2 left by DiscardContents, before the pass is ended,
        // because it resumes on these same targets after the copy.
        for (RenderSurfaceMetal* s : {c.targets.color[0], c.targets.depth})
            if (s)
                s->loadFlag = s->storeFlag = 0;
        // A command buffer can have one open encoder at a time, so the render encoder must end
        // before the blit encoder is made.
        MetalEndRenderPassKeepingTargets();
        MetalBlitEncoderRef blit = c.commandBuffer->blitCommandEncoder();
        blit->copyFromTexture(source, x, y, width, height, destination->texture, 0, 0);
        blit->endEncoding();
    } else {
        std::vector<uint8_t> pixels;
        const int format = MetalReadbackPixels(current, x, y, width, height, pixels);
        if (format >= 0) {
            const int rowBytes = int(pixels.size()) / std::max(1, height);
            // The rows are not flipped here, unlike in the two read-backs above: they come from a
            // texture and go straight into another, top row first in both.
            Image converted(width, height, kTexFormatRGBAHalf);
            converted.BlitImage(ImageReference(width, height, rowBytes, format, pixels.data()));
            MetalReplaceRegion(*destination->texture, 0, 0, width, height, converted.GetImageData(),
                               converted.GetRowBytes());
        }
        MetalEnsureCommandBuffer();
    }
    // Both paths have closed the render encoder. The next draw or clear starts a new pass, and the
    // bindings must be sent again because a new encoder inherits none.
    c.encoderState = kMetalPassPending;
    InvalidateState();
}
