/*
 * Keeps a shadow copy of the GL state in m_State and turns the engine's state, matrix, light, fog,
 * texture and program calls into GL calls, skipping many that would change nothing. Setters either
 * compare with the shadow and call GL at once, or just record values that BeforeDrawCall uploads
 * with the next draw. Render targets work the same way: a request stays pending until
 * BindPendingRenderTarget runs. Code that changes GL directly must therefore update the matching
 * shadow field or set it to a value no setter passes, which is what InvalidateState does for the
 * whole device. A null m_State.program selects fixed-function emulation, and the texture and
 * shader setters switch between the two paths.
 */
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GLES20Math.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/GLESCapabilities.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESPlatformServices.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GLES20/VBOGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using gles20::kIdentity;
using gles20::Multiply;
using gles20::Transpose;

// The raw bytes of a description serve as its map key, so two descriptions share a device state
// exactly when their bytes are equal.
template <class Description> std::string KeyOf(const Description& description) {
    return std::string(reinterpret_cast<const char*>(&description), sizeof(description));
}

} // namespace

// Index 0 and index 8 both give GL_ALWAYS. SetDepthState and SetBlendState treat 0 as "test off",
// so the token for 0 matters little there. Values outside the table also fall back to GL_ALWAYS.
unsigned GLCompareFunction(int value) {
    static const unsigned kTable[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value >= 0 && value < 9 ? kTable[value] : GL_ALWAYS;
}

unsigned GLStencilOperation(int value) {
    static const unsigned kTable[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return value >= 0 && value < 8 ? kTable[value] : GL_KEEP;
}

// The order of the table is the engine's numbering, not GL's. SetBlendState relies on 0 being
// GL_ZERO and 1 being GL_ONE when it decides whether blending is needed.
unsigned GLBlendFactor(int value) {
    static const unsigned kTable[] = {GL_ZERO,
                                      GL_ONE,
                                      GL_DST_COLOR,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_COLOR,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_SRC_ALPHA_SATURATE,
                                      GL_ONE_MINUS_SRC_ALPHA};
    return value >= 0 && value < 11 ? kTable[value] : GL_ONE;
}

// The last two entries need the min/max blend capability; SetBlendState checks it before sending
// them.
unsigned GLBlendOperation(int value) {
    static const unsigned kTable[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                      GL_MIN_EXT, GL_MAX_EXT};
    return value >= 0 && value < 5 ? kTable[value] : GL_FUNC_ADD;
}

// Leaves the unit without a texture or generated coordinates. The identity flag and the matrix are
// set together, because UploadMatricesFor looks at the flag first and ignores the matrix when it
// is true.
void TextureUnitStateGLES::Reset() {
    texture = 0;
    dimension = 0;
    texGen = 0;
    std::memcpy(matrix, kIdentity, sizeof(matrix));
    identity = true;
    projective = false;
    needsPosition = false;
    needsNormal = false;
    color[0] = color[1] = color[2] = color[3] = 0.0f;
    colorCombiner = alphaCombiner = 0;
}

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLES20("Creating OpenGLES2.0 graphics device\n") {}

// Prepares the CPU-side state first and calls InvalidateState last. That call binds the pending
// render target, so the default surfaces and m_Requested have to be in place by then.
GfxDeviceGLES20::GfxDeviceGLES20(const char* announcement) {
    // The immediate-mode quad indices: 2048 quads.
    m_QuadIndices.resize(2048 * 6);
    // Two triangles per quad, both ending at its first vertex: quad 1 has base 4 and gives 5, 6, 4
    // and 6, 7, 4. The highest index is 2047 * 4 + 3 = 8191, which fits 16 bits.
    for (int k = 0; k < 2048; ++k) {
        uint16_t* q = &m_QuadIndices[size_t(k) * 6];
        const uint16_t base = uint16_t(k * 4);
        q[0] = uint16_t(base + 1);
        q[1] = uint16_t(base + 2);
        q[2] = base;
        q[3] = uint16_t(base + 2);
        q[4] = uint16_t(base + 3);
        q[5] = base;
    }
    // InvalidateState does not reset the matrices, so they get their starting values here.
    std::memcpy(m_State.world, kIdentity, sizeof(kIdentity));
    std::memcpy(m_State.view, kIdentity, sizeof(kIdentity));
    std::memcpy(m_State.projection, kIdentity, sizeof(kIdentity));
    std::memcpy(m_State.worldView, kIdentity, sizeof(kIdentity));
    PrintConsole("%s", announcement);
    OnCreate();
    m_Renderer = kGfxRendererGLES20;
    m_UsesOpenGLTextureCoords = true;
    m_IsThreadable = true;
    // The default back-buffer surfaces and target set.
    m_DefaultColor.colorSurface = true;
    m_DefaultColor.backBuffer = true;
    m_DefaultDepth.colorSurface = false;
    m_DefaultDepth.backBuffer = true;
    m_DefaultSet.colors[0] = &m_DefaultColor;
    m_DefaultSet.depth = &m_DefaultDepth;
    // Requested and bound sets begin equal, both naming the default surfaces.
    m_Requested = m_Bound = m_DefaultSet;
    m_BackBufferColor = &m_DefaultColor;
    m_BackBufferDepth = &m_DefaultDepth;
    SetGlslProgramMaker(&MakeGlslGpuProgramGLES);
    InvalidateState();
}

// GL objects are deleted just when the entry points were loaded, as the device may be destroyed
// without them. The program maker is unhooked first, so no new programs are made through it during
// the teardown.
GfxDeviceGLES20::~GfxDeviceGLES20() {
    SetGlslProgramMaker(nullptr);
    m_DynamicVBO.reset();
    if (gGL.glDeleteBuffers != nullptr && m_QuadIndexBuffer != 0)
        gGL.glDeleteBuffers(1, &m_QuadIndexBuffer);
    ClearFixedFunctionCaches();
    if (gGL.glDeleteFramebuffers != nullptr)
        for (auto& entry : m_Framebuffers)
            if (entry.second != 0 && entry.second != m_DefaultFramebuffer)
                gGL.glDeleteFramebuffers(1, &entry.second);
    InvalidateGLProgramBinding();
}

// Forgets what GL is believed to hold. The first half fills the shadow with values that real
// states do not use, such as -1 or 255, so the next setter finds a difference and calls GL. The
// second half, run just when GL is loaded, puts a few states into a known condition and records
// them.
void GfxDeviceGLES20::InvalidateState() {
    GLESDeviceState& s = m_State;
    s.fog.mode = -1;
    for (float& c : s.fog.color)
        c = -1.0f;
    s.fog.start = s.fog.end = s.fog.density = -1.0f;
    m_FogParams = s.fog;
    s.alphaFunc = 255;
    s.alphaRef = -1.0f;
    s.colorMaterial = 255;
    s.blendEnabled = s.blendSrc = s.blendDst = s.blendSrcAlpha = s.blendDstAlpha = -1;
    s.blendOp = s.blendOpAlpha = -1;
    s.colorMask = -1;
    s.cullMode = -1;
    // Zero is a common real bias, so it cannot serve as the "unknown" marker here.
    s.polygonOffsetFactor = s.polygonOffsetUnits = -1000.0f;
    s.scissorEnabled = -1;
    s.depthTest = s.depthFunc = s.depthWrite = -1;
    s.alphaTestEnabled = -1;
    s.blendState = nullptr;
    s.depthState = nullptr;
    s.stencilState = nullptr;
    s.rasterState = nullptr;
    s.stencilRef = -1;
    for (float& c : s.color)
        c = -1.0f;
    for (TextureUnitStateGLES& unit : s.units)
        unit.Reset();
    // With no active units, SetTexture cannot take its shortcut and binds again even if the
    // recorded name matches.
    s.activeUnitCount = 0;
    s.selectedUnit = -1;
    s.positionMask = s.normalMask = 0;
    s.lighting = s.separateSpecular = false;
    s.lightCount = 0;
    for (int& type : s.lightTypes)
        type = kLightTypeDirectional;
    s.vertexColor = true;
    s.userBackface = s.worldFlip = false;
    s.program = nullptr;
    s.programParams = nullptr;
    s.hasProgramValues = false;
    std::fill(std::begin(s.viewport), std::end(s.viewport), 0);
    std::fill(std::begin(s.scissor), std::end(s.scissor), 0);
    s.currentProgram = -1;
    InvalidateGLProgramBinding();
    // Without loaded entry points there is nothing to call; the shadow values above are already
    // reset.
    if (gGL.glFrontFace == nullptr)
        return;
    ApplyFrontFace();
    // The name is zeroed along with the deletion so that QuadIndexBuffer makes a new buffer when
    // quads are next drawn.
    if (m_QuadIndexBuffer != 0) {
        gGL.glDeleteBuffers(1, &m_QuadIndexBuffer);
        m_QuadIndexBuffer = 0;
    }
    // Goes through the locations instead of using DisableAllVertexAttributes, because the mask may
    // no longer match GL. The limit of 32 is the number of bits in the mask.
    for (int location = 0; location < gGraphicsCaps.maxVertexAttributes && location < 32;
         ++location)
        gGL.glDisableVertexAttribArray(GLuint(location));
    m_EnabledAttributes = 0;
    BindPendingRenderTarget();
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = 0;
    // State record, GL calls and shadow fields must agree. depthFunc stores the token GL was
    // really given, so a later state that enables the test with another function sends its own.
    s.depthState = CreateDepthState(depth);
    gGL.glDepthFunc(GL_NEVER);
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDepthMask(GL_FALSE);
    s.depthTest = 0;
    s.depthFunc = GL_NEVER;
    s.depthWrite = 0;
    ResetBuiltinFixedFunctionValues();
}

// Fixed-function parameters have indices assigned at run time, and a negative one means the
// parameter is not registered. Colours and material values start at one; texture constants, fog,
// alpha reference and ambient start at zero.
void GfxDeviceGLES20::ResetBuiltinFixedFunctionValues() {
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    FixedFunctionBuiltins& ff = FixedFunctionBuiltinIndices();
    const Vector4f one(1, 1, 1, 1);
    const Vector4f zero(0, 0, 0, 0);
    for (int index :
         {ff.color, ff.matEmission, ff.matAmbient, ff.matDiffuse, ff.matSpecular, ff.matShininess})
        if (index >= 0)
            values.SetVectorParam(index, one);
    for (int i = 0; i < 8; ++i)
        if (ff.texEnvColor[i] >= 0)
            values.SetVectorParam(ff.texEnvColor[i], zero);
    for (int index : {ff.fogColor, ff.fogParams, ff.alphaRef})
        if (index >= 0)
            values.SetVectorParam(index, zero);
    values.SetVectorParam(kShaderVecLightModelAmbient, zero);
}

void GfxDeviceGLES20::BeforePluginEvent() {
    BindPendingRenderTarget();
}

// glClear obeys the colour, depth and stencil write masks, so each buffer to be cleared first gets
// its writes enabled. Flag bits are 1 for colour, 2 for depth and 4 for stencil; 7 clears the
// three in one glClear.
void GfxDeviceGLES20::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) {
    ReadDefaultFramebufferOnce();
    BindPendingRenderTarget();
    GLbitfield bits = 0;
    if ((clearFlags & 1) != 0 && TargetHasColor()) {
        if (m_State.colorMask != 15) {
            gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.colorMask = 15;
            // The mask no longer matches the last blend state. Dropping the pointer makes the next
            // SetBlendState work through its mask again, even for the same state object.
            m_State.blendState = nullptr;
        }
        gGL.glClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((clearFlags & 2) != 0) {
        GfxDepthState state;
        state.depthWrite = 1;
        state.depthFunc = 0;
        // Clearing leaves the depth test off and depth writes on. The shadow is given a state that
        // says so, so the next different depth state is compared with the truth.
        m_State.depthState = CreateDepthState(state);
        gGL.glDepthFunc(GL_NEVER);
        gGL.glDisable(GL_DEPTH_TEST);
        gGL.glDepthMask(GL_TRUE);
        m_State.depthFunc = GL_NEVER;
        m_State.depthTest = 0;
        m_State.depthWrite = 1;
        gGL.glClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((clearFlags & 4) != 0) {
        // Forgetting the state and reference forces the next stencil state to be sent in full,
        // which also restores its write mask.
        m_State.stencilState = nullptr;
        m_State.stencilRef = -1;
        gGL.glDisable(GL_STENCIL_TEST);
        gGL.glStencilMask(255);
        gGL.glClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // A colour-only request on a target without colour leaves no bits, and the call is skipped.
    if (bits != 0)
        gGL.glClear(bits);
}

// Returns one shared record per distinct description, created on first request with the GL tokens
// already looked up. The device owns it, and since the map holds unique_ptrs the address stays the
// same as the map grows. That lets SetBlendState compare states by pointer.
DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state) {
    std::unique_ptr<DeviceBlendState>& slot = m_BlendStates[KeyOf(state)];
    if (!slot) {
        slot = std::make_unique<DeviceBlendState>();
        slot->desc = state;
        slot->src = GLBlendFactor(state.srcBlend);
        slot->dst = GLBlendFactor(state.dstBlend);
        slot->srcAlpha = GLBlendFactor(state.srcBlendAlpha);
        slot->dstAlpha = GLBlendFactor(state.dstBlendAlpha);
        slot->op = GLBlendOperation(state.blendOp);
        slot->opAlpha = GLBlendOperation(state.blendOpAlpha);
        slot->alphaFunc = CompareFunctionFor(state.alphaTest);
    }
    return slot.get();
}

unsigned GfxDeviceGLES20::CompareFunctionFor(int value) const {
    return GLCompareFunction(value);
}

DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state) {
    std::unique_ptr<DeviceDepthState>& slot = m_DepthStates[KeyOf(state)];
    if (!slot) {
        slot = std::make_unique<DeviceDepthState>();
        slot->desc = state;
        // Function 0 also gets a token, but SetDepthState tests desc.depthFunc and switches the
        // depth test off instead of using it.
        slot->depthFunc = CompareFunctionFor(state.depthFunc);
    }
    return slot.get();
}

// Both faces are translated even though SetStencilState uses the back-face tokens just when
// two-sided stencil is available.
DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state) {
    std::unique_ptr<DeviceStencilState>& slot = m_StencilStates[KeyOf(state)];
    if (!slot) {
        slot = std::make_unique<DeviceStencilState>();
        slot->desc = state;
        slot->funcFront = CompareFunctionFor(state.stencilFuncFront);
        slot->passFront = GLStencilOperation(state.stencilPassOpFront);
        slot->failFront = GLStencilOperation(state.stencilFailOpFront);
        slot->zFailFront = GLStencilOperation(state.stencilZFailOpFront);
        slot->funcBack = CompareFunctionFor(state.stencilFuncBack);
        slot->passBack = GLStencilOperation(state.stencilPassOpBack);
        slot->failBack = GLStencilOperation(state.stencilFailOpBack);
        slot->zFailBack = GLStencilOperation(state.stencilZFailOpBack);
    }
    return slot.get();
}

// Raster states need no translated tokens; the record exists to give equal descriptions one
// address.
DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state) {
    std::unique_ptr<DeviceRasterState>& slot = m_RasterStates[KeyOf(state)];
    if (!slot) {
        slot = std::make_unique<DeviceRasterState>();
        slot->desc = state;
    }
    return slot.get();
}

// Applies write mask, blending and native alpha test. A new alpha reference with the same state
// skips the blend part. A null state changes nothing.
void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef) {
    GLESDeviceState& s = m_State;
    if (state == nullptr)
        return;
    if (state == s.blendState && alphaRef == s.alphaRef)
        return;
    const GfxBlendState& d = state->desc;
    if (state != s.blendState) {
        // Source factor one and destination factor zero, for colour and alpha alike, counts as
        // blending off.
        bool blending =
            !(d.srcBlend == 1 && d.dstBlend == 0 && d.srcBlendAlpha == 1 && d.dstBlendAlpha == 0);
        unsigned src = state->src, dst = state->dst, srcA = state->srcAlpha, dstA = state->dstAlpha,
                 op = state->op, opA = state->opAlpha;
        int mask = 0;
        if (TargetHasColor()) {
            mask = d.renderTargetWriteMask;
            // Stands in for a zero write mask: channels are written, but source * 0 + destination
            // * 1 puts back what was there. Blending is forced on, as the factors have no effect
            // without it.
            if (gGLESCaps != nullptr && gGLESCaps->emulateDisabledColorWrites && mask == 0) {
                mask = 15;
                blending = true;
                src = srcA = GL_ZERO;
                dst = dstA = GL_ONE;
                op = opA = GL_FUNC_ADD;
            }
            // On a multisampled target a partial mask with blending is widened, so a mask of 14
            // (no alpha) becomes 15 and alpha is written as well.
            if (gGLESCaps != nullptr && gGLESCaps->fullColorMaskForMSAABlend && mask != 0 &&
                mask != 15 && blending && CurrentColorSamples() > 1)
                mask = 15;
        }
        if (mask != s.colorMask) {
            // Mask bits: 8 red, 4 green, 2 blue, 1 alpha.
            gGL.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
            s.colorMask = mask;
        }
        if (!blending) {
            if (s.blendEnabled != 0) {
                gGL.glDisable(GL_BLEND);
                s.blendEnabled = 0;
            }
        } else {
            // Factors and equation are compared just while blending is on. While it is off the old
            // values stay in GL and in the shadow, ready for the next blended state.
            if (int(src) != s.blendSrc || int(dst) != s.blendDst || int(srcA) != s.blendSrcAlpha ||
                int(dstA) != s.blendDstAlpha) {
                gGL.glBlendFuncSeparate(src, dst, srcA, dstA);
                s.blendSrc = int(src);
                s.blendDst = int(dst);
                s.blendSrcAlpha = int(srcA);
                s.blendDstAlpha = int(dstA);
            }
            const bool minMax =
                op == GL_MIN_EXT || op == GL_MAX_EXT || opA == GL_MIN_EXT || opA == GL_MAX_EXT;
            // Without min/max support the equation is not sent and the shadow is not changed, so
            // the two still agree.
            if ((int(op) != s.blendOp || int(opA) != s.blendOpAlpha) &&
                (!minMax || gGraphicsCaps.hasBlendMinMax)) {
                gGL.glBlendEquationSeparate(op, opA);
                s.blendOp = int(op);
                s.blendOpAlpha = int(opA);
            }
            if (s.blendEnabled != 1) {
                gGL.glEnable(GL_BLEND);
                s.blendEnabled = 1;
            }
        }
    }
    int function = d.alphaTest;
    if (gGraphicsCaps.hasNativeAlphaTest && gGLESExt != nullptr &&
        gGLESExt->glAlphaFuncQCOM != nullptr) {
        // Function 5 is "greater". Where the capability asks for it, a reference of 0.01 or less
        // turns the test off.
        if (function == 5 && gGLESCaps != nullptr && gGLESCaps->dropNearZeroAlphaTest &&
            alphaRef <= 0.01f)
            function = 0;
        if (function != s.alphaFunc || alphaRef != s.alphaRef) {
            if (function != 0) {
                gGLESExt->glAlphaFuncQCOM(GLCompareFunction(function), alphaRef);
                gGL.glEnable(0x0BC0);
            } else {
                gGL.glDisable(0x0BC0);
            }
        }
    }
    s.blendState = state;
    // Recorded even when there is no native alpha test: BeforeDrawCall puts the function into the
    // fixed-function key and uploads the reference as a shader value.
    s.alphaFunc = function;
    s.alphaRef = alphaRef;
}

// A null state just clears the record; culling and polygon offset stay as they are in GL and in
// the shadow.
void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state) {
    GLESDeviceState& s = m_State;
    if (state == nullptr) {
        s.rasterState = nullptr;
        return;
    }
    s.rasterState = state;
    const GfxRasterState& d = state->desc;
    if (d.cullMode != s.cullMode) {
        // Mode 2 culls back faces, mode 1 front faces, and other values turn culling off.
        if (d.cullMode == 2 || d.cullMode == 1) {
            gGL.glCullFace(d.cullMode == 2 ? GL_BACK : GL_FRONT);
            gGL.glEnable(GL_CULL_FACE);
        } else {
            gGL.glDisable(GL_CULL_FACE);
        }
        s.cullMode = d.cullMode;
    }
    // Either value differing sends both, since glPolygonOffset takes them together. The offset is
    // enabled unless both are zero.
    if (d.slopeScaledDepthBias != s.polygonOffsetFactor || d.depthBias != s.polygonOffsetUnits) {
        gGL.glPolygonOffset(d.slopeScaledDepthBias, d.depthBias);
        if (d.slopeScaledDepthBias == 0.0f && d.depthBias == 0.0f)
            gGL.glDisable(GL_POLYGON_OFFSET_FILL);
        else
            gGL.glEnable(GL_POLYGON_OFFSET_FILL);
        s.polygonOffsetFactor = d.slopeScaledDepthBias;
        s.polygonOffsetUnits = d.depthBias;
    }
}

// Function 0 turns the depth test off. The function last sent to GL is kept in the shadow, so
// enabling the test again resends it just if it differs.
void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state) {
    GLESDeviceState& s = m_State;
    if (state == s.depthState || state == nullptr)
        return;
    const GfxDepthState& d = state->desc;
    if (d.depthFunc != 0) {
        if (s.depthTest != 1) {
            gGL.glEnable(GL_DEPTH_TEST);
            s.depthTest = 1;
        }
        if (int(state->depthFunc) != s.depthFunc) {
            gGL.glDepthFunc(state->depthFunc);
            s.depthFunc = int(state->depthFunc);
        }
    } else if (s.depthTest != 0) {
        gGL.glDisable(GL_DEPTH_TEST);
        s.depthTest = 0;
    }
    if (int(d.depthWrite) != s.depthWrite) {
        gGL.glDepthMask(d.depthWrite != 0 ? GL_TRUE : GL_FALSE);
        s.depthWrite = d.depthWrite;
    }
    s.depthState = state;
}

// The reference value is not part of the state object, so the same state with a new reference is
// sent again. A null state is recorded without touching GL.
void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef) {
    GLESDeviceState& s = m_State;
    if (state == s.stencilState && stencilRef == s.stencilRef)
        return;
    s.stencilState = state;
    s.stencilRef = stencilRef;
    if (state == nullptr)
        return;
    const GfxStencilState& d = state->desc;
    if (d.stencilEnable != 0)
        gGL.glEnable(GL_STENCIL_TEST);
    else
        gGL.glDisable(GL_STENCIL_TEST);
    if (gGraphicsCaps.hasTwoSidedStencil) {
        gGL.glStencilFuncSeparate(GL_FRONT, state->funcFront, stencilRef, d.readMask);
        gGL.glStencilOpSeparate(GL_FRONT, state->failFront, state->zFailFront, state->passFront);
        gGL.glStencilFuncSeparate(GL_BACK, state->funcBack, stencilRef, d.readMask);
        gGL.glStencilOpSeparate(GL_BACK, state->failBack, state->zFailBack, state->passBack);
    } else {
        // Without two-sided stencil the front-face settings apply to both faces.
        gGL.glStencilFunc(state->funcFront, stencilRef, d.readMask);
        gGL.glStencilOp(state->failFront, state->zFailFront, state->passFront);
    }
    gGL.glStencilMask(d.writeMask);
}

// The two flags cancel out: neither or both set gives GL_CW, exactly one gives GL_CCW. A mirrored
// world matrix drawn in user backface mode thus has the normal winding again.
void GfxDeviceGLES20::ApplyFrontFace() {
    gGL.glFrontFace(m_State.userBackface == m_State.worldFlip ? GL_CW : GL_CCW);
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable) {
    if (m_State.userBackface == enable)
        return;
    m_State.userBackface = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES20::SetWorldMatrix(const float matrix[16]) {
    std::memcpy(m_State.world, matrix, sizeof(m_State.world));
    // Dirty bits: 1 for world, 2 for view, 4 for projection. GetWorldViewMatrix looks at the first
    // two.
    m_State.matrixDirty |= 1;
}

// Since this resets the world matrix, SetWorldMatrix has to come after it; a world matrix set
// earlier is lost.
void GfxDeviceGLES20::SetViewMatrix(const float matrix[16]) {
    std::memcpy(m_State.view, matrix, sizeof(m_State.view));
    // As on every device: a new view starts with the identity world matrix (GUI text, flares
    // and halos set only the view and draw in it).
    std::memcpy(m_State.world, kIdentity, sizeof(m_State.world));
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    m_State.matrixDirty |= 3;
    float viewProjection[16];
    // Uses the projection held at this moment. SetProjectionMatrix does not recompute the product,
    // so the projection has to be set before the view for the two to match.
    Multiply(m_State.projection, m_State.view, viewProjection);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProjection);
    // The fourth built-in matrix (the view-space light matrix) starts from the identity.
    m_BuiltinParamValues.SetMatrixParam(3, kIdentity);
}

void GfxDeviceGLES20::SetProjectionMatrix(const float matrix[16]) {
    std::memcpy(m_State.projection, matrix, sizeof(m_State.projection));
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, matrix);
    m_State.matrixDirty |= 4;
}

// Computes view * world on demand, so several matrix changes between draws cost one
// multiplication. The cast lets a const getter refresh the cached product; the returned pointer is
// to that cache and its contents change with later matrices.
const float* GfxDeviceGLES20::GetWorldViewMatrix() const {
    GLESDeviceState& s = const_cast<GLESDeviceState&>(m_State);
    if ((s.matrixDirty & 3) != 0) {
        Multiply(s.view, s.world, s.worldView);
        s.matrixDirty &= ~3u;
    }
    return s.worldView;
}

// The normalization kind is just stored; UploadMatricesFor uses it to decide whether to take the
// uniform scale out of its matrices. A changed flip reaches GL at once.
void GfxDeviceGLES20::SetWorldTransformType(int normalization, bool flipFrontFace) {
    m_State.normalization = normalization;
    if (flipFrontFace != m_State.worldFlip) {
        m_State.worldFlip = flipFrontFace;
        ApplyFrontFace();
    }
}

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int colorMaterial) {
    m_State.lighting = on;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterial = colorMaterial;
}

// Ambient, specular and emission have their alpha forced to 1, while diffuse keeps the caller's.
void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4],
                                  const float specular[4], const float emissive[4],
                                  float shininess) {
    GLESDeviceState& s = m_State;
    for (int i = 0; i < 3; ++i) {
        s.matAmbient[i] = ambient[i];
        s.matSpecular[i] = specular[i];
        s.matEmission[i] = emissive[i];
    }
    s.matAmbient[3] = s.matSpecular[3] = s.matEmission[3] = 1.0f;
    std::memcpy(s.matDiffuse, diffuse, sizeof(s.matDiffuse));
    // std::clamp would let NaN through, because its comparisons with NaN are false. NaN therefore
    // becomes 1 and ends up as 128; an ordinary 0.5 becomes 64.
    if (std::isnan(shininess))
        shininess = 1.0f;
    s.matShininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceGLES20::SetColor(const float color[4]) {
    std::memcpy(m_State.color, color, sizeof(m_State.color));
    // The colour also goes into the immediate-mode template, so vertices queued from now on carry
    // it.
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::GetViewport(int out[4]) const {
    std::memcpy(out, m_State.viewport, sizeof(m_State.viewport));
}

void GfxDeviceGLES20::GetScissorRect(int out[4]) const {
    std::memcpy(out, m_State.scissor, sizeof(m_State.scissor));
}

void GfxDeviceGLES20::SetScissorEnabled(bool enabled) {
    // After InvalidateState the field is -1, which equals neither 0 nor 1, so the first call gets
    // through.
    if (m_State.scissorEnabled == int(enabled))
        return;
    if (enabled)
        gGL.glEnable(GL_SCISSOR_TEST);
    else
        gGL.glDisable(GL_SCISSOR_TEST);
    m_State.scissorEnabled = int(enabled);
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height) {
    m_State.viewport[0] = x;
    m_State.viewport[1] = y;
    m_State.viewport[2] = width;
    m_State.viewport[3] = height;
    // While no target is bound, as after BeginFrame, the rectangle is just recorded.
    if (m_TargetBound)
        gGL.glViewport(x, y, width, height);
}

// Setting a rectangle also turns the scissor test on; DisableScissor turns it off and keeps the
// recorded rectangle.
void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height) {
    SetScissorEnabled(true);
    m_State.scissor[0] = x;
    m_State.scissor[1] = y;
    m_State.scissor[2] = width;
    m_State.scissor[3] = height;
    if (m_TargetBound)
        gGL.glScissor(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor() {
    SetScissorEnabled(false);
}

// Returns an empty handle if the stages cannot be drawn. With 8 vertex attributes, up to 4 stages
// pass, as 4 + 3 is below 8 and 5 + 3 is not. The record copies the stages, and
// DeleteTextureCombiners frees it.
TextureCombinersHandle GfxDeviceGLES20::CreateTextureCombiners(int count,
                                                               const TextureStageDesc* stages,
                                                               const PropertySheet*, bool, bool) {
    TextureCombinersHandle handle;
    // Each unit needs a texture-coordinate attribute beside position, colour and normal.
    if (count + 3 >= gGraphicsCaps.maxVertexAttributes || count < 0 ||
        (count > 0 && stages == nullptr))
        return handle;
    auto* record = new TextureCombinersGLES();
    record->count = count;
    record->stages.assign(stages, stages + count);
    handle.object = record;
    return handle;
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombinersHandle& handle) {
    delete static_cast<TextureCombinersGLES*>(handle.object);
    // Clearing the caller's handle means a second call deletes null, which does nothing.
    handle.object = nullptr;
}

void GfxDeviceGLES20::SetTextureCombiners(TextureCombinersHandle handle,
                                          const PropertySheet* sheet) {
    auto* record = static_cast<TextureCombinersGLES*>(handle.object);
    if (record == nullptr)
        return;
    constexpr int kMaxUnits = int(sizeof(m_State.units) / sizeof(m_State.units[0]));
    // The count is cut to the size of the local arrays and of m_State.units as well as to the
    // hardware limit, so the loop cannot write past them.
    const int count = std::min({record->count, gGraphicsCaps.maxTexUnits, kMaxUnits});
    // Draws without a sheet (display-list replay) read the global properties.
    const PropertySheet& lookup = sheet != nullptr ? *sheet : PropertySheet::Global();
    TexEnvData textures[kMaxUnits];
    Vector4f colors[kMaxUnits];
    uint32_t words[kMaxUnits * 2];
    for (int i = 0; i < count; ++i) {
        const TextureStageDesc& stage = record->stages[size_t(i)];
        int kind = 0;
        const TexEnv* env = lookup.GetTextureForShader(stage.textureName, kind);
        env->PrepareData(stage.textureName, stage.matrixName, &lookup, textures[i]);
        colors[i] = ResolveVectorProperty(stage.constantColor, &lookup);
        // Combiners are stored in pairs: unit 1 has its colour word at index 2 and its alpha word
        // at 3. SetTexturesThreadable reads them in the same layout.
        words[i * 2] = stage.colorCombiner;
        words[i * 2 + 1] = stage.alphaCombiner;
    }
    TextureUnitList units;
    units.count = count;
    units.combinerData = words;
    SetTexturesThreadable(units, textures, colors);
}

// Sets up the texture units and switches the device to fixed function by clearing the program.
// SetShadersThreadable therefore has to come after it when a shader is wanted.
void GfxDeviceGLES20::SetTexturesThreadable(const TextureUnitList& units,
                                            const TexEnvData* textures,
                                            const Vector4f* constantColors) {
    GLESDeviceState& s = m_State;
    const int count = std::min(units.count, gGraphicsCaps.maxTexUnits);
    s.activeUnitCount = count;
    const uint32_t* combiners = static_cast<const uint32_t*>(units.combinerData);
    for (int i = 0; i < count; ++i) {
        ApplyTexEnvData(i, i, textures[i]);
        if (constantColors != nullptr)
            std::memcpy(s.units[i].color, &constantColors[i], sizeof(s.units[i].color));
        if (combiners != nullptr) {
            s.units[i].colorCombiner = combiners[i * 2];
            s.units[i].alphaCombiner = combiners[i * 2 + 1];
        }
    }
    // Units past the new count may still carry coordinate-generation bits from an earlier
    // material, which would make the device ask for positions or normals it does not need.
    for (int i = count; i < 32; ++i) {
        s.positionMask &= ~(1u << i);
        s.normalMask &= ~(1u << i);
    }
    s.program = nullptr;
    s.programParams = nullptr;
    s.hasProgramValues = false;
    if (s.selectedUnit != 0) {
        gGL.glActiveTexture(GL_TEXTURE0);
        s.selectedUnit = 0;
    }
}

// The GL name is kept as a pointer-sized native handle in the real device's texture table;
// SetGLTextureName stores it the same way.
unsigned GfxDeviceGLES20::GLTextureName(TextureID texture) {
    return unsigned(
        reinterpret_cast<uintptr_t>(GetRealGfxDevice().GetNativeTextureFromID(texture)));
}

void GfxDeviceGLES20::SetGLTextureName(TextureID texture, unsigned name) {
    GetRealGfxDevice().RegisterNativeTexture(texture, reinterpret_cast<void*>(uintptr_t(name)));
}

// Keeps the unit's bit in the two masks equal to its flags. It has to run after the flags change,
// since the per-device queries read just the masks.
void GfxDeviceGLES20::RefreshTexGenMasks(int unit) {
    const TextureUnitStateGLES& u = m_State.units[unit];
    if (u.needsPosition)
        m_State.positionMask |= 1u << unit;
    else
        m_State.positionMask &= ~(1u << unit);
    if (u.needsNormal)
        m_State.normalMask |= 1u << unit;
    else
        m_State.normalMask &= ~(1u << unit);
}

// Makes the unit active before testing for a repeated bind, so on return the unit is selected even
// if no bind was needed. SetTextureParams depends on that. Dimension 2 is a 2D texture, 3 a 3D
// texture and 4 a cube map.
void GfxDeviceGLES20::SetTexture(int, int unit, int, TextureID texture, int dimension, float) {
    if (unit < 0 || unit >= 32)
        return;
    GLESDeviceState& s = m_State;
    const unsigned name = GLTextureName(texture);
    if (s.selectedUnit != unit) {
        gGL.glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        s.selectedUnit = unit;
    }
    TextureUnitStateGLES& u = s.units[unit];
    // A record on a unit at or above activeUnitCount is not believed, so the texture is bound
    // again.
    if (unit < s.activeUnitCount && u.texture == name && u.dimension == dimension)
        return;
    // OpenGL ES 2.0 has no 3D textures: such a unit is recorded and nothing is bound (the ES 3
    // entry points may well be loaded on an ES 2 context, so only the ES 3 device binds them).
    if (dimension == 4)
        gGL.glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    else if (dimension == 2)
        gGL.glBindTexture(GL_TEXTURE_2D, name);
    else if (dimension == 3 && m_Renderer == kGfxRendererGLES30 && gGL.glTexImage3D != nullptr)
        gGL.glBindTexture(0x806F /* GL_TEXTURE_3D */, name);
    s.activeUnitCount = std::max(s.activeUnitCount, unit + 1);
    u.texture = name;
    u.dimension = dimension;
    if (u.texGen == -1)
        u.texGen = 0;
    RefreshTexGenMasks(unit);
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, int dimension, int filter, int wrap,
                                       int anisoLevel, bool hasMipMaps, int) {
    unsigned name = GLTextureName(texture);
    // A texture ID without a GL name gets one here, so parameters can be set before any upload. It
    // must be registered before SetTexture, which looks the name up again.
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        SetGLTextureName(texture, name);
    }
    SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
    if (dimension == 2 || dimension == 4)
        ApplyBoundTextureParams(dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, filter, wrap,
                                anisoLevel, hasMipMaps);
    // Texture ID 0 is put on unit 0 afterwards; what was bound there before the call is not
    // restored.
    SetTexture(kShaderFragment, 0, 0, 0, dimension, 0.0f);
}

// Acts on the texture bound to target on the active unit, so the caller binds it first.
void GfxDeviceGLES20::ApplyBoundTextureParams(unsigned target, int filter, int wrap, int anisoLevel,
                                              bool hasMipMaps) {
    if (gGraphicsCaps.hasAnisoFilter)
        gGL.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            std::min(gGraphicsCaps.maxAnisoLevel, std::max(anisoLevel, 1)));
    const GLint wrapMode = wrap == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gGL.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gGL.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    if (target == 0x806F /* GL_TEXTURE_3D */)
        gGL.glTexParameteri(target, 0x8072 /* GL_TEXTURE_WRAP_R */, wrapMode);
    // Without mip levels, filter 2 falls back to 1, and minification reuses the magnification
    // filter. A mipmap filter on a texture that lacks its levels would make it incomplete in GL,
    // and it would not sample properly.
    if (!hasMipMaps && filter == 2)
        filter = 1;
    const GLint magnification = filter == 0 ? GL_NEAREST : GL_LINEAR;
    static const GLint kMinWithMips[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                         GL_LINEAR_MIPMAP_LINEAR};
    const GLint minification = hasMipMaps ? kMinWithMips[std::clamp(filter, 0, 2)] : magnification;
    gGL.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
    gGL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
}

void GfxDeviceGLES20::SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                                          const float matrix[16]) {
    if (unit < 0 || unit >= 32)
        return;
    TextureUnitStateGLES& u = m_State.units[unit];
    u.texGen = texGen;
    // Object-linear (2) and eye-linear (3) need positions; sphere map (1), cube reflection (4)
    // and cube normal (5) need normals.
    u.needsPosition = texGen == 2 || texGen == 3;
    u.needsNormal = texGen == 1 || texGen == 4 || texGen == 5;
    u.identity = identity;
    std::memcpy(u.matrix, identity || matrix == nullptr ? kIdentity : matrix, sizeof(u.matrix));
    // Elements 3, 7, 11 and 15 are the bottom row of a column-major matrix. Anything but 0, 0, 0,
    // 1 there makes the fourth coordinate vary, so a 2D lookup needs a divide.
    u.projective = dimension == 2 && !identity &&
                   !(u.matrix[3] == 0.0f && u.matrix[7] == 0.0f && u.matrix[11] == 0.0f &&
                     u.matrix[15] == 1.0f);
    RefreshTexGenMasks(unit);
}

bool GfxDeviceGLES20::IsShaderActive(int) const {
    return m_State.program != nullptr;
}

void GfxDeviceGLES20::DestroySubProgram(ShaderLab_SubProgram*) {
    // The shader program that owns the sub-program deletes it right after this call; the
    // device keeps nothing of it.
}

// Also sets the light count, which SetLight does not touch. With startLight 2, lights 0 and 1 stay
// and slots 2 and 3 get a black colour and a fixed direction, so a shader that reads four lights
// adds nothing for them.
void GfxDeviceGLES20::DisableLights(int startLight) {
    m_State.lightCount = std::clamp(startLight, 0, 4);
    for (int i = m_State.lightCount; i < 4; ++i) {
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + i, Vector4f(0, 0, 0, 0));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + i, Vector4f(0, 0, 1, 0));
    }
}

void GfxDeviceGLES20::SetLight(int light, const GfxVertexLight& data) {
    if (light < 0 || light > 3)
        return;
    // The type goes into the fixed-function key, while SetupVertexLight handles the light's
    // values.
    m_State.lightTypes[light] = data.type;
    SetupVertexLight(*this, light, data);
}

void GfxDeviceGLES20::SetAmbient(const float ambient[4]) {
    std::memcpy(m_State.ambient, ambient, sizeof(m_State.ambient));
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
}

// Both copies must change together: BeforeDrawCall picks the program's fog variant from
// m_FogParams and the fog values from m_State.fog.
void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog) {
    m_State.fog = fog;
    m_FogParams = fog;
}

void GfxDeviceGLES20::DisableFog() {
    // Also turns the -1 left by InvalidateState into 0.
    if (m_State.fog.mode != 0) {
        m_State.fog.mode = 0;
        m_State.fog.density = 0.0f;
        m_FogParams = m_State.fog;
    }
}

VBO* GfxDeviceGLES20::CreateVBO() {
    auto* vbo = new GLES2VBO(*this);
    RegisterVBO(*vbo);
    return vbo;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo) {
    if (vbo == nullptr)
        return;
    // Leaves the registry before the object is freed, so no registered pointer outlives its
    // buffer.
    UnregisterVBO(*vbo);
    delete vbo;
}

// Created on first use. ImmediateEnd casts the result to DynamicGLES2VBO, so the object made here
// has to be of that type.
DynamicVBO& GfxDeviceGLES20::GetDynamicVBO() {
    if (!m_DynamicVBO)
        m_DynamicVBO = std::make_unique<DynamicGLES2VBO>(*this);
    return *m_DynamicVBO;
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int,
                                      uint32_t) {
    ONDRA_ERROR("3D textures are not supported by OpenGLES!");
}

// Marks the default surfaces for clearing and the target as unbound, so the next
// BindPendingRenderTarget has work to do.
void GfxDeviceGLES20::BeginFrame() {
    m_InsideFrame = true;
    m_DefaultColor.shouldClear = true;
    m_DefaultDepth.shouldClear = true;
    m_TargetBound = false;
}

void GfxDeviceGLES20::EndFrame() {
    // Depth is discarded just when the default depth surface is the one bound; with another target
    // bound, the call would act on that target instead.
    if (m_Bound.depth == &m_DefaultDepth && m_TargetBound)
        DiscardSurfaces(false, true, true);
    m_FinishedThisFrame = false;
    m_InsideFrame = false;
}

void GfxDeviceGLES20::PresentFrame() {
    GfxPlatformServicesSlot().Get().PresentFrameCallback();
}

bool GfxDeviceGLES20::HandleInvalidState() {
    InvalidateState();
    return true;
}

void GfxDeviceGLES20::FinishRendering() {
    gGL.glFinish();
}

void GfxDeviceGLES20::AcquireThreadOwnership() {
    GLESPlatformServicesSlot().Get().AcquireContext();
}

void GfxDeviceGLES20::ReleaseThreadOwnership() {
    GLESPlatformServicesSlot().Get().ReleaseContext();
}

bool GfxDeviceGLES20::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) {
    // A requested target may still be pending, and glReadPixels reads the framebuffer that is
    // bound.
    BindPendingRenderTarget();
    // Removes row padding: a row 3 pixels wide takes 12 bytes, which an alignment of 8 would
    // stretch to 16. The caller's buffer needs width * height * 4 bytes.
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

// Generated coordinates matter just for fixed function, so the answer is false while a program is
// set, whatever the masks say.
bool GfxDeviceGLES20::IsPositionRequiredForTexGenUnit(int unit) const {
    return unit >= 0 && unit < m_State.activeUnitCount && m_State.program == nullptr &&
           (m_State.positionMask & (1u << unit)) != 0;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGenUnit(int unit) const {
    return unit >= 0 && unit < m_State.activeUnitCount && m_State.program == nullptr &&
           (m_State.normalMask & (1u << unit)) != 0;
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen() const {
    return m_State.positionMask != 0 && m_State.program == nullptr;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen() const {
    return m_State.normalMask != 0 && m_State.program == nullptr;
}

// Rebuilds what lives in GL. The framebuffer map is emptied without deleting the names, and this
// comes before InvalidateState, which binds the render target and would otherwise find the old
// entries.
void GfxDeviceGLES20::ResetDynamicResources() {
    MarkAllVBOsLost();
    if (m_DynamicVBO)
        m_DynamicVBO->Recreate();
    ReloadGraphicsResources(7);
    ClearFixedFunctionCaches();
    m_Framebuffers.clear();
    m_DefaultFramebufferRead = false;
    InvalidateState();
}

int GfxDeviceGLES20::GetDefaultRTFormat() const {
    // The current colour target's format, unless that is the screen or a depth texture (a depth
    // format is no colour format to create new textures with).
    const RenderSurfaceGLES* color = m_Requested.colors[0];
    const bool depthTarget = color != nullptr && (color->format == 1 || color->format == 3);
    const int format =
        color == nullptr || color->backBuffer || depthTarget ? m_DefaultColorFormat : color->format;
    // The range test comes first because the format indexes the capability table. An unsupported
    // format falls back to 0.
    return format >= 0 && format < kRTFormatTableSize &&
                   gGraphicsCaps.supportsRenderTextureFormat[format]
               ? format
               : 0;
}

int GfxDeviceGLES20::GetRenderSurfaceFormatGLES(RenderSurfaceHandle surface) const {
    const auto* gles = static_cast<const RenderSurfaceGLES*>(surface);
    return gles == nullptr || gles->backBuffer ? m_DefaultColorFormat : gles->format;
}

// Prefers format 2 and otherwise gives the same answer as GetDefaultRTFormat.
int GfxDeviceGLES20::GetDefaultHDRRTFormat() const {
    return gGraphicsCaps.supportsRenderTextureFormat[2] ? 2 : GetDefaultRTFormat();
}

void* GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture) {
    return GetNativeTextureFromID(texture);
}

// The vertex entry stands for the whole linked program; the other stages' entries are not read. If
// it is null or of another kind, the device goes back to fixed function.
void GfxDeviceGLES20::SetShadersThreadable(
    const ChannelAssigns& channels, GpuProgram* const programs[kShaderTypeCount],
    const GpuProgramParameters* const params[kShaderTypeCount],
    const uint8_t* const values[kShaderTypeCount]) {
    GLESDeviceState& s = m_State;
    GpuProgram* vertex = programs[kShaderVertex];
    if (vertex != nullptr && vertex->implType == GlslGpuProgramGLES::kImplType) {
        s.program = static_cast<GlslGpuProgramGLES*>(vertex);
        s.programParams = params[kShaderVertex];
        s.channels = channels;
        s.programValues.clear();
        s.hasProgramValues = values[kShaderVertex] != nullptr && s.programParams != nullptr;
        if (s.hasProgramValues) {
            // The value stream: values, then textures, then buffers.
            const size_t size = s.programParams->GetValueStreamSize();
            // The values are copied, so the caller may reuse its buffer after the call. The
            // program and its parameters are kept as plain pointers and must live until the draws
            // that use them are done.
            s.programValues.assign(values[kShaderVertex], values[kShaderVertex] + size);
        }
    } else {
        s.program = nullptr;
        s.programParams = nullptr;
        s.hasProgramValues = false;
        s.programValues.clear();
    }
}

int GfxDeviceGLES20::GetFogProgramVariant(GpuProgram* program, int fogMode) {
    // A null program or one of another kind has no variants here and gives 0. The type test has to
    // come before the cast.
    if (program == nullptr || program->implType != GlslGpuProgramGLES::kImplType)
        return 0;
    return PrepareFogVariant(*static_cast<GlslGpuProgramGLES*>(program), fogMode);
}

// The surface comes first, then the capabilities, then the device, whose constructor already reads
// the capabilities in InvalidateState. Returns null if no surface could be acquired; otherwise the
// caller owns the device.
GfxDevice* CreateGfxDeviceGLES20() {
    if (!GLESPlatformServicesSlot().Get().AcquireMainDisplayGLESSurface(2))
        return nullptr;
    InitGLES20Capabilities(gGraphicsCaps);
    return new GfxDeviceGLES20();
}
