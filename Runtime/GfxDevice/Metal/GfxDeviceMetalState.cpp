// The Metal device's recorded state: state records from the byte-keyed caches, the setters
// and their dirty flags, matrices, lights, fog, texture units and combiners, programs per
// stage, and draw preparation (built-in matrices into the constant ring, pipeline and
// depth-stencil objects, raster state, fog buffer).
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix4x4.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/Metal/GfxDeviceMetal.h"
#include "GfxDevice/Metal/GpuProgramMetal.h"
#include "GfxDevice/Metal/MetalFixedFunction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Column-major like all matrices here, so the translation sits in elements 12 to 14.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// out = a x b (column-major); out may not alias a or b.
void Multiply(const float* a, const float* b, float* out) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
}

// The output must not be the input: elements would be overwritten before they are read.
void Transpose(const float* in, float* out) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            out[column * 4 + row] = in[row * 4 + column];
}

// Scales the rotation part in place and leaves the translation and the last row alone.
void ScaleUpper3x3(float* m, float scale) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m[column * 4 + row] *= scale;
}

void ClearTranslation(float* m) {
    m[12] = m[13] = m[14] = 0.0f;
}

// The opaque Device*State pointers handed out are the cache's own records under another type. The
// setters cast them back, so callers must neither free nor change them.
template <typename Out, typename In> Out* StateCast(In* in) {
    return reinterpret_cast<Out*>(const_cast<std::remove_const_t<In>*>(in));
}

} // namespace

// Puts a unit into its unset state. Mode 255 is none of the modes that WriteBuiltinMatrices
// handles, so a unit has to pass through SetTextureTransform before it is drawn with.
void GfxDeviceMetal::ResetUnit(int unit) {
    MetalTextureUnit& u = m_Units[unit];
    std::memcpy(u.matrix, kIdentity, sizeof u.matrix);
    std::fill(std::begin(u.envColor), std::end(u.envColor), -1.0f);
    u.colorCombiner = u.alphaCombiner = 0xFFFFFFFFu;
    u.dimension = 0;
    u.texGen = 255;
    u.identity = 1;
    u.projected = u.needsPosition = u.needsNormal = 0;
}

// Forgets what the encoder is believed to hold, so that the next draw sends everything again.
// Matrices, lights, material and fog values are kept; state records and programs have to be set
// anew.
void GfxDeviceMetal::InvalidateState() {
    m_Immediate.clear();
    m_Blend = nullptr;
    m_Raster = nullptr;
    m_Depth = nullptr;
    m_Stencil = nullptr;
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
    std::fill(std::begin(m_Program), std::end(m_Program), nullptr);
    std::fill(std::begin(m_UserProgram), std::end(m_UserProgram), nullptr);
    std::fill(std::begin(m_Params), std::end(m_Params), nullptr);
    // -1 and the null buffers below stand for "nothing known to be bound". No real buffer offset
    // is negative, so the next MetalBindVertexBuffer on a stream cannot be mistaken for a repeat.
    for (auto& stage : m_BoundTexture)
        std::fill(std::begin(stage), std::end(stage), -1);
    for (int i = 0; i < 4; ++i) {
        m_BoundBuffer[i].reset();
        m_BoundOffset[i] = -1;
    }
    m_LastPipeline.reset();
    m_PipelineSet = false;
    m_StencilRef = -1;
    m_UnitCount = 0;
    for (int i = 0; i < kMaxTextureUnits; ++i)
        ResetUnit(i);
    m_TexGenPositionMask = m_TexGenNormalMask = 0;
}

// State records.

DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state) {
    return StateCast<DeviceBlendState>(m_Caches.Blend(state));
}
DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state) {
    return StateCast<DeviceDepthState>(m_Caches.Depth(state));
}
DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state) {
    return StateCast<DeviceStencilState>(m_Caches.Stencil(state));
}
DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state) {
    return StateCast<DeviceRasterState>(m_Caches.Raster(state));
}

// A negative index means the built-in parameter has no slot, and the value is dropped.
void GfxDeviceMetal::SetBuiltinVector(int index, const float value[4]) {
    if (index >= 0)
        m_BuiltinParamValues.SetVectorParam(index,
                                            Vector4f(value[0], value[1], value[2], value[3]));
}

// Raises no dirty flag: the blend record is part of the pipeline key that MetalPrepareDraw builds
// for each draw, so a change is found there.
void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state, float alphaRef) {
    m_Blend = reinterpret_cast<const GfxBlendState*>(state);
    std::fill(std::begin(m_AlphaTestReference), std::end(m_AlphaTestReference), alphaRef);
    SetBuiltinVector(FixedFunctionBuiltinIndices().alphaRef, m_AlphaTestReference);
}
void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state) {
    const auto* raster = reinterpret_cast<const GfxRasterState*>(state);
    // Comparing pointers is enough, because the records come from a cache and are not edited in
    // place. The encoder is not touched until the next MetalPrepareDraw.
    if (raster != m_Raster) {
        m_Raster = raster;
        m_RasterDirty = true;
    }
}
void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state) {
    const auto* depth = reinterpret_cast<const GfxDepthState*>(state);
    if (depth != m_Depth) {
        m_Depth = depth;
        m_DepthStencilDirty = true;
    }
}
void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef) {
    const auto* stencil = reinterpret_cast<const GfxStencilState*>(state);
    // The reference value is not part of the state record, so a change of it alone must also mark
    // the state dirty.
    if (stencil != m_Stencil || stencilRef != m_StencilRef) {
        m_Stencil = stencil;
        m_StencilRef = stencilRef;
        m_DepthStencilDirty = true;
    }
}
void GfxDeviceMetal::SetUserBackfaceMode(bool enable) {
    if (enable != m_UserBackface) {
        m_UserBackface = enable;
        m_RasterDirty = true;
    }
}
void GfxDeviceMetal::SetWireframe(bool wire) {
    if (wire != m_Wireframe) {
        m_Wireframe = wire;
        m_RasterDirty = true;
    }
}
void GfxDeviceMetal::SetWorldTransformType(int normalization, bool flipFrontFace) {
    m_WorldTransformType = normalization;
    // A mirrored world matrix reverses the winding of triangles on screen, so the raster state has
    // to be applied again. The normalization type is read at each draw and needs no flag.
    if (flipFrontFace != m_Mirrored) {
        m_Mirrored = flipFrontFace;
        m_RasterDirty = true;
    }
}

// Matrices.

void GfxDeviceMetal::SetWorldMatrix(const float matrix[16]) {
    std::memcpy(m_World, matrix, sizeof m_World);
    m_WorldViewDirty = true;
}
// Also resets the world matrix to identity, so SetWorldMatrix has to follow it. The
// view-projection product uses the projection stored at this moment; set the projection first.
void GfxDeviceMetal::SetViewMatrix(const float matrix[16]) {
    m_WorldViewDirty = true;
    std::memcpy(m_View, matrix, sizeof m_View);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    Multiply(m_Projection, m_View, m_ViewProjection);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, m_ViewProjection);
    std::memcpy(m_World, kIdentity, sizeof m_World);
}
void GfxDeviceMetal::SetProjectionMatrix(const float matrix[16]) {
    std::memcpy(m_Projection, matrix, sizeof m_Projection);
    // Two versions are kept: shaders that ask for the projection get the matrix as passed in,
    // while the model-view-projection product of WriteBuiltinMatrices uses the device version. At
    // w = 1 a depth of -1 becomes 0, and 1 stays 1.
    std::memcpy(m_DeviceProjection, matrix, sizeof m_DeviceProjection);
    // Metal's clip space has depth 0..1: z' = (z + w) / 2.
    for (int column = 0; column < 4; ++column)
        m_DeviceProjection[column * 4 + 2] =
            0.5f * (matrix[column * 4 + 2] + matrix[column * 4 + 3]);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, matrix);
    m_WorldViewDirty = true;
}
// Multiplies only after a matrix has changed. Code that reads m_WorldView directly, such as
// WriteBuiltinMatrices, relies on this having run before.
void GfxDeviceMetal::UpdateWorldView() const {
    if (m_WorldViewDirty) {
        Multiply(m_View, m_World, m_WorldView);
        m_WorldViewDirty = false;
    }
}
const float* GfxDeviceMetal::GetWorldViewMatrix() const {
    UpdateWorldView();
    return m_WorldView;
}

// Lighting, material, colour.

void GfxDeviceMetal::SetFFLighting(bool on, bool separateSpecular, int colorMaterial) {
    m_Lighting = on;
    m_SeparateSpecular = separateSpecular;
    m_ColorMaterial = colorMaterial;
}

void GfxDeviceMetal::SetMaterial(const float ambient[4], const float diffuse[4],
                                 const float specular[4], const float emissive[4],
                                 float shininess) {
    std::memcpy(m_MaterialAmbient, ambient, 16);
    std::memcpy(m_MaterialDiffuse, diffuse, 16);
    std::memcpy(m_MaterialSpecular, specular, 16);
    std::memcpy(m_MaterialEmission, emissive, 16);
    // Only the diffuse colour keeps its own alpha; the other three are forced to 1.
    m_MaterialAmbient[3] = m_MaterialSpecular[3] = m_MaterialEmission[3] = 1.0f;
    // Shininess is limited to 0..1 and then scaled, so 0.5 gives 64. NaN counts as 1; it needs its
    // own test because it fails the comparison with 1.
    const float s = (std::isnan(shininess) || shininess > 1.0f) ? 1.0f : std::max(shininess, 0.0f);
    m_Shininess = s * 128.0f;
    const FixedFunctionBuiltins& b = FixedFunctionBuiltinIndices();
    SetBuiltinVector(b.matAmbient, m_MaterialAmbient);
    SetBuiltinVector(b.matDiffuse, m_MaterialDiffuse);
    SetBuiltinVector(b.matSpecular, m_MaterialSpecular);
    SetBuiltinVector(b.matEmission, m_MaterialEmission);
    const float shine[4] = {m_Shininess, m_Shininess, m_Shininess, m_Shininess};
    SetBuiltinVector(b.matShininess, shine);
}

void GfxDeviceMetal::SetColor(const float color[4]) {
    std::memcpy(m_FFColor, color, sizeof m_FFColor);
    SetBuiltinVector(FixedFunctionBuiltinIndices().color, m_FFColor);
}

// Lights from startLight on are switched off by giving them black and a neutral direction, so a
// shader that loops over all lights adds nothing for them. With startLight 2, lights 0 and 1 stay
// as they are.
void GfxDeviceMetal::DisableLights(int startLight) {
    m_LightCount = std::clamp(startLight, 0, kMaxLights);
    for (int i = m_LightCount; i < kMaxLights; ++i) {
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + i, Vector4f(0, 0, 1, 0));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + i, Vector4f(0, 0, 0, 0));
    }
}

void GfxDeviceMetal::SetLight(int light, const GfxVertexLight& data) {
    if (light < 0 || light >= kMaxLights)
        return;
    // The type is kept on the device in addition to the parameters that SetupVertexLight fills in.
    m_LightTypes[light] = data.type;
    SetupVertexLight(*this, light, data);
}

void GfxDeviceMetal::SetAmbient(const float ambient[4]) {
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
    std::memcpy(m_Ambient, ambient, sizeof m_Ambient);
}

// Fog.

void GfxDeviceMetal::EnableFog(const GfxFogParams& fog) {
    // The order matters: MetalFogParams fills m_FogParams4, which is then both published as a
    // built-in vector and written to the fog buffer. MetalPrepareDraw binds that buffer at its
    // current write offset.
    m_FogParams = fog;
    m_FogMode = fog.mode;
    std::memcpy(m_FogColor, fog.color, sizeof m_FogColor);
    SetBuiltinVector(FixedFunctionBuiltinIndices().fogColor, m_FogColor);
    MetalFogParams(fog.mode, fog.density, fog.start, fog.end, m_FogParams4);
    m_BuiltinParamValues.SetVectorParam(
        kShaderVecGLESFogParams,
        Vector4f(m_FogParams4[0], m_FogParams4[1], m_FogParams4[2], m_FogParams4[3]));
    m_Fog.Write(*m_Device, m_FogParams4, m_FogColor);
}

// Only the mode is cleared. With mode 0, FogModeUsed returns 0 and the fog buffer is not bound, so
// the old constants do no harm.
void GfxDeviceMetal::DisableFog() {
    m_FogMode = 0;
    m_FogParams.mode = 0;
}

// Texture units.

void GfxDeviceMetal::SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                                         const float matrix[16]) {
    if (unit < 0 || unit >= kMaxTextureUnits)
        return;
    MetalTextureUnit& u = m_Units[unit];
    u.texGen = uint8_t(texGen);
    // Modes 2 and 3 derive coordinates from the position, modes 1, 4 and 5 from the normal. The
    // two masks below repeat this as one bit per unit.
    u.needsPosition = texGen == 2 || texGen == 3;
    u.needsNormal = texGen == 1 || texGen == 4 || texGen == 5;
    u.identity = identity ? 1 : 0;
    // An identity mark wins over the matrix passed in, and a null matrix is treated as identity
    // too.
    std::memcpy(u.matrix, identity || !matrix ? kIdentity : matrix, sizeof u.matrix);
    // Elements 3, 7, 11 and 15 are the last row. Anything other than 0, 0, 0, 1 there makes the
    // resulting w vary or differ from 1, so the coordinates need a projective divide; this is
    // tracked for dimension 2 only.
    u.projected = dimension == 2 && !identity &&
                  (u.matrix[3] != 0.0f || u.matrix[7] != 0.0f || u.matrix[11] != 0.0f ||
                   u.matrix[15] != 1.0f);
    const uint32_t bit = 1u << unit;
    m_TexGenPositionMask =
        u.needsPosition ? (m_TexGenPositionMask | bit) : (m_TexGenPositionMask & ~bit);
    m_TexGenNormalMask = u.needsNormal ? (m_TexGenNormalMask | bit) : (m_TexGenNormalMask & ~bit);
}

// A user vertex program makes its own texture coordinates, so the texgen settings count only
// without one. This also checks the unit against the count in use.
bool GfxDeviceMetal::IsPositionRequiredForTexGenUnit(int unit) const {
    return !HasUserVertexProgram() && unit >= 0 && unit < m_UnitCount &&
           (m_TexGenPositionMask >> unit & 1u);
}
bool GfxDeviceMetal::IsNormalRequiredForTexGenUnit(int unit) const {
    return !HasUserVertexProgram() && unit >= 0 && unit < m_UnitCount &&
           (m_TexGenNormalMask >> unit & 1u);
}
// Has no unit count to test against, so it depends on SetTexturesThreadable having cleared the
// bits of unused units.
bool GfxDeviceMetal::IsPositionRequiredForTexGen() const {
    return !HasUserVertexProgram() && m_TexGenPositionMask != 0;
}
bool GfxDeviceMetal::IsNormalRequiredForTexGen() const {
    return !HasUserVertexProgram() && m_TexGenNormalMask != 0;
}

// Programs.

bool GfxDeviceMetal::IsShaderActive(int shaderType) const {
    // Looks at m_UserProgram, not m_Program, so a generated fixed-function program does not make a
    // stage active.
    return shaderType >= 0 && shaderType < kShaderTypeCount && m_UserProgram[shaderType];
}

void GfxDeviceMetal::DestroySubProgram(ShaderLab_SubProgram*) {
    // Sub-programs own their GPU programs; nothing of them is cached by the device.
}

// Installs the programs of a pass and uploads their values. The constant ring is used in a fixed
// order: Advance, Reserve for each stage, Align, and only then writing, because the place of the
// data is settled once all sizes are known.
void GfxDeviceMetal::SetShadersThreadable(
    const ChannelAssigns& channels, GpuProgram* const programs[kShaderTypeCount],
    const GpuProgramParameters* const params[kShaderTypeCount],
    const uint8_t* const values[kShaderTypeCount]) {
    m_Channels = channels;
    EnsureRenderPass();
    m_ConstantRing.Advance();
    for (int stage = 1; stage < kShaderTypeCount; ++stage) {
        m_Program[stage] = programs[stage];
        // Kept apart from m_Program because SetFixedFunctionPrograms replaces the latter; this
        // array still tells whether the caller supplied a program.
        m_UserProgram[stage] = programs[stage];
        m_Params[stage] = params[stage];
        // Only the first constant buffer of a program gets room in the ring.
        // ApplyPendingProperties likewise writes only to buffer 0.
        if (programs[stage] && params[stage] && !params[stage]->GetConstantBuffers().empty())
            m_ConstantRing.Reserve(stage, uint32_t(params[stage]->GetConstantBuffers()[0].size));
    }
    m_ConstantRing.Align(*m_Device);
    for (int stage = 1; stage < kShaderTypeCount; ++stage)
        if (m_Program[stage] && m_Params[stage])
            m_Program[stage]->ApplyGpuProgram(*m_Params[stage], values[stage]);
}

int GfxDeviceMetal::GetFogProgramVariant(GpuProgram*, int fogMode) {
    // Every Metal program makes its fog variants itself when a pipeline asks for them.
    return fogMode;
}

// Draw preparation.

void GfxDeviceMetal::WriteBuiltinMatrices(int stage) {
    const GpuProgramParameters* params = m_Params[stage];
    if (!params)
        return;
    // Each matrix is written straight into the stage's region at the byte offset the program
    // reports. A negative offset means that the program does not use it, and the costly ones are
    // tested before they are computed.
    const BuiltinShaderParamIndices& indices = params->GetBuiltinIndices();
    uint8_t* region = m_ConstantRing.StageData(stage);
    auto put = [&](int index, const float* m) {
        const int offset = indices.mat[index].gpuIndex;
        if (offset >= 0)
            std::memcpy(region + offset, m, 64);
    };
    // For type 1, the inverse and normal matrices below first multiply the upper 3x3 by
    // instanceScale.w. A world scale of 2 with a factor of 0.5 leaves a pure rotation there.
    const bool scaled = m_WorldTransformType == 1;
    const float invScale = m_BuiltinParamValues.instanceScale.w;
    float m[16], t[16];
    if (indices.CheckMatrixParam(kShaderInstanceMatMVP)) {
        Multiply(m_DeviceProjection, m_WorldView, m);
        put(kShaderInstanceMatMVP, m);
    }
    put(kShaderInstanceMatMV, m_WorldView);
    put(kShaderInstanceMatObject2World, m_World);
    if (indices.CheckMatrixParam(kShaderInstanceMatWorld2Object)) {
        // Works on a copy, since m_World is needed unscaled by later draws. A matrix that cannot
        // be inverted is replaced by identity, so the shader never reads leftover stack values.
        std::memcpy(t, m_World, sizeof t);
        if (scaled)
            ScaleUpper3x3(t, invScale);
        if (!InvertMatrix4x4_Full(t, m))
            std::memcpy(m, kIdentity, sizeof m);
        put(kShaderInstanceMatWorld2Object, m);
    }
    if (indices.CheckMatrixParam(kShaderInstanceMatTransMV)) {
        Transpose(m_WorldView, m);
        put(kShaderInstanceMatTransMV, m);
    }
    if (indices.CheckMatrixParam(kShaderInstanceMatInvTransMV)) {
        std::memcpy(t, m_WorldView, sizeof t);
        if (scaled)
            ScaleUpper3x3(t, invScale);
        if (!InvertMatrix4x4_Full(t, m))
            std::memcpy(m, kIdentity, sizeof m);
        // The inverse is in m and its transpose goes to t, the reverse of their roles above,
        // because Transpose cannot work in place.
        Transpose(m, t);
        put(kShaderInstanceMatInvTransMV, t);
    }
    if (indices.CheckMatrixParam(kShaderInstanceMatNormalMatrix)) {
        std::memcpy(m, m_WorldView, sizeof m);
        if (scaled)
            ScaleUpper3x3(m, invScale);
        // Normals are directions, so moving the object must not shift them.
        ClearTranslation(m);
        put(kShaderInstanceMatNormalMatrix, m);
    }
    if (indices.vec[0].gpuIndex >= 0) {
        // The program may declare the scale with one to four components. Copying only that many
        // keeps the write from running over the constants behind it.
        const int count = std::clamp<int>(indices.vec[0].dim, 1, 4);
        std::memcpy(region + indices.vec[0].gpuIndex, &m_BuiltinParamValues.instanceScale.x,
                    size_t(count) * 4);
    }
    for (int unit = 0; unit < 8; ++unit) {
        const int index = kShaderInstanceMatTexture0 + unit;
        if (!indices.CheckMatrixParam(index))
            continue;
        // A program may name more texture matrices than there are units set. These get identity,
        // so that coordinates pass through unchanged.
        if (unit >= m_UnitCount) {
            put(index, kIdentity);
            continue;
        }
        const MetalTextureUnit& u = m_Units[unit];
        switch (u.texGen) {
        case 3:
            // The vertex is first taken to eye space by the world-view matrix, then the unit's own
            // matrix is applied.
            Multiply(u.matrix, m_WorldView, m);
            put(index, m);
            break;
        case 4:
        case 5: {
            std::memcpy(m, m_WorldView, sizeof m);
            // The length of the first world column is taken as the object's scale: a column of (2,
            // 0, 0) gives 2, and the 3x3 is multiplied by 0.5. A zero column is left alone to
            // avoid dividing by zero.
            const float length = std::sqrt(m_World[0] * m_World[0] + m_World[1] * m_World[1] +
                                           m_World[2] * m_World[2]);
            if (length > 0.0f)
                ScaleUpper3x3(m, 1.0f / length);
            ClearTranslation(m);
            put(index, m);
            break;
        }
        case 0:
        case 1:
        case 2:
            put(index, u.identity ? kIdentity : u.matrix);
            break;
        // Also reached by a unit in use that still has mode 255 from ResetUnit. Identity keeps the
        // draw defined after the message.
        default:
            LogMessage(FormatString("Unknown TexGen mode %d", int(u.texGen)), 0, "", 0,
                       kLogModeError);
            put(index, kIdentity);
            break;
        }
    }
}

// Writes the queued per-draw properties into one stage. The caller must have checked that m_Params
// of the stage is set, since it is dereferenced at once.
void GfxDeviceMetal::ApplyPendingProperties(int stage) {
    const GpuProgramParameters& params = *m_Params[stage];
    uint8_t* region = m_ConstantRing.StageData(stage);
    const auto& buffers = params.GetConstantBuffers();
    for (const PropertyBlock::Property& record : m_PendingPropertyRecords) {
        // A record owns rows x columns x count words from its offset; records reaching past
        // the values are skipped.
        const int64_t words = int64_t(record.rows) * record.columns * record.count;
        // The product and the sum are done in 64 bits so that large record fields cannot wrap
        // around and pass the test. A 4 x 4 matrix with count 1 is 16 words; at offset 8 it needs
        // at least 24 values.
        if (record.offset < 0 || words <= 0 ||
            int64_t(record.offset) + words > int64_t(m_PendingPropertyValues.size()))
            continue;
        const uint32_t* raw = m_PendingPropertyValues.data() + record.offset;
        // A texture record is a single word holding the texture's ID. There is no break in the
        // loop, so each texture parameter with that name is bound.
        if (record.textureDimension != 0 && record.rows == 1 && record.columns == 1) {
            for (const TextureParameter& t : params.GetTextureParams())
                if (t.nameID == record.nameID)
                    SetTexture(stage, t.textureUnit, t.samplerUnit, TextureID(raw[0]), t.dimension,
                               0.0f);
            continue;
        }
        if (buffers.empty())
            continue;
        // Zero-filled because a record may be shorter than 16 words: a four-component vector
        // leaves v[4] to v[15] at 0. Longer arrays are cut to their first 16 words.
        float v[16] = {};
        std::memcpy(v, raw, sizeof(float) * size_t(std::min<int64_t>(words, 16)));
        for (const ValueParameter& p : buffers[0].valueParams) {
            if (p.nameID != record.nameID)
                continue;
            // The record and the parameter must have the same shape, a matrix with four rows or a
            // single-row vector. With any other pairing nothing is written, and the search still
            // ends at the first parameter of that name.
            if (record.rows == 4 && p.rows == 4)
                MetalWritePropertyMatrix(region + p.gpuIndex, p.type == 3, v);
            else if (record.rows == 1 && p.rows == 1)
                MetalWritePropertyVector(region + p.gpuIndex, p.type, v, p.cols);
            break;
        }
    }
}

void GfxDeviceMetal::BeforeDrawCall(bool) {
    // Has to come first, as WriteBuiltinMatrices reads m_WorldView without checking whether it is
    // stale.
    UpdateWorldView();
    MetalContext& c = GetMetalContext();
    for (int stage = 1; stage < kShaderTypeCount; ++stage) {
        if (!m_Program[stage])
            continue;
        WriteBuiltinMatrices(stage);
        if (c.renderEncoder && m_ConstantRing.BlockSize() > 0)
            m_ConstantRing.Bind(*c.renderEncoder, stage);
    }
    // Per-draw properties of SetMaterialProperties: written into the stages that name them.
    if (GetPendingPropertyRecordCount() > 0) {
        // Runs after the built-in matrices, so a property that shares their place in the buffer
        // overrides them.
        for (int stage = 1; stage < kShaderTypeCount; ++stage)
            if (m_Program[stage] && m_Params[stage])
                ApplyPendingProperties(stage);
        // Cleared only after every stage has seen them. The properties hold for a single draw and
        // do not leak into the next.
        m_PendingPropertyRecords.clear();
        m_PendingPropertyValues.clear();
    }
    m_ConstantRing.CarryForward(*m_Device);
}

// Needs both an open encoder and a raster record; MetalPrepareDraw checks both before calling.
void GfxDeviceMetal::ApplyRasterState() {
    MetalRenderCommandEncoder& e = *GetMetalContext().renderEncoder;
    const GfxRasterState& r = *m_Raster;
    const int cull = MetalCullMode(r.cullMode);
    e.setCullMode(cull);
    const bool inverted = m_InvertProjectionMatrix != 0;
    // Three switches each reverse the winding: user backface mode, mirroring and an inverted
    // projection. An odd number of them gives 1, an even number 0: mirroring alone gives 1,
    // mirroring with an inverted projection gives 0 again. Without culling the winding stays 0.
    const int winding = cull != 0 && ((m_UserBackface == m_Mirrored) == inverted) ? 1 : 0;
    e.setFrontFacingWinding(winding);
    e.setDepthBias(float(r.depthBias), r.slopeScaledDepthBias, 0.0f);
    e.setTriangleFillMode(m_Wireframe ? 1 : 0);
}

int GfxDeviceMetal::FogModeUsed() const {
    // Generated programs carry their fog in their own text; only user programs take the
    // patched fog variants and the fog records.
    return m_UserProgram[kShaderVertex] ? std::clamp(m_FogMode, 0, 3) : 0;
}

// Gathers what the cache needs to build a pipeline. The entry must not be null, though its
// descriptor may be.
MetalPipelineFunctions GfxDeviceMetal::FunctionsFor(const MetalVertexDescriptorEntry* entry) const {
    MetalPipelineFunctions f;
    const int fog = FogModeUsed();
    auto* vertex = static_cast<GpuProgramMetal*>(m_Program[kShaderVertex]);
    auto* fragment = static_cast<GpuProgramMetal*>(m_Program[kShaderFragment]);
    const MetalFunctionRef vf = vertex ? MetalFunctionForFog(*vertex, fog) : MetalFunctionRef();
    const MetalFunctionRef ff = fragment ? MetalFunctionForFog(*fragment, fog) : MetalFunctionRef();
    f.vertexFunction = vf ? vf->name : "none";
    f.fragmentFunction = ff ? ff->name : "none";
    f.fragmentLabel = fragment ? fragment->Label() : std::string();
    f.vertexDescriptor = entry->descriptor ? entry->descriptor->description : std::string();
    // Both functions are needed. If either is missing, its name is "none" and the pipeline is
    // marked as one that cannot be compiled.
    f.compiles = vf && ff;
    return f;
}

// Brings the encoder in line with the recorded state. Returns 1 when the draw call can be issued
// and 0 when it must be skipped: no descriptor entry, no encoder or no pipeline.
int GfxDeviceMetal::MetalPrepareDraw(const MetalVertexDescriptorEntry* entry,
                                     const ChannelAssigns& channels) {
    if (!entry)
        return 0;
    MetalContext& c = GetMetalContext();
    // 1. A render pass is open.
    EnsureRenderPass();
    if (!c.renderEncoder)
        return 0;
    m_Channels = channels;
    // A stage without a program of its own: both stages draw with generated programs.
    if (!m_UserProgram[kShaderVertex] || !m_UserProgram[kShaderFragment])
        SetFixedFunctionPrograms(channels);
    // 2.-5. The pipeline key from programs, descriptor, blend, targets, fog and depth write.
    MetalPipelineKey key = MakeMetalPipelineKey();
    // Read after the fixed-function step above, which may have just replaced both programs. Fields
    // that no condition below fills, such as depthFormat without a depth texture, keep the value
    // they had from MakeMetalPipelineKey.
    key.vertexProgram = m_Program[kShaderVertex];
    key.fragmentProgram = m_Program[kShaderFragment];
    key.vertexDescriptor = entry;
    key.blend = m_Blend;
    const MetalRenderTargets& t = c.targets;
    for (int i = 0; i < t.colorCount && i < 4; ++i) {
        const RenderSurfaceMetal* s = t.color[i];
        // A colour surface that is absent, has no texture or is marked as having no storage counts
        // as format 0.
        key.colorFormats[i] =
            s && s->texture && !(s->flags & kMetalSurfaceNoStorage) ? s->texture->pixelFormat : 0;
    }
    if (t.depth && t.depth->texture)
        key.depthFormat = t.depth->texture->pixelFormat;
    // The stencil lives in a second texture of the depth surface, so it is looked up separately
    // from the depth format.
    if (t.depth && t.depth->extraTexture) {
        key.stencilFormat = t.depth->extraTexture->pixelFormat;
        key.hasStencil = 1;
    }
    key.fogMode = FogModeUsed();
    key.sampleCount = t.color[0] ? t.color[0]->samples : 1;
    // Taken from the depth record, and 0 while none is set, so switching depth writes on or off
    // selects another pipeline.
    key.depthWrite = m_Depth && m_Depth->depthWrite ? 1 : 0;
    // The programs' functions (and fog variants) are only asked for on a miss.
    MetalStateRef pipeline;
    if (!m_Caches.FindPipeline(key, pipeline))
        pipeline = m_Caches.Pipeline(*m_Device, key, FunctionsFor(entry));
    // A state without a pipeline cannot draw: the draw is skipped rather than issued with
    // whatever pipeline an earlier draw left on the encoder.
    if (!pipeline)
        return 0;
    // 6. Built-in matrices and per-draw properties.
    BeforeDrawCall(false);
    // 7. The pipeline when it changed.
    if (!m_PipelineSet || pipeline != m_LastPipeline) {
        // The encoder keeps its pipeline from draw to draw, so it is set only on a change.
        c.renderEncoder->setRenderPipelineState(pipeline);
        m_LastPipeline = pipeline;
        m_PipelineSet = true;
    }
    // 8. Depth-stencil.
    if (m_DepthStencilDirty) {
        // State objects are fetched through the cache, keyed by the depth and stencil records and
        // by whether the projection is inverted. The reference value is no part of that key and is
        // set on the encoder separately.
        m_DepthStencilDirty = false;
        MetalDepthStencilKey ds = MakeMetalDepthStencilKey();
        ds.depth = m_Depth;
        ds.stencil = m_Stencil;
        ds.invertedProjection = m_InvertProjectionMatrix ? 1 : 0;
        c.renderEncoder->setDepthStencilState(m_Caches.DepthStencil(*m_Device, ds, m_NewerSystem));
        c.renderEncoder->setStencilReferenceValue(uint32_t(m_StencilRef));
    }
    // 9. Raster state.
    if (m_RasterDirty && m_Raster) {
        // The flag is cleared only when a raster record exists. Until SetRasterState has supplied
        // one, the change stays pending for a later draw.
        m_RasterDirty = false;
        ApplyRasterState();
    }
    // 10. Fog constants.
    if (key.fogMode > 0) {
        // Vertex slot 6 follows the four streams (1 to 4) and the default colour (5). The fragment
        // stage starts 16 bytes further on, past the first vector of four floats.
        c.renderEncoder->setVertexBuffer(m_Fog.Buffer(), m_Fog.WriteOffset(), 6);
        c.renderEncoder->setFragmentBuffer(m_Fog.Buffer(), m_Fog.WriteOffset() + 16, 1);
    }
    return 1;
}

// Makes both stages run generated programs chosen from the current lighting, texture and channel
// state. m_UserProgram is left alone, so each later draw without a full pair of user programs
// comes through here again with fresh constants.
void GfxDeviceMetal::SetFixedFunctionPrograms(const ChannelAssigns& channels) {
    FixedFunctionStateGLES key;
    MetalBuildFFKey(*this, key, channels);
    const MetalFFPrograms programs = MetalGetFFPrograms(key);
    const GpuProgramParameters& vertexParams = MetalFFVertexParameters();
    const GpuProgramParameters& fragmentParams = MetalFFFragmentParameters();
    m_Program[kShaderVertex] = programs.vertex;
    m_Program[kShaderFragment] = programs.fragment;
    // The addresses of the shared parameter tables are kept, so those tables must outlive their
    // use in draws.
    m_Params[kShaderVertex] = &vertexParams;
    m_Params[kShaderFragment] = &fragmentParams;
    // Takes a new block for both stages, in the same order as SetShadersThreadable. The values are
    // written last, since StageData is meaningful only once the sizes are reserved and aligned.
    m_ConstantRing.Advance();
    m_ConstantRing.Reserve(kShaderVertex, kMetalFFConstantSize);
    m_ConstantRing.Reserve(kShaderFragment, kMetalFFConstantSize);
    m_ConstantRing.Align(*m_Device);
    MetalWriteBuiltinValues(m_ConstantRing.StageData(kShaderVertex), vertexParams,
                            m_BuiltinParamValues);
    MetalWriteBuiltinValues(m_ConstantRing.StageData(kShaderFragment), fragmentParams,
                            m_BuiltinParamValues);
}

// Binds a stream unless the same buffer is already there at the same offset. Streams 0 to 3 go to
// vertex slots 1 to 4; others are ignored.
void GfxDeviceMetal::MetalBindVertexBuffer(const MetalBufferRef& buffer, size_t offset,
                                           int stream) {
    if (stream < 0 || stream >= 4)
        return;
    // Both must match: draws from one large buffer often differ only in the offset. The offset is
    // compared as a signed value, so the reset value -1 matches none.
    if (m_BoundBuffer[stream] == buffer && m_BoundOffset[stream] == int64_t(offset))
        return;
    m_BoundBuffer[stream] = buffer;
    m_BoundOffset[stream] = int64_t(offset);
    EnsureRenderPass();
    if (MetalContext& c = GetMetalContext(); c.renderEncoder)
        c.renderEncoder->setVertexBuffer(buffer, offset, stream + 1);
}

// Slot 5 lies outside the streams tracked in m_BoundBuffer, so the buffer is set again at each
// call.
void GfxDeviceMetal::MetalBindDefaultColorStream() {
    EnsureRenderPass();
    if (MetalContext& c = GetMetalContext(); c.renderEncoder)
        c.renderEncoder->setVertexBuffer(m_DefaultColorBuffer, 0, 5);
}
