/*
 * Drives rendering on an OpenGL ES 3.0 context by extending the ES 2.0 device with pooled buffers,
 * cached framebuffers, uniform blocks and transform-feedback skinning. Render targets are turned
 * into attachment keys, looked up in the framebuffer cache and bound at once, with the current one
 * remembered as the active framebuffer. Clears and draws share a record of what the depth and
 * stencil buffers are known to hold, which lets redundant clears and depth tests be dropped.
 * Whatever changes those buffers by another route must forget that record. Frame ends advance the
 * buffer pool, and a lost context empties pool and cache without leaving pointers into them.
 */
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/GLESDrawProfile.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESPlatformServices.h"
#include "GfxDevice/GLES30/GLES30Capabilities.h"
#include "GfxDevice/GLES30/ScreenCaptureGLES30.h"
#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "GfxDevice/GLES30/VBOGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/ShaderProperties.h"
#include "Textures/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Not owned: the object belongs to a framebuffer cache, so this pointer has to be cleared whenever
// that cache drops it.
FramebufferGLES30* gDisplayFramebuffer = nullptr;

// Tested by both surface creators; when it is set they return a dummy surface that carries just a
// size.
constexpr uint32_t kSurfaceNoStorage = 0x40;

TransformFeedbackSkinningInfo* SkinningOf(GPUSkinningInfo* info) {
    // The only skinning states this device makes.
    return static_cast<TransformFeedbackSkinningInfo*>(info);
}

// Gives null for a null framebuffer as well as for one without colour, so callers that care about
// the difference test for null first. The clamp keeps the loop within the four colour slots.
RenderSurfaceGLES30* FirstColorOf(const FramebufferGLES30* framebuffer) {
    if (framebuffer == nullptr)
        return nullptr;
    const FramebufferAttachmentsGLES30& a = framebuffer->attachments;
    for (int i = 0; i < std::clamp(a.colorCount, 0, 4); ++i)
        if (a.colors[i] != nullptr)
            return a.colors[i];
    return nullptr;
}

} // namespace

FramebufferGLES30* DisplayFramebufferGLES30() {
    return gDisplayFramebuffer;
}

void SetDisplayFramebufferGLES30(FramebufferGLES30* framebuffer) {
    gDisplayFramebuffer = framebuffer;
}

void BindDisplayFramebufferGLES30() {
    const GLuint name = gDisplayFramebuffer != nullptr ? gDisplayFramebuffer->name : 0;
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, name);
    // GL accepts GL_BACK just for the default framebuffer and a colour attachment just for a named
    // one; the wrong pairing is an error and would leave the draw buffer unchanged.
    const GLenum drawBuffer = name != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK;
    gGL.glDrawBuffers(1, &drawBuffer);
}

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES20("Creating OpenGL ES 3.0 graphics device\n") {
    m_Renderer = kGfxRendererGLES30;
    m_BackColor.colorSurface = true;
    m_BackColor.backBuffer = true;
    m_BackDepth.colorSurface = false;
    m_BackDepth.backBuffer = true;
    SetBackBufferColorSurface(&m_BackColor);
    SetBackBufferDepthSurface(&m_BackDepth);
    SetUniformBlockWriterGLES(&m_UniformBuffers);
    InvalidateState();
}

// Needs the context still current. Everything holding pooled buffers gives them back first, so
// that deleting the pool's contents reaches them as well.
GfxDeviceGLES30::~GfxDeviceGLES30() {
    if (m_QuadIndices != nullptr)
        GetDataBufferPoolGLES30().Release(m_QuadIndices);
    m_QuadIndices = nullptr;
    m_DynamicGLES3VBO.reset();
    ReleaseTransformFeedbackPrograms();
    // The pool is process-wide but its buffers belong to this device's context.
    GetDataBufferPoolGLES30().DeleteAll();
    if (!m_HeldTextureNames.empty())
        gGL.glDeleteTextures(GLsizei(m_HeldTextureNames.size()), m_HeldTextureNames.data());
    m_HeldTextureNames.clear();
    ClearFixedFunctionCaches();
    // Taken back only if it is still this device's, as another device may have installed its own
    // writer since.
    if (GetUniformBlockWriterGLES() == &m_UniformBuffers)
        SetUniformBlockWriterGLES(nullptr);
    m_UniformBuffers.Clear();
    if (m_Cache)
        m_Cache->Clear();
    m_Cache.reset();
    if (gDisplayFramebuffer == m_BackBuffer)
        gDisplayFramebuffer = nullptr;
}

// Made on first use. Teardown and reset test the pointer directly, so that they do not create a
// cache merely to empty it.
FramebufferCacheGLES30& GfxDeviceGLES30::Framebuffers() {
    if (!m_Cache)
        m_Cache = std::make_unique<FramebufferCacheGLES30>();
    return *m_Cache;
}

void GfxDeviceGLES30::InvalidateState() {
    GfxDeviceGLES20::InvalidateState();
    ForgetClearedBuffers();
    m_StencilMayWrite = true;
    // Binding is immediate: the target always counts as bound, so viewport and scissor
    // reach GL at once.
    m_TargetBound = true;
    // With no target active and this flag set, the shortcut in SetRenderTargets fails, and the
    // next switch to the back buffer really binds it.
    m_Active = nullptr;
    m_NoneActive = true;
    m_Immediate.clear();
    m_ImmediateCurrent = ImmediateVertexGLES30{};
    // The quad indices go back to the pool; the next quad batch acquires a buffer and fills it
    // again.
    if (m_QuadIndices != nullptr) {
        GetDataBufferPoolGLES30().Release(m_QuadIndices);
        m_QuadIndices = nullptr;
    }
}

// --- immediate mode --------------------------------------------------------------------------

void GfxDeviceGLES30::ImmediateBegin(int primitive) {
    // ImmediateEnd reads 1 as a triangle strip, 2 as quads, 3 as lines and everything else as
    // separate triangles.
    m_ImmediateMode = primitive;
    m_Immediate.clear();
}

void GfxDeviceGLES30::ImmediateVertex(float x, float y, float z) {
    const size_t count = m_Immediate.size();
    const size_t whole = m_ImmediateMode == 0 ? 3 : 4;
    // Long batches are drawn in pieces, cut where a primitive is complete. Quads are cut at 2044
    // vertices, which is 511 quads and within the 512 the index buffer holds; triangles are cut at
    // 2046, the first multiple of 3 above 2043.
    if (count > 2043 && count % whole == 0) {
        ImmediateEnd();
        ImmediateBegin(m_ImmediateMode);
    }
    // A vertex copies the current normal, colour and texture coordinates, so these must be set
    // before the position. They stay in force for the vertices after it.
    ImmediateVertexGLES30 vertex = m_ImmediateCurrent;
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.position[2] = z;
    m_Immediate.push_back(vertex);
}

void GfxDeviceGLES30::ImmediateNormal(float x, float y, float z) {
    m_ImmediateCurrent.normal[0] = x;
    m_ImmediateCurrent.normal[1] = y;
    m_ImmediateCurrent.normal[2] = z;
}

void GfxDeviceGLES30::ImmediateColor(float r, float g, float b, float a) {
    const auto pack = [](float v) -> uint32_t {
        // Written as a negated comparison so that NaN gives 0 like a negative value does. Values
        // in range are truncated, not rounded: 0.5 becomes 127.
        if (!(v >= 0.0f))
            return 0;
        if (v > 1.0f)
            return 255;
        return uint32_t(v * 255.0f);
    };
    // Red goes into the lowest byte, so on a little-endian machine the bytes lie in memory as red,
    // green, blue, alpha, the order the four-byte colour attribute is read in.
    m_ImmediateCurrent.color = pack(r) | pack(g) << 8 | pack(b) << 16 | pack(a) << 24;
}

void GfxDeviceGLES30::ImmediateTexCoordAll(float x, float y, float z) {
    const int units = std::clamp(gGraphicsCaps.maxTexUnits, 0, 32);
    for (int i = 0; i < units; ++i) {
        m_ImmediateCurrent.texCoords[i][0] = x;
        m_ImmediateCurrent.texCoords[i][1] = y;
        m_ImmediateCurrent.texCoords[i][2] = z;
    }
}

void GfxDeviceGLES30::ImmediateTexCoord(int unit, float x, float y, float z) {
    // Eight units match the eight texture-coordinate attributes at locations 3 to 10 that
    // ImmediateEnd sets up.
    if (unit < 0 || unit >= 8) {
        ONDRA_ERROR("Invalid unit for texcoord");
        return;
    }
    m_ImmediateCurrent.texCoords[unit][0] = x;
    m_ImmediateCurrent.texCoords[unit][1] = y;
    m_ImmediateCurrent.texCoords[unit][2] = z;
}

// Draws the collected vertices and empties the list; the current attributes are kept. With no
// vertices it changes nothing, neither GL state nor the statistics.
void GfxDeviceGLES30::ImmediateEnd() {
    const int count = int(m_Immediate.size());
    if (count == 0)
        return;
    DataBufferPoolGLES30& pool = GetDataBufferPoolGLES30();
    const int32_t bytes = int32_t(size_t(count) * sizeof(ImmediateVertexGLES30));
    DataBufferGLES30* vertices = nullptr;
    const uint8_t* base = nullptr;
    // Batches of 2048 bytes or more go through a pooled buffer. Smaller ones are read straight
    // from the vertex list during the draw, so the list must not be touched until the draw call
    // has returned.
    if (bytes >= 2048) {
        vertices = pool.Acquire(bytes, kDataBufferDynamicVertex);
        vertices->Upload(0, bytes, m_Immediate.data());
    } else {
        base = reinterpret_cast<const uint8_t*>(m_Immediate.data());
    }
    m_LastImmediateBuffer = vertices != nullptr ? vertices->GetName() : 0;
    const bool quads = m_ImmediateMode == 2;
    if (quads && m_QuadIndices == nullptr) {
        // Built once and then held. Quad k uses vertices 4k to 4k+3 as two triangles: for k = 1
        // the indices are 5, 6, 4 and 6, 7, 4. In total 512 * 6 indices of two bytes make the 6144
        // bytes uploaded below, and the highest index, 2047, fits 16 bits.
        std::vector<uint16_t> indices(512 * 6);
        for (int k = 0; k < 512; ++k) {
            const uint16_t b = uint16_t(4 * k);
            const uint16_t quad[6] = {uint16_t(b + 1), uint16_t(b + 2), b,
                                      uint16_t(b + 2), uint16_t(b + 3), b};
            std::copy(quad, quad + 6, indices.begin() + 6 * k);
        }
        m_QuadIndices = pool.Acquire(6144, kDataBufferStaticIndex);
        m_QuadIndices->Upload(0, 6144, indices.data());
    }
    DisableAllVertexAttributes();
    // Binding 0 matters for small batches: with a buffer bound, GL would take the client pointers
    // below as offsets into it.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, vertices != nullptr ? vertices->GetName() : 0);
    const GLsizei stride = GLsizei(sizeof(ImmediateVertexGLES30));
    const auto point = [&](GLuint location, GLint components, GLenum type, GLboolean normalized,
                           size_t offset) {
        gGL.glEnableVertexAttribArray(location);
        // A buffer's offset travels in the pointer: add as integers (no arithmetic on a null
        // base) and convert once.
        gGL.glVertexAttribPointer(
            location, components, type, normalized, stride,
            reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset));
        EnabledAttributes() |= 1u << location;
    };
    // Offsets follow the vertex layout: position at 0, normal at 12, colour at 24 and texture
    // coordinates from 28 in steps of 12, so location 4 reads at 40. They must change together
    // with the vertex struct.
    point(0, 3, GL_FLOAT, GL_FALSE, 0);
    point(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24);
    point(2, 3, GL_FLOAT, GL_FALSE, 12);
    for (int i = 3; i <= 10 && i < gGraphicsCaps.maxVertexAttributes; ++i)
        point(GLuint(i), 3, GL_FLOAT, GL_FALSE, 28 + 12 * size_t(i - 3));
    // Quads count as plain triangles here, because they are drawn as indexed triangles.
    m_State.primitive = m_ImmediateMode == 3 ? 3 : m_ImmediateMode == 1 ? 1 : 0;
    m_State.vertexColor = true;
    BeforeDrawCall(true);
    int primitives = 0;
    switch (m_ImmediateMode) {
    case 1:
        gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        primitives = std::max(count - 2, 0);
        break;
    case 2:
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndices->GetName());
        // Incomplete quads are dropped: 10 vertices give 2 quads and 12 indices.
        gGL.glDrawElements(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        // Unbound again so that a later draw with indices in client memory does not have its
        // pointer read as an offset.
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_QuadIndices->MarkUsed();
        primitives = count / 4 * 2;
        break;
    case 3:
        gGL.glDrawArrays(GL_LINES, 0, count);
        primitives = count / 2;
        break;
    default:
        gGL.glDrawArrays(GL_TRIANGLES, 0, count);
        primitives = count / 3;
        break;
    }
    m_Stats.AddDrawCall(primitives, count);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (vertices != nullptr) {
        // Marking has to come before the release. The pool then sees the buffer as in flight and
        // holds it back; unmarked, it could be handed out and overwritten while the GPU still
        // reads it.
        vertices->MarkUsed();
        pool.Release(vertices);
    }
    m_Immediate.clear();
}

void GfxDeviceGLES30::SetBlendState(const DeviceBlendState* state, float alphaRef) {
    GLESDeviceState& s = m_State;
    // Compares the address of the state, not its contents, so a state object must not be modified
    // in place while it is current.
    if (state == s.blendState && alphaRef == s.alphaRef)
        return;
    s.blendState = state;
    if (state == nullptr)
        return;
    const GfxBlendState& d = state->desc;
    // Without a colour attachment nothing is to be written, so the mask is 0 whatever the state
    // asks for.
    const int mask = TargetHasColor() ? d.renderTargetWriteMask : 0;
    if (mask != s.colorMask) {
        // Mask bits: 8 red, 4 green, 2 blue, 1 alpha.
        gGL.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        s.colorMask = mask;
    }
    const bool blending =
        !(d.srcBlend == 1 && d.dstBlend == 0 && d.srcBlendAlpha == 1 && d.dstBlendAlpha == 0);
    if (!blending) {
        if (s.blendEnabled != 0) {
            gGL.glDisable(GL_BLEND);
            s.blendEnabled = 0;
        }
    } else {
        // Factors and equations keep their cached values while blending is off. Turning it on
        // again therefore sends only what differs from the last values GL received.
        if (int(state->src) != s.blendSrc || int(state->dst) != s.blendDst ||
            int(state->srcAlpha) != s.blendSrcAlpha || int(state->dstAlpha) != s.blendDstAlpha) {
            gGL.glBlendFuncSeparate(state->src, state->dst, state->srcAlpha, state->dstAlpha);
            s.blendSrc = int(state->src);
            s.blendDst = int(state->dst);
            s.blendSrcAlpha = int(state->srcAlpha);
            s.blendDstAlpha = int(state->dstAlpha);
        }
        // Min and max are core in OpenGL ES 3.0.
        if (int(state->op) != s.blendOp || int(state->opAlpha) != s.blendOpAlpha) {
            gGL.glBlendEquationSeparate(state->op, state->opAlpha);
            s.blendOp = int(state->op);
            s.blendOpAlpha = int(state->opAlpha);
        }
        if (s.blendEnabled != 1) {
            gGL.glEnable(GL_BLEND);
            s.blendEnabled = 1;
        }
    }
    // Native alpha test only through the extension; otherwise the cached function and
    // reference drive the generated fixed-function shaders.
    const int function = d.alphaTest;
    if (gGraphicsCaps.hasNativeAlphaTest && gGLESExt != nullptr &&
        gGLESExt->glAlphaFuncQCOM != nullptr &&
        (function != s.alphaFunc || alphaRef != s.alphaRef)) {
        if (function != 0) {
            gGLESExt->glAlphaFuncQCOM(CompareFunctionFor(function), alphaRef);
            gGL.glEnable(0x0BC0 /* GL_ALPHA_TEST_QCOM */);
        } else {
            gGL.glDisable(0x0BC0);
        }
    }
    // Stored after the comparison above, which needs the previous pair to notice a change.
    s.alphaFunc = function;
    s.alphaRef = alphaRef;
}

// Overrides the inherited mapping for 0 alone. The depth and alpha paths in this device treat 0 as
// test off before a function is needed.
unsigned GfxDeviceGLES30::CompareFunctionFor(int value) const {
    return value == 0 ? unsigned(GL_NEVER) : GfxDeviceGLES20::CompareFunctionFor(value);
}

// A null active framebuffer stands for the back buffer, which counts as having colour.
bool GfxDeviceGLES30::TargetHasColor() const {
    return m_Active == nullptr || FirstColorOf(m_Active) != nullptr;
}

// Gives 1 for the back buffer and for targets without colour, as neither yields a colour surface
// here.
int GfxDeviceGLES30::CurrentColorSamples() const {
    const RenderSurfaceGLES30* color = FirstColorOf(m_Active);
    return color != nullptr ? color->samples : 1;
}

// Flag bit 1 is colour, 2 depth and 4 stencil. Parts that would change nothing are removed, the
// inherited clear does the rest, and the new contents are recorded for the next clear and for
// ApplyDepthTest.
void GfxDeviceGLES30::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) {
    if (!TargetHasColor())
        clearFlags &= ~1u;
    RenderSurfaceGLES30* record = ActiveDepthRecord();
    // GL keeps the clear depth in 0..1 and the stencil value in the buffer's 8 bits.
    const bool depthValid = depth == depth;
    // NaN is replaced by 0 for the record, but it neither matches a known depth nor gets recorded
    // as one.
    const float depthValue = depthValid ? std::clamp(depth, 0.0f, 1.0f) : 0.0f;
    // Keeps the low 8 bits, so 0x1FF and 0xFF count as the same clear value.
    const int stencilValue = stencil & 0xFF;
    if (record != nullptr) {
        // Clearing to what every pixel already holds changes nothing, whatever the scissor.
        if ((clearFlags & 2u) != 0 && depthValid && DepthKnown(*record) &&
            record->clearedDepth == depthValue)
            clearFlags &= ~2u;
        if ((clearFlags & 4u) != 0 && StencilKnown(*record) &&
            record->clearedStencil == stencilValue)
            clearFlags &= ~4u;
    }
    GfxDeviceGLES20::Clear(clearFlags, color, depth, stencil);
    if ((clearFlags & 4u) != 0)
        m_StencilMayWrite = false; // the clear switched the stencil test off
    if (record == nullptr)
        return;
    const int* sc = m_State.scissor;
    // A scissored clear is whole only if it covers the surface: for 1920 by 1080 a rectangle of 0,
    // 0, 1920, 1080 does and one starting at x = 10 does not. With the scissor on, a surface of
    // unknown size is treated as partly cleared.
    const bool whole = !IsScissorEnabled() ||
                       (record->width > 0 && record->height > 0 && sc[0] <= 0 && sc[1] <= 0 &&
                        sc[0] + sc[2] >= record->width && sc[1] + sc[3] >= record->height);
    if ((clearFlags & 2u) != 0) {
        // Epoch 0 marks the contents as unknown. A partial clear leaves old and new values side by
        // side, so no single value could describe the buffer.
        record->depthClearEpoch = whole && depthValid ? m_ClearEpoch : 0;
        record->clearedDepth = depthValue;
    }
    if ((clearFlags & 4u) != 0) {
        record->stencilClearEpoch = whole ? m_ClearEpoch : 0;
        record->clearedStencil = stencilValue;
    }
}

void GfxDeviceGLES30::SetStencilState(const DeviceStencilState* state, int stencilRef) {
    GfxDeviceGLES20::SetStencilState(state, stencilRef);
    // Deliberately coarse: the operations are not examined, so a state that keeps every value
    // still counts as writing. That costs a saved clear at most. A null state leaves the previous
    // answer standing.
    if (state != nullptr)
        m_StencilMayWrite = state->desc.stencilEnable != 0 && state->desc.writeMask != 0;
}

RenderSurfaceGLES30* GfxDeviceGLES30::ActiveDepthRecord() {
    if (m_Active == nullptr) {
        RenderSurfaceGLES30* display =
            m_BackBuffer != nullptr ? m_BackBuffer->attachments.depth : nullptr;
        return display != nullptr && display->kind != kSurfaceKindDummy ? display : &m_BackDepth;
    }
    RenderSurfaceGLES30* depth = m_Active->attachments.depth;
    // Missing, dummy and cube depth surfaces have no record. Null makes Clear and ApplyDepthTest
    // skip their shortcuts and issue the plain GL calls.
    if (depth == nullptr ||
        (depth->kind != kSurfaceKindTexture2D && depth->kind != kSurfaceKindRenderBuffer))
        return nullptr;
    return depth;
}

bool GfxDeviceGLES30::FixedPointDepth(const RenderSurfaceGLES30& surface) {
    if (surface.format != 0)
        return surface.format == GL_DEPTH_COMPONENT16 || surface.format == GL_DEPTH_COMPONENT24 ||
               surface.format == GL_DEPTH24_STENCIL8;
    // The query below asks the bound framebuffer, so it is meaningful only while the back buffer
    // is active.
    if (&surface != &m_BackDepth || m_Active != nullptr)
        return false;
    // The value is -1 until asked, then 0 or 1. SetBackBufferFramebuffer sets it back to -1, since
    // a new framebuffer can have a different depth type.
    if (m_BackDepthFixedPoint < 0) {
        // The screen's own depth buffer: asked once of the bound framebuffer.
        const bool named = m_BackBuffer != nullptr && m_BackBuffer->name != 0;
        // GL names the depth buffer differently for the default framebuffer and for framebuffer
        // objects, and rejects the name of the other kind.
        const GLenum attachment = named ? GLenum(GL_DEPTH_ATTACHMENT) : GLenum(GL_DEPTH);
        GLint type = GL_NONE;
        gGL.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        GLint component = GL_NONE;
        // Asking for the component type of an absent attachment is an error. Without a depth
        // buffer the answer stays "not fixed point" and the depth test is left alone.
        if (type != GL_NONE)
            gGL.glGetFramebufferAttachmentParameteriv(
                GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
        m_BackDepthFixedPoint = component == GL_UNSIGNED_NORMALIZED ? 1 : 0;
    }
    return m_BackDepthFixedPoint == 1;
}

// A draw that writes no depth and cannot fail the depth test draws the same pixels with the test
// off, and the rasteriser then reads no depth: the test is always passed with the function
// "always", and with "less or equal" against a fixed-point buffer every pixel of which holds 1
// (cleared so and not written since), as fixed-point depth never exceeds 1. Stencil operations
// see a passed depth test either way.
void GfxDeviceGLES30::ApplyDepthTest() {
    GLESDeviceState& s = m_State;
    const DeviceDepthState* state = s.depthState;
    RenderSurfaceGLES30* record = ActiveDepthRecord();
    if (state != nullptr) {
        const bool wanted = state->desc.depthFunc != 0;
        bool test = wanted;
        // Draws that write depth keep the test on, because GL updates the depth buffer only while
        // the test is enabled.
        if (wanted && state->desc.depthWrite == 0) {
            if (state->depthFunc == GL_ALWAYS)
                test = false;
            else if (state->depthFunc == GL_LEQUAL && record != nullptr && DepthKnown(*record) &&
                     record->clearedDepth >= 1.0f && FixedPointDepth(*record))
                test = false;
        }
        // Compared with the state last sent, so a run of draws with the same outcome issues no
        // further calls.
        if (int(test) != s.depthTest) {
            if (test)
                gGL.glEnable(GL_DEPTH_TEST);
            else
                gGL.glDisable(GL_DEPTH_TEST);
            s.depthTest = int(test);
        }
    }
    // From here on the record is brought up to date for the coming draw, even when no depth state
    // is set. The decision above had to use the record as it was before this draw.
    if (record == nullptr)
        return;
    // Depth is written only with the test on.
    if (s.depthTest != 0 && s.depthWrite != 0)
        record->depthClearEpoch = 0;
    // A draw that may write stencil ends the knowledge of its contents, so the next stencil clear
    // is really carried out.
    if (m_StencilMayWrite)
        record->stencilClearEpoch = 0;
}

void GfxDeviceGLES30::BeforeDrawCall(bool immediateMode) {
    // Decided for each draw and not when the depth state is set, as an earlier draw or clear can
    // change the outcome under the same state.
    ApplyDepthTest();
    GfxDeviceGLES20::BeforeDrawCall(immediateMode);
}

void GfxDeviceGLES30::SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture,
                                 int dimension, float mipBias) {
    // An ID without a GL name, or "any dimension", leaves the unit as it is.
    if (dimension == 1 || GLTextureName(texture) == 0)
        return;
    GfxDeviceGLES20::SetTexture(shaderType, unit, samplerUnit, texture, dimension, mipBias);
}

int GfxDeviceGLES30::RegisterConstantBuffer(int nameID, int size) {
    m_UniformBuffers.AddBuffer(nameID, size);
    return m_UniformBuffers.IndexOf(nameID, size);
}

VBO* GfxDeviceGLES30::CreateVBO() {
    auto* vbo = new GLES3VBO(*this);
    // Registration is undone in DeleteVBO, so the object has to be destroyed there and not with a
    // bare delete.
    RegisterVBO(*vbo);
    return vbo;
}

DynamicVBO& GfxDeviceGLES30::GetDynamicVBO() {
    // Made on first use and kept until the device goes; a lost context recreates its contents
    // instead of the object.
    if (!m_DynamicGLES3VBO)
        m_DynamicGLES3VBO = std::make_unique<DynamicGLES3VBO>(*this);
    return *m_DynamicGLES3VBO;
}

void GfxDeviceGLES30::DeleteVBO(VBO* vbo) {
    if (vbo == nullptr)
        return;
    // Has to come before the delete, or the device would be left with a pointer to a dead object.
    UnregisterVBO(*vbo);
    delete vbo;
}

// --- GPU skinning ---------------------------------------------------------------------------

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo() {
    // Null tells the caller that this device offers no GPU skinning.
    if (gGLESCaps == nullptr || !gGLESCaps->transformFeedbackSkinning)
        return nullptr;
    return new TransformFeedbackSkinningInfo();
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info) {
    // Deletes through the concrete type; a null argument passes through and does nothing.
    delete SkinningOf(info);
}

// Skinning by texture binds textures without telling the device's cache. The affected entries get
// a value that stands for no known texture, so the next SetTexture binds again instead of trusting
// them.
void GfxDeviceGLES30::ForgetSkinningTextureUnits() {
    GLESDeviceState& s = m_State;
    constexpr unsigned kUnknownTexture = ~0u;
    if (s.selectedUnit >= 0 && s.selectedUnit < 32) {
        s.units[s.selectedUnit].texture = kUnknownTexture;
    } else {
        // Without a valid selected unit there is no telling which one was touched, so all of them
        // are marked.
        for (TextureUnitStateGLES& unit : s.units)
            unit.texture = kUnknownTexture;
    }
    s.units[0].texture = kUnknownTexture;
    // Also makes the selected unit unknown, which forces the next texture change to select its
    // unit anew.
    s.selectedUnit = -1;
}

// Queues one object's skinning and runs the whole queue on the last request of the frame. The
// result tells only whether this object was queued, so the final call may pass null and still
// flush what earlier calls collected.
bool GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) {
    bool queued = false;
    if (info != nullptr) {
        TransformFeedbackSkinningInfo* skinning = SkinningOf(info);
        const bool textures =
            skinning->Method() != nullptr && skinning->Method()->Kind() == kTFMethodTexture;
        queued = skinning->SkinOnGPU(false);
        // Collected over all requests since the last flush, because the textures are bound when
        // the queue runs and not when an object joins it.
        m_SkinningTexturesQueued = m_SkinningTexturesQueued || (queued && textures);
    }
    // The last request of the frame runs the queue, also without an object.
    if (lastThisFrame) {
        // A flush that did work also used uniform binding 0, so the cached buffer there can no
        // longer be relied on.
        if (FlushTransformFeedbackSkinning())
            m_UniformBuffers.ForgetBoundBuffer(0);
        if (m_SkinningTexturesQueued)
            ForgetSkinningTextureUnits();
        m_SkinningTexturesQueued = false;
    }
    return queued;
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices,
                                           const void* boneInfluences, bool dirty) {
    if (info != nullptr)
        SkinningOf(info)->UpdateSourceData(vertices, boneInfluences, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount,
                                          const float* poses) {
    if (info == nullptr)
        return;
    TransformFeedbackSkinningInfo* skinning = SkinningOf(info);
    // Updating the poses comes first, as for the texture method it is this step that disturbs the
    // texture units forgotten below.
    skinning->UpdateBonePoses(boneCount, poses);
    if (skinning->Method() != nullptr && skinning->Method()->Kind() == kTFMethodTexture)
        ForgetSkinningTextureUnits();
}

// --- render surfaces and targets -------------------------------------------------------------

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderColorSurface(TextureID texture, int width,
                                                              int height, int samples, int,
                                                              int dimension, int format,
                                                              uint32_t flags) {
    if ((flags & kSurfaceNoStorage) != 0)
        return HandleFromSurface(new DummyRenderSurfaceGLES30(width, height));
    // The sRGB flag overrides the requested format with 8-bit sRGB colour.
    const uint32_t internal =
        (flags & kSurfaceSRGB) != 0 ? uint32_t(GL_SRGB8_ALPHA8) : GLColorFormatGLES30(format);
    if (dimension != kTexDim2D && dimension != kTexDimCube)
        return nullptr;
    RenderSurfaceGLES30* surface = nullptr;
    // A single-sampled surface with a texture renders straight into it. With two or more samples a
    // renderbuffer is made even if a texture was given, and the image reaches a texture through a
    // later resolve.
    if (texture != 0 && samples < 2) {
        if (dimension == kTexDim2D)
            surface = new RenderTexture2DGLES30(*this, texture, internal, width, height, false);
        else
            surface = new RenderTextureCubeGLES30(*this, texture, internal, width, height);
    } else {
        // With a limit of 4, a request for 8 samples gives 4 and a request for 0 gives 1. The
        // inner maximum keeps the clamp's bounds in order when the reported limit is 0.
        const int clamped = std::clamp(samples, 1, std::max(gGraphicsCaps.maxSamples, 1));
        if (dimension == kTexDim2D)
            surface = new RenderBufferGLES30(internal, width, height, clamped, 0);
        else
            surface = new RenderBufferCubeGLES30(internal, width, height, clamped);
    }
    surface->colorSurface = true;
    return HandleFromSurface(surface);
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderDepthSurface(TextureID texture, int width,
                                                              int height, int samples,
                                                              int dimension, int depthFormat,
                                                              uint32_t flags) {
    // Without a depth format there is nothing to store, but callers still get a valid handle
    // carrying the size.
    if (depthFormat == 0 || (flags & kSurfaceNoStorage) != 0) {
        auto* dummy = new DummyRenderSurfaceGLES30(width, height);
        dummy->colorSurface = false;
        return HandleFromSurface(dummy);
    }
    const bool shadowMap = (flags & kSurfaceShadowCompare) != 0;
    const uint32_t internal = GLDepthFormatGLES30(depthFormat, shadowMap);
    if (dimension != kTexDim2D && dimension != kTexDimCube)
        return nullptr;
    RenderSurfaceGLES30* surface = nullptr;
    if (texture == 0 || samples >= 2) {
        const int clamped = std::clamp(samples, 1, std::max(gGraphicsCaps.maxSamples, 1));
        if (dimension == kTexDim2D)
            surface = new RenderBufferGLES30(internal, width, height, clamped, 0);
        else
            surface = new RenderBufferCubeGLES30(internal, width, height, clamped);
    } else {
        const GLenum target = dimension == kTexDim2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
        if (dimension == kTexDim2D)
            surface = new RenderTexture2DGLES30(*this, texture, internal, width, height, false);
        else
            surface = new RenderTextureCubeGLES30(*this, texture, internal, width, height);
        if (shadowMap) {
            // These calls act on the texture bound to the target, so they have to follow the
            // constructor above directly. Comparison mode makes a shadow lookup return whether the
            // reference depth is at most the stored one. Renderbuffers cannot be sampled and need
            // none of this.
            gGL.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            gGL.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
    }
    surface->colorSurface = false;
    return HandleFromSurface(surface);
}

// Binds and records in one step, so that GL and the tracking stay in line. The active pointer is
// null for the back buffer as well as for no framebuffer at all; the separate flag tells the two
// apart.
void GfxDeviceGLES30::BindAndActivate(FramebufferGLES30* framebuffer) {
    if (framebuffer == nullptr) {
        BindDisplayFramebufferGLES30();
    } else {
        Framebuffers().BindFramebuffer(framebuffer);
    }
    ++m_Stats.counterBlockA[kStatRenderTargetChanges];
    m_Active = framebuffer == m_BackBuffer ? nullptr : framebuffer;
    m_NoneActive = framebuffer == nullptr;
}

void GfxDeviceGLES30::ActivateBackBufferFramebuffer() {
    // Without a back buffer set, this falls through to the display framebuffer and leaves the
    // none-active flag on.
    BindAndActivate(m_BackBuffer);
    m_Active = nullptr;
}

void GfxDeviceGLES30::SetBackBufferFramebuffer(FramebufferGLES30* framebuffer, int colorWidth,
                                               int colorHeight, int depthWidth, int depthHeight) {
    m_BackBuffer = framebuffer;
    m_BackColor.width = colorWidth;
    m_BackColor.height = colorHeight;
    m_BackDepth.width = depthWidth;
    m_BackDepth.height = depthHeight;
    m_BackDepthFixedPoint = -1;
    ForgetClearedBuffers();
}

void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceHandle& handle) {
    RenderSurfaceGLES30* surface = SurfaceFromHandle(handle);
    if (surface == nullptr || surface == &m_BackColor || surface == &m_BackDepth)
        return;
    // The target is left first, then the cache forgets the surface, and the delete comes last. In
    // another order the active framebuffer or a cache key would still point at freed memory.
    if (m_Active != nullptr && m_Active->attachments.Holds(surface))
        ActivateBackBufferFramebuffer();
    Framebuffers().ForgetSurface(surface);
    delete surface;
    handle = nullptr;
}

void GfxDeviceGLES30::SetRenderTargets(int count, RenderSurfaceHandle* colors,
                                       RenderSurfaceHandle depth, int, int face) {
    RenderSurfaceHandle first = colors != nullptr && count > 0 ? colors[0] : nullptr;
    if (first == GetBackBufferColorSurface() && depth == GetBackBufferDepthSurface()) {
        // GL is asked for the real binding because code outside the device can bind framebuffers
        // too. The switch is skipped only when GL and the tracking both say the back buffer is
        // bound.
        GLint bound = 0;
        gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        const GLuint backName = m_BackBuffer != nullptr ? m_BackBuffer->name : 0;
        if (m_Active == nullptr && !m_NoneActive && GLuint(bound) == backName)
            return;
        ActivateBackBufferFramebuffer();
        return;
    }
    FramebufferAttachmentsGLES30 key;
    // A count of 0 becomes one empty colour slot, which is how a depth-only target is expressed.
    key.colorCount = std::clamp(count, 1, 4);
    for (int i = 0; i < key.colorCount && colors != nullptr; ++i)
        key.colors[i] = SurfaceFromHandle(colors[i]);
    key.depth = SurfaceFromHandle(depth);
    key.face = face;
    // The screen's stand-in surfaces mixed with a texture (a texture drawn with the screen's
    // depth buffer): the display framebuffer's own attachments take their place, else the
    // texture would get no depth buffer at all.
    if (m_BackBuffer != nullptr) {
        // Substituted before the lookup, so the cache is keyed by the display's real surfaces. A
        // dummy has no storage to attach and is not used as a replacement.
        const FramebufferAttachmentsGLES30& display = m_BackBuffer->attachments;
        if (key.depth == &m_BackDepth && display.depth != nullptr &&
            display.depth->kind != kSurfaceKindDummy)
            key.depth = display.depth;
        for (int i = 0; i < key.colorCount; ++i)
            if (key.colors[i] == &m_BackColor && display.colors[0] != nullptr &&
                display.colors[0]->kind != kSurfaceKindDummy)
                key.colors[i] = display.colors[0];
    }
    FramebufferGLES30* framebuffer = Framebuffers().GetFramebuffer(key);
    if (framebuffer != m_Active)
        BindAndActivate(framebuffer);
}

// Copies a colour attachment of the active framebuffer into another surface, usually from
// multisampled to plain. The source has to be attached to the active framebuffer; otherwise
// nothing is copied and a warning is logged.
void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle sourceHandle,
                                          RenderSurfaceHandle destinationHandle) {
    RenderSurfaceGLES30* source = SurfaceFromHandle(sourceHandle);
    RenderSurfaceGLES30* destination = SurfaceFromHandle(destinationHandle);
    if (source == nullptr || destination == nullptr || m_Active == nullptr) {
        ONDRA_WARNING("RenderTexture: Resolving NULL buffers.");
        return;
    }
    int index = -1;
    for (int i = 0; i < std::clamp(m_Active->attachments.colorCount, 0, 4); ++i)
        if (m_Active->attachments.colors[i] == source)
            index = i;
    if (index < 0 || !destination->colorSurface) {
        ONDRA_WARNING("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    FramebufferAttachmentsGLES30 key;
    key.colorCount = 1;
    key.colors[0] = destination;
    FramebufferGLES30* target = Framebuffers().GetFramebuffer(key);
    // The read buffer is state of the active framebuffer, so it is saved here and put back at the
    // end.
    GLint readBuffer = GL_COLOR_ATTACHMENT0;
    gGL.glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Active->name);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    gGL.glReadBuffer(GL_COLOR_ATTACHMENT0 + GLenum(index));
    // ES 3.0 demands identical source and destination rectangles when resolving samples, hence the
    // destination's size on both sides and no scaling.
    gGL.glBlitFramebuffer(0, 0, destination->width, destination->height, 0, 0, destination->width,
                          destination->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds reading and drawing together again. This must precede restoring the read buffer, which
    // applies to the framebuffer bound for reading.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_Active->name);
    gGL.glReadBuffer(GLenum(readBuffer));
}

void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle,
                                              RenderSurfaceHandle depthHandle) {
    // The blit writes depth behind the records' back, so whatever was known about cleared contents
    // is dropped.
    ForgetClearedBuffers();
    RenderSurfaceGLES30* depth = SurfaceFromHandle(depthHandle);
    if (m_Active == nullptr || depth == nullptr)
        return;
    FramebufferAttachmentsGLES30 key;
    key.colorCount = 1;
    key.colors[0] = SurfaceFromHandle(colorHandle);
    key.depth = depth;
    FramebufferGLES30* target = Framebuffers().GetFramebuffer(key);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, target->name);
    // Set while the target is still bound for reading, so it changes the target and leaves the
    // active framebuffer's read buffer alone.
    gGL.glReadBuffer(GL_NONE);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Active->name);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    // GL allows only nearest filtering for depth. The rectangles are equal, so no filtering takes
    // place anyway.
    gGL.glBlitFramebuffer(0, 0, depth->width, depth->height, 0, 0, depth->width, depth->height,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_Active->name);
}

void GfxDeviceGLES30::DiscardContents(RenderSurfaceHandle& handle) {
    ForgetClearedBuffers();
    RenderSurfaceGLES30* surface = SurfaceFromHandle(handle);
    if (surface == nullptr)
        return;
    // Room for four colour attachments and the combined depth and stencil one.
    GLenum attachments[5];
    int count = 0;
    if (m_Active != nullptr) {
        const FramebufferAttachmentsGLES30& a = m_Active->attachments;
        for (int i = 0; i < std::clamp(a.colorCount, 0, 4); ++i)
            if (a.colors[i] == surface)
                attachments[count++] = GL_COLOR_ATTACHMENT0 + GLenum(i);
        if (a.depth == surface)
            attachments[count++] = GL_DEPTH_STENCIL_ATTACHMENT;
    }
    // An attached surface is invalidated at once. Any other is just flagged, and the invalidation
    // waits until the surface is next bound; this includes the screen's surfaces while the back
    // buffer is active.
    if (count > 0)
        gGL.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
    else
        surface->pending |= kSurfaceInvalidateOnBind;
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderColorSurface(int index) {
    if (m_Active == nullptr || index < 0 || index >= 4)
        return nullptr;
    return HandleFromSurface(m_Active->attachments.colors[index]);
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderDepthSurface() {
    return m_Active != nullptr ? HandleFromSurface(m_Active->attachments.depth) : nullptr;
}

// --- frames ----------------------------------------------------------------------------------

void GfxDeviceGLES30::BeginFrame() {
    m_InsideFrame = true;
    // The first-use clear below goes through the write masks as they stand: it leaves nothing
    // known.
    ForgetClearedBuffers();
    if (gGLESCaps == nullptr || !gGLESCaps->clearOnFirstUse)
        return;
    // The clear is meant for the screen, so an active render texture is left first. Otherwise
    // nothing is bound and only the flag is brought up to date.
    if (m_Active != nullptr)
        ActivateBackBufferFramebuffer();
    else
        m_NoneActive = m_BackBuffer == nullptr;
    // The scissor also limits clears, so it is switched off for this one and restored afterwards.
    // The state comes from GL itself, not from the cached copy.
    const bool scissor = gGL.glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissor)
        gGL.glDisable(GL_SCISSOR_TEST);
    gGL.glViewport(0, 0, 4096, 4096);
    gGL.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gGL.glClearStencil(0);
    gGL.glClearDepthf(1.0f);
    gGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Puts back the viewport the device believes is set, as the call above went past its cached
    // state.
    const int* v = m_State.viewport;
    gGL.glViewport(v[0], v[1], v[2], v[3]);
    if (scissor)
        gGL.glEnable(GL_SCISSOR_TEST);
}

void GfxDeviceGLES30::EndFrame() {
    ForgetClearedBuffers();
    if (m_Active == nullptr && m_NoneActive) {
        // The depth of the finished frame is not needed again, and saying so spares tile-based
        // GPUs from writing it to memory. The attachment name depends on whether the framebuffer
        // is GL's default one.
        const GLenum depth = m_BackBuffer != nullptr && m_BackBuffer->name != 0
                                 ? GLenum(GL_DEPTH_ATTACHMENT)
                                 : GLenum(GL_DEPTH);
        gGL.glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    // Has to run once per frame: the pool measures whether a buffer is in flight by counting these
    // calls.
    GetDataBufferPoolGLES30().EndFrame();
    m_FinishedThisFrame = false;
    m_InsideFrame = false;
    GLESDrawProfileEndFrame();
}

// Called after a lost context, when the GL names are already dead. Holders give their buffers back
// first, then pool, uniform buffers and framebuffer cache drop everything they have.
void GfxDeviceGLES30::ResetDynamicResources() {
    ForgetClearedBuffers();
    // The held quad index buffer goes back first so that the pool forgets it too.
    if (m_QuadIndices != nullptr)
        GetDataBufferPoolGLES30().Release(m_QuadIndices);
    m_QuadIndices = nullptr;
    if (m_DynamicGLES3VBO)
        m_DynamicGLES3VBO->Recreate(); // gives its buffers back before the pool forgets them
    GetDataBufferPoolGLES30().DiscardAll();
    m_UniformBuffers.DiscardAll();
    if (m_Cache)
        m_Cache->DiscardAll();
    // The discarded framebuffers include the back buffer's and the display's (both come from
    // this cache): nothing may point at them until the application layer hands over new ones.
    gDisplayFramebuffer = nullptr;
    m_BackBuffer = nullptr;
    m_Active = nullptr;
    GfxDeviceGLES20::ResetDynamicResources();
}

// --- reading the target ----------------------------------------------------------------------

bool GfxDeviceGLES30::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) {
    ForgetClearedBuffers();
    // With no active framebuffer the capture reads the back buffer's, where name 0 is the window's
    // own.
    CaptureSourceGLES30 source;
    source.cache = &Framebuffers();
    source.active = m_Active;
    source.displayFramebuffer = m_BackBuffer != nullptr ? m_BackBuffer->name : 0;
    return CaptureScreenshotGLES30(source, x, y, width, height, rgba);
}

bool GfxDeviceGLES30::ReadbackImage(ImageReference& image, int x, int y, int width, int height,
                                    int destX, int destY) {
    ForgetClearedBuffers();
    // The destination rectangle must lie fully inside the image. Nothing is clipped, so one that
    // sticks out by a single pixel fails without touching the image.
    if (!image.IsValid() || width <= 0 || height <= 0 || destX < 0 || destY < 0 ||
        destX + width > image.GetWidth() || destY + height > image.GetHeight())
        return false;
    // When a captured row fills an image row exactly, as 256 pixels do with 1024 row bytes, the
    // pixels go straight into the image.
    if (image.GetFormat() == kTexFormatRGBA32 && destX == 0 && image.GetRowBytes() == width * 4)
        return CaptureScreenshot(x, y, width, height, image.GetRowPtr(destY));
    // Other formats, offsets and row sizes take a detour through a tightly packed copy, which the
    // blit then places and converts. The image stays untouched if the capture fails.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4u, 0);
    if (!CaptureScreenshot(x, y, width, height, rgba.data()))
        return false;
    const ImageReference source(width, height, width * 4, kTexFormatRGBA32, rgba.data());
    image.BlitIntoImage(destX, destY, source);
    return true;
}

void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x,
                                            int y, int width, int height) {
    ForgetClearedBuffers();
    RenderSurfaceGLES30* destination = SurfaceFromHandle(color);
    // The display's own surfaces are refused as destinations. The depth handle is ignored, so only
    // colour is grabbed.
    if (destination == nullptr || destination->backBuffer)
        return;
    CaptureSourceGLES30 source;
    source.cache = &Framebuffers();
    source.active = m_Active;
    source.displayFramebuffer = m_BackBuffer != nullptr ? m_BackBuffer->name : 0;
    GrabIntoRenderTextureGLES30(*this, source, destination, x, y, width, height);
}

// --- creation and display entry points ------------------------------------------------------

GfxDevice* CreateGfxDeviceGLES30() {
    // The rendering API asked for is 3: a host that makes contexts on request (the headless
    // one) must keep an OpenGL ES 3 context, or the pooled buffers would outlive theirs.
    if (!GLESPlatformServicesSlot().Get().AcquireMainDisplayGLESSurface(3))
        return nullptr;
    // Must come between the two steps around it: the queries need the current context, and the
    // constructor and later calls read the capabilities.
    InitGLES30Capabilities(gGraphicsCaps);
    return new GfxDeviceGLES30();
}
