/*
 * Turns graphics calls into lines of text in one shared recorder and reports misuse there as
 * violations; nothing is drawn. A device makes queues, a queue makes command buffers, and a
 * command buffer hands out encoders, which tell it through its `encoderOpen` flag when they have
 * ended. An encoder has to end before the next one is opened or the buffer is committed, and
 * commit has to come before waiting. Commit moves the completion handler into the recorder, where
 * it stays until FinishGPUWork runs it. Most violations are only noted and the call goes on, so a
 * test sees the whole sequence.
 */
#include "platform/Metal/MetalStandIn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Runs the completion handlers in the order of their commits. The list is swapped out first, so a
// handler that commits new work adds to an empty list and not to the one being walked; that new
// handler waits for the next call.
void MetalRecorder::FinishGPUWork() {
    std::vector<std::function<void()>> handlers;
    handlers.swap(pendingCompletions);
    for (auto& handler : handlers)
        handler();
}

// Counts the recorded calls that begin with `prefix`. Arguments follow the selector in each line,
// so "setCullMode:" counts every such call and "setCullMode: 2" only those with that mode. An
// empty prefix counts all lines.
int MetalRecorder::Count(const std::string& prefix) const {
    int count = 0;
    for (const auto& call : calls)
        count += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
}

// Built on first use and then shared by everything in the process, so counts and calls carry over
// from one test to the next unless they are reset.
MetalRecorder& GetMetalRecorder() {
    static MetalRecorder recorder;
    return recorder;
}

namespace {

void Rec(const std::string& text) {
    GetMetalRecorder().Record(text);
}
// Formats numbers with %g so that expected lines stay short: 1.0 becomes "1" and 0.5 stays "0.5".
// Only six significant digits are kept, so 1234567 becomes "1.23457e+06".
std::string N(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Compares with the full size of the texture, not that of a smaller level. Touching the edge is
// allowed: in a width of 16, x 8 with w 8 fits and x 9 with w 8 does not.
bool RegionInside(const MetalTexture& t, int x, int y, int w, int h) {
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= t.width && y + h <= t.height;
}

} // namespace

// Guards the calls of a render encoder. Once it has ended, the call is reported under `selector`
// and the caller drops it, so it leaves a violation but no line of its own.
bool MetalRenderCommandEncoder::Check(const char* selector) {
    if (m_Ended) {
        GetMetalRecorder().Violation(std::string(selector) + " after endEncoding");
        return false;
    }
    return true;
}

void MetalRenderCommandEncoder::setViewport(double x, double y, double w, double h, double zn,
                                            double zf) {
    if (Check("setViewport:"))
        Rec("setViewport: " + N(x) + " " + N(y) + " " + N(w) + " " + N(h) + " " + N(zn) + " " +
            N(zf));
}
void MetalRenderCommandEncoder::setScissorRect(int x, int y, int w, int h) {
    if (Check("setScissorRect:"))
        Rec("setScissorRect: " + std::to_string(x) + " " + std::to_string(y) + " " +
            std::to_string(w) + " " + std::to_string(h));
}
// States appear in the record by their label, so two states with the same label cannot be told
// apart there. A null reference is written as "none".
void MetalRenderCommandEncoder::setRenderPipelineState(const MetalStateRef& state) {
    if (Check("setRenderPipelineState:"))
        Rec("setRenderPipelineState: " + (state ? state->label : std::string("none")));
}
void MetalRenderCommandEncoder::setDepthStencilState(const MetalStateRef& state) {
    if (Check("setDepthStencilState:"))
        Rec("setDepthStencilState: " + (state ? state->label : std::string("none")));
}
void MetalRenderCommandEncoder::setStencilReferenceValue(uint32_t value) {
    if (Check("setStencilReferenceValue:"))
        Rec("setStencilReferenceValue: " + std::to_string(value));
}
void MetalRenderCommandEncoder::setCullMode(int mode) {
    if (Check("setCullMode:"))
        Rec("setCullMode: " + std::to_string(mode));
}
void MetalRenderCommandEncoder::setFrontFacingWinding(int winding) {
    if (Check("setFrontFacingWinding:"))
        Rec("setFrontFacingWinding: " + std::to_string(winding));
}
void MetalRenderCommandEncoder::setDepthBias(float bias, float slopeScale, float clamp) {
    if (Check("setDepthBias:"))
        Rec("setDepthBias:slopeScale:clamp: " + N(bias) + " " + N(slopeScale) + " " + N(clamp));
}
void MetalRenderCommandEncoder::setTriangleFillMode(int mode) {
    if (Check("setTriangleFillMode:"))
        Rec("setTriangleFillMode: " + std::to_string(mode));
}
void MetalRenderCommandEncoder::setVertexBuffer(const MetalBufferRef& buffer, size_t offset,
                                                int index) {
    if (!Check("setVertexBuffer:"))
        return;
    // An offset equal to the length still passes. A null buffer has no length to check and is
    // recorded as "none". Even after the violation the call is recorded.
    if (buffer && offset > buffer->length())
        GetMetalRecorder().Violation("setVertexBuffer: offset past the buffer's end");
    Rec("setVertexBuffer:offset:atIndex: " + (buffer ? buffer->label : std::string("none")) + " " +
        std::to_string(offset) + " " + std::to_string(index));
}
void MetalRenderCommandEncoder::setFragmentBuffer(const MetalBufferRef& buffer, size_t offset,
                                                  int index) {
    if (!Check("setFragmentBuffer:"))
        return;
    // The same offset rule as for vertex buffers.
    if (buffer && offset > buffer->length())
        GetMetalRecorder().Violation("setFragmentBuffer: offset past the buffer's end");
    Rec("setFragmentBuffer:offset:atIndex: " + (buffer ? buffer->label : std::string("none")) +
        " " + std::to_string(offset) + " " + std::to_string(index));
}
void MetalRenderCommandEncoder::drawPrimitives(int type, int start, int count) {
    if (Check("drawPrimitives:"))
        Rec("drawPrimitives:vertexStart:vertexCount: " + std::to_string(type) + " " +
            std::to_string(start) + " " + std::to_string(count));
}
void MetalRenderCommandEncoder::drawIndexedPrimitives(int type, int indexCount, int indexType,
                                                      const MetalBufferRef& indexBuffer,
                                                      size_t offset) {
    if (!Check("drawIndexedPrimitives:"))
        return;
    // Index type 0 takes two bytes an index, any other four. Six indices of type 0 at offset 24
    // need 12 bytes, so the buffer must hold at least 36.
    const size_t bytes = size_t(indexCount) * (indexType == 0 ? 2 : 4);
    // Here a null buffer is a violation, unlike in the calls that bind buffers, because the draw
    // has to read its indices from it.
    if (!indexBuffer || offset + bytes > indexBuffer->length())
        GetMetalRecorder().Violation("drawIndexedPrimitives: indices past the buffer's end");
    Rec("drawIndexedPrimitives:indexCount:indexType:indexBuffer:indexBufferOffset: " +
        std::to_string(type) + " " + std::to_string(indexCount) + " " + std::to_string(indexType) +
        " " + (indexBuffer ? indexBuffer->label : std::string("none")) + " " +
        std::to_string(offset));
}
void MetalRenderCommandEncoder::setVertexTexture(const MetalTextureRef& texture, int index) {
    if (Check("setVertexTexture:"))
        Rec("setVertexTexture:atIndex: " + (texture ? texture->label : std::string("none")) + " " +
            std::to_string(index));
}
// As with buffers, a null texture is accepted and recorded as "none".
void MetalRenderCommandEncoder::setFragmentTexture(const MetalTextureRef& texture, int index) {
    if (Check("setFragmentTexture:"))
        Rec("setFragmentTexture:atIndex: " + (texture ? texture->label : std::string("none")) +
            " " + std::to_string(index));
}
void MetalRenderCommandEncoder::setVertexSamplerState(const MetalStateRef& sampler, int index) {
    if (Check("setVertexSamplerState:"))
        Rec("setVertexSamplerState:atIndex: " + (sampler ? sampler->label : std::string("none")) +
            " " + std::to_string(index));
}
void MetalRenderCommandEncoder::setFragmentSamplerState(const MetalStateRef& sampler, int index) {
    if (Check("setFragmentSamplerState:"))
        Rec("setFragmentSamplerState:atIndex: " + (sampler ? sampler->label : std::string("none")) +
            " " + std::to_string(index));
}
void MetalRenderCommandEncoder::endEncoding() {
    // A second call stops here, before it touches the owner's flag. By then the command buffer may
    // have opened another encoder, and clearing the flag would hide that one from the checks.
    if (!Check("endEncoding"))
        return;
    m_Ended = true;
    m_Owner->encoderOpen = false;
    Rec("endEncoding");
}

// Blit calls test `m_Ended` themselves and go on after the violation, so unlike the render calls a
// late one is still recorded.
void MetalBlitCommandEncoder::generateMipmapsForTexture(const MetalTextureRef& texture) {
    if (m_Ended)
        GetMetalRecorder().Violation("generateMipmapsForTexture: after endEncoding");
    Rec("generateMipmapsForTexture: " + (texture ? texture->label : std::string("none")));
}
void MetalBlitCommandEncoder::copyFromTexture(const MetalTextureRef& source, int x, int y, int w,
                                              int h, const MetalTextureRef& destination, int dx,
                                              int dy) {
    if (m_Ended)
        GetMetalRecorder().Violation("copyFromTexture: after endEncoding");
    // Source and destination share one size, so both ends are checked with the same `w` and `h`. A
    // missing texture or a region outside ends the call before it is recorded. A valid copy is
    // recorded only; no pixels move.
    if (!source || !destination || !RegionInside(*source, x, y, w, h) ||
        !RegionInside(*destination, dx, dy, w, h)) {
        GetMetalRecorder().Violation("copyFromTexture: region outside a texture");
        return;
    }
    Rec("copyFromTexture " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
        "x" + std::to_string(h) + " to " + std::to_string(dx) + " " + std::to_string(dy));
}
void MetalBlitCommandEncoder::endEncoding() {
    if (m_Ended)
        GetMetalRecorder().Violation("endEncoding twice");
    m_Ended = true;
    m_Owner->encoderOpen = false;
    Rec("endEncoding");
}

MetalRenderEncoderRef
MetalCommandBuffer::renderCommandEncoderWithDescriptor(const MetalRenderPassDescriptor& pass) {
    // Neither violation refuses the encoder: the caller gets a working one and its later calls are
    // recorded as usual.
    if (encoderOpen)
        GetMetalRecorder().Violation("renderCommandEncoder while another encoder is open");
    if (m_Committed)
        GetMetalRecorder().Violation("renderCommandEncoder on a committed command buffer");
    std::string text = "renderCommandEncoderWithDescriptor:";
    // Empty slots are skipped but the others keep their number, so a pass with only its second
    // attachment set reads "color1 load ... store ...".
    for (int i = 0; i < 4; ++i) {
        const auto& a = pass.colorAttachments[i];
        if (!a)
            continue;
        text += " color" + std::to_string(i) + " load " + std::to_string(a->loadAction) +
                " store " + std::to_string(a->storeAction);
        if (a->resolveTexture)
            text += " resolve";
    }
    if (pass.depthAttachment)
        text += " depth load " + std::to_string(pass.depthAttachment->loadAction) + " store " +
                std::to_string(pass.depthAttachment->storeAction);
    if (pass.stencilAttachment)
        text += " stencil load " + std::to_string(pass.stencilAttachment->loadAction) + " store " +
                std::to_string(pass.stencilAttachment->storeAction);
    Rec(text);
    // Stays set until the encoder's endEncoding clears it through the pointer passed below. That
    // is a bare `this`, so holding the encoder does not keep the command buffer alive; the buffer
    // has to outlive it.
    encoderOpen = true;
    return std::make_shared<MetalRenderCommandEncoder>(this);
}

MetalBlitEncoderRef MetalCommandBuffer::blitCommandEncoder() {
    if (encoderOpen)
        GetMetalRecorder().Violation("blitCommandEncoder while another encoder is open");
    Rec("blitCommandEncoder");
    encoderOpen = true;
    return std::make_shared<MetalBlitCommandEncoder>(this);
}

void MetalCommandBuffer::addCompletedHandler(std::function<void()> handler) {
    // There is room for one handler: a second call replaces the first. It has to be set before
    // commit, which is where it is handed on.
    m_Completion = std::move(handler);
}

void MetalCommandBuffer::commit() {
    if (encoderOpen)
        GetMetalRecorder().Violation("commit with an open encoder");
    if (m_Committed)
        GetMetalRecorder().Violation("commit twice");
    m_Committed = true;
    Rec("commit");
    // The handler is queued and not called, as a real GPU finishes some time after the commit.
    // This lets a test look at the state in between and choose when the work completes.
    if (m_Completion)
        GetMetalRecorder().pendingCompletions.push_back(std::move(m_Completion));
}

void MetalCommandBuffer::waitUntilCompleted() {
    if (!m_Committed)
        GetMetalRecorder().Violation("waitUntilCompleted before commit");
    Rec("waitUntilCompleted");
    // Finishes all pending work, not just that of this buffer: with two buffers committed, waiting
    // for either one runs both handlers.
    GetMetalRecorder().FinishGPUWork();
}

MetalCommandBufferRef MetalCommandQueue::commandBuffer() {
    Rec("commandBuffer");
    return std::make_shared<MetalCommandBuffer>();
}

MetalBufferRef MetalDevice::newBufferWithLength(size_t length, unsigned options) {
    auto buffer = std::make_shared<MetalBuffer>();
    // New buffers start zeroed, so reading before the first write gives the same bytes in every
    // run.
    buffer->bytes.assign(length, 0);
    buffer->options = options;
    ++GetMetalRecorder().buffersCreated;
    Rec("newBufferWithLength:options: " + std::to_string(length) + " " + std::to_string(options));
    return buffer;
}

MetalBufferRef MetalDevice::newBufferWithBytes(const void* bytes, size_t length, unsigned options) {
    auto buffer = std::make_shared<MetalBuffer>();
    buffer->bytes.resize(length);
    // With a length of 0 `bytes` may be null, and memcpy must not be given a null pointer even for
    // no bytes. The contents are copied, so the caller may free its own afterwards.
    if (length)
        std::memcpy(buffer->bytes.data(), bytes, length);
    buffer->options = options;
    ++GetMetalRecorder().buffersCreated;
    Rec("newBufferWithBytes:length:options: " + std::to_string(length) + " " +
        std::to_string(options));
    return buffer;
}

// A bad size or sample count is a violation and returns null, without raising `texturesCreated`.
// The texture gets its description only; storage for pixels is made by the first upload to its
// base image.
MetalTextureRef MetalDevice::newTextureWithDescriptor(const MetalTextureDescriptor& d) {
    if (d.width <= 0 || d.height <= 0 || d.sampleCount < 1 || d.sampleCount > 4) {
        GetMetalRecorder().Violation("newTextureWithDescriptor: invalid descriptor");
        return nullptr;
    }
    auto t = std::make_shared<MetalTexture>();
    t->width = d.width;
    t->height = d.height;
    t->samples = d.sampleCount;
    t->pixelFormat = d.pixelFormat;
    t->type = d.textureType;
    t->depth = d.depth;
    t->arrayLength = d.arrayLength;
    t->mipmapLevelCount = d.mipmapLevelCount;
    ++GetMetalRecorder().texturesCreated;
    Rec("newTextureWithDescriptor: type " + std::to_string(d.textureType) + " " +
        std::to_string(d.width) + "x" + std::to_string(d.height) + " format " +
        std::to_string(d.pixelFormat) + " mips " + std::to_string(d.mipmapLevelCount) +
        " samples " + std::to_string(d.sampleCount));
    return t;
}

MetalCommandQueueRef MetalDevice::newCommandQueue() {
    Rec("newCommandQueue");
    return std::make_shared<MetalCommandQueue>();
}

// One maker for all kinds of state: `kind` completes the recorded name, so "SamplerState" gives
// "newSamplerState" and then the label. The description is kept in the object but not recorded.
MetalStateRef MetalDevice::newStateObject(const std::string& kind, const std::string& label,
                                          const std::string& description) {
    ++GetMetalRecorder().stateObjectsCreated;
    Rec("new" + kind + " " + label);
    return std::make_shared<MetalStateObject>(MetalStateObject{kind, label, description});
}

// Answers whether a class of that name exists. The pointer returned is just the name from the
// table, good for a test against null and not an object to send messages to.
const void* MetalClassNamed(const char* name) {
    static const char* const kClasses[] = {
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
    // With `metalAvailable` off every lookup fails, as does making a device, so a test can play a
    // system without Metal. The null test also protects the strcmp below.
    if (!GetMetalRecorder().metalAvailable || name == nullptr)
        return nullptr;
    for (const char* known : kClasses)
        if (std::strcmp(known, name) == 0)
            return known;
    return nullptr;
}

MetalDeviceRef MetalCreateSystemDefaultDevice() {
    if (!GetMetalRecorder().metalAvailable)
        return nullptr;
    // Each call makes a new device, but what they do is counted in the same recorder.
    return std::make_shared<MetalDevice>();
}

int MetalBytesPerPixel(unsigned format) {
    switch (format) {
    case kMTLPixelFormatR8Unorm:
        return 1;
    case kMTLPixelFormatRGBA8Unorm:
    case kMTLPixelFormatRGBA8Unorm_sRGB:
    case kMTLPixelFormatBGRA8Unorm:
    case kMTLPixelFormatBGRA8Unorm_sRGB:
    case kMTLPixelFormatDepth32Float:
        return 4;
    case kMTLPixelFormatRGBA16Float:
        return 8;
    case kMTLPixelFormatStencil8:
        return 1;
    default:
        // 0 means that the size is not known here; MetalReplaceRegion then records the upload
        // without storing it. A format whose pixels tests want to read back needs a case above.
        return 0;
    }
}
