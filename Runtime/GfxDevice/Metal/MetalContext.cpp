/*
 * Keeps the process-wide Metal context and turns target changes into render passes that open late.
 * MetalSetRenderPassTargets merely records the targets and marks a pass as pending;
 * MetalBeginRenderPass then builds the descriptor, opens the encoder and sends the stored viewport
 * and scissor. A pass ends when the targets change or a read-back needs finished pixels, and the
 * first colour target's mips are generated at that point. The load and store flags of a surface
 * are hints for one pass, cleared once that pass has used them. MetalTakeCommandBuffer hands the
 * frame's buffer to its caller, after which MetalEnsureCommandBuffer makes a new one.
 */
#include "GfxDevice/Metal/MetalContext.h"

#include <algorithm>
#include <cstring>

namespace {

// Held outside the context, so ResetMetalContext leaves the hooks installed.
MetalApplicationHooks g_Hooks;

MetalContext& Context() {
    static MetalContext context;
    return context;
}

// Counts the halvings of the larger side down to 1, plus the base level: 256x64 takes 8 halvings
// and gets 9 levels, 100x30 goes 100, 50, 25, 12, 6, 3, 1 and gets 7.
int FullMipCount(int width, int height) {
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

// A new Metal encoder starts with default rectangles, so the stored ones must be sent again after
// a pass opens. The depth range is fixed at 0 to 1.
void SendViewportAndScissor(MetalContext& c) {
    if (c.encoderState != kMetalEncoding || !c.renderEncoder)
        return;
    c.renderEncoder->setViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3], 0.0,
                                 1.0);
    c.renderEncoder->setScissorRect(c.scissor[0], c.scissor[1], c.scissor[2], c.scissor[3]);
}

// Ends the encoder and generates the first colour target's mips when it asks for them.
void EndEncoderAndGenerateMips(MetalContext& c) {
    // A command buffer allows one open encoder at a time, so the render encoder has to end before
    // the blit encoder is created.
    c.renderEncoder->endEncoding();
    c.renderEncoder.reset();
    RenderSurfaceMetal* first = c.targets.color[0];
    // Both bits are required: without the mips bit CreateColorSurfaceMetal allocates a single
    // level, and there is nothing to generate.
    constexpr uint32_t kMipsAfterRendering = kMetalSurfaceHasMips | kMetalSurfaceGenerateMips;
    if (first && first->texture && (first->flags & kMipsAfterRendering) == kMipsAfterRendering &&
        c.commandBuffer) {
        MetalBlitEncoderRef blit = c.commandBuffer->blitCommandEncoder();
        blit->generateMipmapsForTexture(first->texture);
        blit->endEncoding();
    }
}

} // namespace

// The position in this list is the index into MetalContext::classes, so the order, the array sizes
// and the loop bound in LookUpMetalClasses change together.
const char* const kMetalClassNames[14] = {
    "MTLDepthStencilDescriptor",
    "MTLStencilDescriptor",
    "MTLRenderPipelineDescriptor",
    "MTLRenderPipelineColorAttachmentDescriptor",
    "MTLRenderPassDescriptor",
    "MTLRenderPassAttachmentDescriptor",
    "MTLRenderPassColorAttachmentDescriptor",
    "MTLRenderPassDepthAttachmentDescriptor",
    "MTLRenderPassStencilAttachmentDescriptor",
    "MTLSamplerDescriptor",
    "MTLVertexDescriptor",
    "MTLVertexAttributeDescriptor",
    "MTLVertexBufferLayoutDescriptor",
    "MTLTextureDescriptor",
};

void SetMetalApplicationHooks(const MetalApplicationHooks& hooks) {
    g_Hooks = hooks;
}
const MetalApplicationHooks& GetMetalApplicationHooks() {
    return g_Hooks;
}

MetalContext& GetMetalContext() {
    return Context();
}

// Resets field by field because the two atomic frame numbers make the struct non-assignable; a
// field added to MetalContext needs its own line here.
void ResetMetalContext() {
    MetalContext& c = Context();
    c.device.reset();
    c.commandQueue.reset();
    c.commandBuffer.reset();
    c.renderEncoder.reset();
    // The idle state is not the zero value: zero means that a pass is pending.
    c.encoderState = kMetalNoTargets;
    std::fill(std::begin(c.classes), std::end(c.classes), nullptr);
    c.lastCompletedFrame = 0;
    c.currentFrame = 0;
    c.targets = MetalRenderTargets();
    std::fill(std::begin(c.viewport), std::end(c.viewport), 0);
    std::fill(std::begin(c.scissor), std::end(c.scissor), 0);
    c.backBufferColor = RenderSurfaceMetal();
    c.backBufferDepth = RenderSurfaceMetal();
    c.defaultTexture.reset();
    c.setRenderTargets = nullptr;
    c.targetDevice = nullptr;
    c.frameStarted = nullptr;
}

// Goes on after a miss, so the entries behind a missing class are still filled.
bool LookUpMetalClasses(MetalContext& context) {
    bool all = true;
    for (int i = 0; i < 14; ++i) {
        context.classes[i] = MetalClassNamed(kMetalClassNames[i]);
        all = all && context.classes[i] != nullptr;
    }
    return all;
}

// Asks the hook for the queue on each call, so a replaced queue is picked up, while a command
// buffer already in progress is kept. With no queue the buffer stays null, which callers have to
// test.
void MetalEnsureCommandBuffer() {
    MetalContext& c = Context();
    if (g_Hooks.commandQueue)
        c.commandQueue = g_Hooks.commandQueue();
    if (!c.commandBuffer && c.commandQueue)
        c.commandBuffer = c.commandQueue->commandBuffer();
}

void MetalBeginFrameWithDrawable(RenderSurfaceMetal* color, RenderSurfaceMetal* depth,
                                 int32_t frame) {
    MetalContext& c = Context();
    MetalEnsureCommandBuffer();
    // The surfaces are copied into the context first; the load flags below and the target pointers
    // then refer to those copies and leave the caller's records untouched.
    MetalSetBackBufferSurfaces(color, depth);
    // The display contents are never loaded.
    c.backBufferColor.loadFlag = 2;
    c.backBufferDepth.loadFlag = 2;
    RenderSurfaceMetal* colors[1] = {&c.backBufferColor};
    if (c.setRenderTargets) {
        c.setRenderTargets(c.targetDevice, 1, colors, &c.backBufferDepth, 0, 0);
    } else {
        // The back-buffer records keep their addresses from frame to frame, so this comparison
        // sees a change only if other targets were set or MetalEndRenderEncoder cleared the
        // pointers in between.
        MetalRenderTargets targets;
        if (MetalTargetsDiffer(1, colors, &c.backBufferDepth, 0, 0, targets))
            MetalSetRenderPassTargets(targets);
    }
    // The callback receives the new number as an argument; currentFrame still holds the earlier
    // one while it runs.
    if (c.frameStarted)
        c.frameStarted(c.targetDevice, frame);
    c.currentFrame = frame;
}

// The swap leaves the context without a buffer and passes ownership to the caller; the result is
// null when none was made. No encoder is ended here, and Metal requires that before a commit, so
// MetalEndRenderEncoder comes first.
MetalCommandBufferRef MetalTakeCommandBuffer() {
    MetalCommandBufferRef buffer;
    buffer.swap(Context().commandBuffer);
    return buffer;
}

void MetalFrameCompleted(int32_t frame) {
    Context().lastCompletedFrame = frame;
}

// Null keeps the surface of that kind. The whole record is copied, flags included, so targets that
// point at the context's records see the new textures at once.
void MetalSetBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth) {
    MetalContext& c = Context();
    if (color)
        c.backBufferColor = *color; // the shared pointers retain the textures
    if (depth)
        c.backBufferDepth = *depth;
}

// Acts only while encoding; a pending pass keeps its targets. Clearing the first colour and the
// depth pointer makes MetalTargetsDiffer report a change when the same surfaces are set again.
void MetalEndRenderEncoder() {
    MetalContext& c = Context();
    if (c.encoderState != kMetalEncoding)
        return;
    // Must run before the pointers are cleared, because mip generation reads targets.color[0].
    if (c.renderEncoder)
        EndEncoderAndGenerateMips(c);
    c.targets.color[0] = nullptr;
    c.targets.depth = nullptr;
    c.encoderState = kMetalNoTargets;
}

// Leaves the targets in place and marks the pass as pending, so the next MetalBeginRenderPass
// reopens it on the same surfaces.
void MetalEndRenderPassKeepingTargets() {
    MetalContext& c = Context();
    if (c.encoderState == kMetalEncoding && c.renderEncoder)
        EndEncoderAndGenerateMips(c);
    c.encoderState = kMetalPassPending;
}

// Ends the old pass before the copy, since its mips belong to the old first target. `targets` must
// therefore not refer to the context's own value, whose pointers may just have been cleared.
void MetalSetRenderPassTargets(const MetalRenderTargets& targets) {
    MetalEndRenderEncoder();
    MetalContext& c = Context();
    c.targets = targets;
    c.encoderState = kMetalPassPending;
    const RenderSurfaceMetal* first = targets.color[0];
    // The rectangles cover the chosen mip level: a 1024 wide surface at level 3 gives 128. They
    // replace earlier settings, so a custom viewport or scissor has to be set after the targets.
    const int width = first ? first->width >> targets.mipLevel : 0;
    const int height = first ? first->height >> targets.mipLevel : 0;
    const int32_t rect[4] = {0, 0, width, height};
    std::memcpy(c.viewport, rect, sizeof rect);
    std::memcpy(c.scissor, rect, sizeof rect);
}

bool MetalTargetsDiffer(int count, RenderSurfaceMetal* const* colors, RenderSurfaceMetal* depth,
                        int mipLevel, int face, MetalRenderTargets& out) {
    // Starting from a fresh value nulls the unused colour slots, which the byte comparison also
    // covers.
    out = MetalRenderTargets();
    count = std::clamp(count, 0, 4);
    for (int i = 0; i < count; ++i)
        out.color[i] = colors[i];
    out.depth = depth;
    out.colorCount = count;
    out.mipLevel = mipLevel;
    out.face = std::clamp(face, 0, 5);
    // Compares surface addresses, not their contents: a surface that got a new texture still
    // counts as the same target.
    return std::memcmp(&out, &Context().targets, sizeof out) != 0;
}

// Expects no open encoder. Without a command buffer it returns early, with the state and the
// surfaces' flags unchanged.
void MetalBeginRenderPass(uint32_t clearFlags, const float color[4], float depth, int stencil) {
    MetalContext& c = Context();
    MetalEnsureCommandBuffer();
    if (!c.commandBuffer)
        return;
    const MetalRenderTargets& t = c.targets;
    MetalRenderPassDescriptor pass;
    for (int i = 0; i < t.colorCount && i < 4; ++i) {
        RenderSurfaceMetal* s = t.color[i];
        if (!s || !s->texture)
            continue; // a missing texture is skipped
        auto a = std::make_shared<MetalRenderPassAttachment>();
        a->texture = s->texture;
        a->slice = t.face;
        for (int k = 0; k < 4; ++k)
            a->clearColor[k] = color ? double(color[k]) : 0.0;
        a->level = t.mipLevel;
        // A requested clear wins over the surface's own hint, and the hint wins over loading.
        a->loadAction = (clearFlags & kMetalClearColor) ? kMetalLoadClear
                        : s->loadFlag == 2              ? kMetalLoadDontCare
                                                        : kMetalLoadLoad;
        a->storeAction = s->storeFlag == 1 ? kMetalStoreDontCare : kMetalStoreStore;
        if (s->samples >= 2) {
            // A multisample target always resolves, even when its contents may be dropped.
            a->storeAction = kMetalStoreResolve;
            a->resolveTexture = s->extraTexture;
        }
        // Stored under its own index, so a skipped target leaves a gap and the later ones keep
        // their shader output numbers.
        pass.colorAttachments[i] = a;
        // The hints hold for one pass; left set, they would drop the contents of the next one too.
        s->loadFlag = 0;
        s->storeFlag = 0;
    }
    if (RenderSurfaceMetal* d = t.depth) {
        // Depth and stencil live in separate textures but share these two actions; a clear is then
        // decided for each by its own flag. Multisample depth is not stored.
        const int load = d->loadFlag == 2 ? kMetalLoadDontCare : kMetalLoadLoad;
        const int store =
            (d->storeFlag == 1 || d->samples >= 2) ? kMetalStoreDontCare : kMetalStoreStore;
        if (d->texture) {
            auto a = std::make_shared<MetalRenderPassAttachment>();
            a->texture = d->texture;
            a->slice = t.face;
            a->clearDepth = depth;
            a->loadAction = (clearFlags & kMetalClearDepth) ? kMetalLoadClear : load;
            a->storeAction = store;
            pass.depthAttachment = a;
        }
        if (d->extraTexture) {
            auto a = std::make_shared<MetalRenderPassAttachment>();
            a->texture = d->extraTexture;
            a->slice = t.face;
            a->clearStencil = uint32_t(stencil);
            a->loadAction = (clearFlags & kMetalClearStencil) ? kMetalLoadClear : load;
            a->storeAction = store;
            pass.stencilAttachment = a;
        }
        d->loadFlag = 0;
        d->storeFlag = 0;
    }
    c.renderEncoder = c.commandBuffer->renderCommandEncoderWithDescriptor(pass);
    // The state must change first, because SendViewportAndScissor sends nothing unless it reads as
    // encoding.
    c.encoderState = kMetalEncoding;
    SendViewportAndScissor(c);
}

// Outside a pass the rectangle is just kept, and MetalBeginRenderPass sends it later.
void MetalSetViewport(int x, int y, int width, int height) {
    MetalContext& c = Context();
    const int32_t rect[4] = {x, y, width, height};
    std::memcpy(c.viewport, rect, sizeof rect);
    if (c.encoderState == kMetalEncoding && c.renderEncoder)
        c.renderEncoder->setViewport(x, y, width, height, 0.0, 1.0);
}

void MetalSetScissor(int x, int y, int width, int height) {
    MetalContext& c = Context();
    const int32_t rect[4] = {x, y, width, height};
    std::memcpy(c.scissor, rect, sizeof rect);
    if (c.encoderState == kMetalEncoding && c.renderEncoder)
        c.renderEncoder->setScissorRect(x, y, width, height);
}

unsigned MetalRenderTextureFormat(int format, bool srgb) {
    static const unsigned kPlain[21] = {80,  0,   115, 0,  40, 42, 41,  70,  90, 92, 0,
                                        125, 105, 65,  55, 25, 10, 123, 103, 53, 80};
    if (format < 0 || format > 20)
        return 0;
    // Four formats have an sRGB entry, the others fall back to the plain table: format 7 gives 71
    // with `srgb` and 70 without, format 2 gives 115 either way.
    if (srgb) {
        switch (format) {
        case 0:
        case 20:
            return 81;
        case 7:
            return 71;
        case 16:
            return 11;
        default:
            break;
        }
    }
    return kPlain[format];
}

RenderSurfaceMetal* NewDisplaySurfaceMetal() {
    return new RenderSurfaceMetal();
}
void DestroyDisplaySurfaceMetal(RenderSurfaceMetal* surface) {
    delete surface;
}

// The caller owns the record. It comes back even when no texture could be made, so `texture` may
// be null.
RenderSurfaceMetal* CreateColorSurfaceMetal(TextureID id, int width, int height, int samples,
                                            int dimension, int format, uint32_t flags) {
    auto* s = new RenderSurfaceMetal();
    s->textureID = id;
    s->width = width;
    s->height = height;
    s->samples = std::clamp(samples, 1, 4);
    s->flags = flags;
    s->isColor = 1;
    if (flags & kMetalSurfaceNoStorage)
        return s;
    MetalContext& c = Context();
    if (!c.device)
        return s;
    MetalTextureDescriptor d;
    // 5 is a cube, 2 a plain 2D texture and 4 a multisample one.
    d.textureType = dimension == 4 ? 5 : (s->samples < 2 ? 2 : 4);
    d.width = width;
    d.height = height;
    d.pixelFormat = MetalRenderTextureFormat(format, (flags & kMetalSurfaceSRGB) != 0);
    d.mipmapLevelCount = (flags & kMetalSurfaceHasMips) ? FullMipCount(width, height) : 1;
    d.sampleCount = s->samples;
    s->texture = c.device->newTextureWithDescriptor(d);
    // The resolve texture repeats the descriptor with one sample; MetalBeginRenderPass writes it
    // at the end of a pass.
    if (s->samples > 1) {
        MetalTextureDescriptor resolve = d;
        resolve.sampleCount = 1;
        resolve.textureType = 2;
        s->extraTexture = c.device->newTextureWithDescriptor(resolve);
    }
    return s;
}

RenderSurfaceMetal* CreateDepthSurfaceMetal(TextureID id, int width, int height, int samples,
                                            int depthFormat, uint32_t flags) {
    auto* s = new RenderSurfaceMetal();
    s->textureID = id;
    s->width = width;
    s->height = height;
    s->samples = std::clamp(samples, 1, 4);
    s->flags = flags;
    s->isColor = 0;
    MetalContext& c = Context();
    if ((flags & kMetalSurfaceNoStorage) || depthFormat == 0 || !c.device)
        return s;
    MetalTextureDescriptor d;
    d.textureType = s->samples < 2 ? 2 : 4;
    d.width = width;
    d.height = height;
    d.pixelFormat = kMTLPixelFormatDepth32Float;
    d.sampleCount = s->samples;
    s->texture = c.device->newTextureWithDescriptor(d);
    // The stencil texture reuses the descriptor, so its size and sample count match the depth
    // texture, as attachments of one pass must.
    if (depthFormat == 2) {
        d.pixelFormat = kMTLPixelFormatStencil8;
        s->extraTexture = c.device->newTextureWithDescriptor(d);
    }
    return s;
}

int MetalReadbackPixels(RenderSurfaceMetal* surface, int x, int y, int width, int height,
                        std::vector<uint8_t>& out) {
    MetalContext& c = Context();
    if (!surface)
        return -1;
    // The pass is about to be split, so dropped hints make its second half load what the first
    // half drew.
    for (RenderSurfaceMetal* s : {c.targets.color[0], c.targets.depth})
        if (s) {
            s->loadFlag = 0;
            s->storeFlag = 0;
        }
    MetalEndRenderPassKeepingTargets();
    if (c.commandBuffer) {
        // The pixels are final only after the wait. A committed buffer takes no more commands, so
        // it is let go and the next pass gets a new one.
        c.commandBuffer->commit();
        c.commandBuffer->waitUntilCompleted();
        c.commandBuffer.reset();
    }
    // Prefers the resolve texture, since multisample contents cannot be read directly.
    const MetalTextureRef& source =
        surface->extraTexture ? surface->extraTexture : surface->texture;
    if (!source)
        return -1;
    // With a surface height of 100, y 10 and height 20 the top row is 70.
    const int top = surface->height - y - height; // the texture's y axis points down
    if (x < 0 || top < 0 || width < 0 || height < 0 || x + width > source->width ||
        top + height > source->height)
        return -1;
    const unsigned pf = source->pixelFormat;
    const int format = (pf == kMTLPixelFormatRGBA8Unorm || pf == kMTLPixelFormatRGBA8Unorm_sRGB) ? 4
                       : pf == kMTLPixelFormatRGBA16Float ? 17
                                                          : 14;
    const int bpp = std::max(1, MetalBytesPerPixel(pf));
    // Stays zero-filled when the source has no bytes.
    out.assign(size_t(width) * height * bpp, 0);
    GetMetalRecorder().Record("getBytes:bytesPerRow:fromRegion:mipmapLevel: " + std::to_string(x) +
                              " " + std::to_string(top) + " " + std::to_string(width) + "x" +
                              std::to_string(height));
    if (!source->bytes.empty()) {
        const size_t srcRow = size_t(source->width) * bpp;
        for (int row = 0; row < height; ++row)
            std::memcpy(out.data() + size_t(row) * width * bpp,
                        source->bytes.data() + (top + row) * srcRow + size_t(x) * bpp,
                        size_t(width) * bpp);
    }
    return format;
}
