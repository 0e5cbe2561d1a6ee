// The Metal device's texture combiners and texture units, its buffer factory and immediate
// mode (76-byte vertices drawn through the dynamic buffer).
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Metal/GfxDeviceMetal.h"
#include "GfxDevice/Metal/MetalBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Copy of the stage descriptions, kept behind the opaque handle so that textures and colours can
// be looked up again at every SetTextureCombiners call.
struct TextureCombinersMetal {
    int count = 0;
    std::vector<TextureStageDesc> stages;
};

// Maps 0..1 to 0..255 with rounding: 0.5 becomes 127.5 + 0.5 = 128. The first test is written as a
// negation so that a NaN, which fails every comparison, returns 0 instead of reaching the cast.
uint8_t ColorByte(float v) {
    if (!(v > 0.0f))
        return 0; // zero, negative or not a number
    if (v > 1.0f)
        return 255;
    return uint8_t(v * 255.0f + 0.5f);
}

} // namespace

TextureCombinersHandle GfxDeviceMetal::CreateTextureCombiners(int count,
                                                              const TextureStageDesc* stages,
                                                              const PropertySheet*, bool, bool) {
    TextureCombinersHandle handle;
    // Bad arguments give back a handle without a record, which SetTextureCombiners ignores and
    // DeleteTextureCombiners accepts.
    if (count < 0 || (count > 0 && !stages))
        return handle;
    auto* record = new TextureCombinersMetal();
    record->count = count;
    record->stages.assign(stages, stages + count);
    handle.object = record;
    return handle;
}

// Clearing the caller's handle makes a second call through the same handle harmless; other copies
// of the handle still point at the deleted record.
void GfxDeviceMetal::DeleteTextureCombiners(TextureCombinersHandle& handle) {
    delete static_cast<TextureCombinersMetal*>(handle.object);
    handle.object = nullptr;
}

void GfxDeviceMetal::SetTextureCombiners(TextureCombinersHandle handle,
                                         const PropertySheet* sheet) {
    auto* record = static_cast<TextureCombinersMetal*>(handle.object);
    if (!record)
        return;
    // A record may hold more stages than the local arrays have room for, so the surplus stages are
    // dropped here.
    const int count = std::min(record->count, kMaxTextureUnits);
    const PropertySheet& lookup = sheet ? *sheet : PropertySheet::Global();
    TexEnvData textures[kMaxTextureUnits];
    Vector4f colors[kMaxTextureUnits];
    // Two words per unit, colour then alpha: unit 1 uses words[2] and words[3]. The array lives on
    // the stack, which is enough because SetTexturesThreadable copies the words into m_Units
    // before it returns.
    uint32_t words[kMaxTextureUnits * 2];
    for (int i = 0; i < count; ++i) {
        const TextureStageDesc& stage = record->stages[size_t(i)];
        int kind = 0;
        const TexEnv* env = lookup.GetTextureForShader(stage.textureName, kind);
        env->PrepareData(stage.textureName, stage.matrixName, &lookup, textures[i]);
        colors[i] = ResolveVectorProperty(stage.constantColor, &lookup);
        words[i * 2] = stage.colorCombiner;
        words[i * 2 + 1] = stage.alphaCombiner;
    }
    TextureUnitList units;
    units.count = count;
    units.combinerData = words;
    SetTexturesThreadable(units, textures, colors);
}

// Binds each unit's texture and records its transform, constant colour and combiners. Null
// constantColors or combinerData leaves those values in m_Units as they were.
void GfxDeviceMetal::SetTexturesThreadable(const TextureUnitList& units, const TexEnvData* textures,
                                           const Vector4f* constantColors) {
    m_UnitCount = std::clamp(units.count, 0, std::min(kMaxTextureUnits, gGraphicsCaps.maxTexUnits));
    const auto* combiners = static_cast<const uint32_t*>(units.combinerData);
    for (int i = 0; i < m_UnitCount; ++i) {
        const TexEnvData& t = textures[i];
        // The flags pack three fields: bits 0-3 the dimension, bits 4-7 the texgen mode, bit 8 the
        // identity mark. For example 0x132 is dimension 2, mode 3, identity.
        const int dimension = t.flags & 0xF;
        SetTexture(kShaderFragment, i, i, t.textureID, dimension, t.mipBias);
        SetTextureTransform(i, dimension, (t.flags >> 4) & 0xF, (t.flags >> 8) & 1, t.matrix);
        MetalTextureUnit& u = m_Units[i];
        if (constantColors) {
            std::memcpy(u.envColor, &constantColors[i], sizeof u.envColor);
            SetBuiltinVector(FixedFunctionBuiltinIndices().texEnvColor[i], u.envColor);
        }
        if (combiners) {
            u.colorCombiner = combiners[i * 2];
            u.alphaCombiner = combiners[i * 2 + 1];
        }
        u.dimension = uint8_t(dimension);
    }
    // Drops the texgen bits of units past the new count, since the loop above visits only units in
    // use. Three units keep mask 7. The test for 32 avoids a shift by the full width of the type,
    // which is undefined.
    const uint32_t kept = m_UnitCount >= 32 ? ~0u : (1u << m_UnitCount) - 1u;
    m_TexGenPositionMask &= kept;
    m_TexGenNormalMask &= kept;
}

// Buffers.

VBO* GfxDeviceMetal::CreateVBO() {
    auto* vbo = new MetalVBO(*this);
    RegisterVBO(*vbo);
    return vbo;
}

void GfxDeviceMetal::DeleteVBO(VBO* vbo) {
    if (!vbo)
        return;
    // Unregistering comes first, while the object still exists.
    UnregisterVBO(*vbo);
    delete vbo;
}

// Creates the dynamic buffer on first use. BeginFrame is called at once because the buffer may
// come into being in the middle of a frame.
DynamicVBO& GfxDeviceMetal::GetDynamicVBO() {
    if (!m_DynamicVBO) {
        m_DynamicVBO = std::make_unique<DynamicMetalVBO>(*this);
        m_DynamicVBO->BeginFrame(m_CurrentFrame, GetMetalContext().lastCompletedFrame);
    }
    return *m_DynamicVBO;
}

// Immediate mode.

void GfxDeviceMetal::ImmediateBegin(int primitive) {
    m_ImmPrimitive = primitive;
    m_Immediate.clear();
    // The current normal, colour and texture coordinates are not reset, so they carry over from
    // one batch to the next.
    m_ImmColorSet = false;
}

void GfxDeviceMetal::ImmediateVertex(float x, float y, float z) {
    const size_t count = m_Immediate.size();
    const size_t whole = m_ImmPrimitive == kPrimitiveTriangles ? 3 : 4;
    // Splits a long batch only between whole primitives. Triangles are drawn once 2046 vertices
    // (682 triangles) are stored, other primitives at 2044 (511 groups of four); the incoming
    // vertex then opens the next batch.
    if (count > 2043 && count % whole == 0) {
        // ImmediateBegin clears the colour mark, so it is saved across the split.
        const bool colorSet = m_ImmColorSet;
        ImmediateEnd();
        ImmediateBegin(m_ImmPrimitive);
        m_ImmColorSet = colorSet;
    }
    // Takes a snapshot of the current attributes: 12 bytes position, 12 normal, 4 colour and 48
    // for four texture coordinates make the 76 bytes.
    ImmediateVertexMetal v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    std::memcpy(v.normal, m_ImmNormal, sizeof v.normal);
    std::memcpy(v.color, m_ImmColor, sizeof v.color);
    std::memcpy(v.texCoords, m_ImmTexCoords, sizeof v.texCoords);
    m_Immediate.push_back(v);
}

void GfxDeviceMetal::ImmediateNormal(float x, float y, float z) {
    m_ImmNormal[0] = x;
    m_ImmNormal[1] = y;
    m_ImmNormal[2] = z;
}

void GfxDeviceMetal::ImmediateColor(float r, float g, float b, float a) {
    m_ImmColor[0] = ColorByte(r);
    m_ImmColor[1] = ColorByte(g);
    m_ImmColor[2] = ColorByte(b);
    m_ImmColor[3] = ColorByte(a);
    m_ImmColorSet = true;
}

void GfxDeviceMetal::ImmediateTexCoordAll(float x, float y, float z) {
    for (auto& unit : m_ImmTexCoords) {
        unit[0] = x;
        unit[1] = y;
        unit[2] = z;
    }
}

void GfxDeviceMetal::ImmediateTexCoord(int unit, float x, float y, float z) {
    if (unit < 0 || unit >= 4) {
        LogMessage(
            FormatString("Invalid unit for GL texcoord (got %i but only 0..%i valid)", unit, 3), 0,
            "", 0, kLogModeError);
        return;
    }
    m_ImmTexCoords[unit][0] = x;
    m_ImmTexCoords[unit][1] = y;
    m_ImmTexCoords[unit][2] = z;
}

void GfxDeviceMetal::ImmediateEnd() {
    // Nothing is drawn for an empty batch, and the dynamic buffer is not created for it either.
    if (m_Immediate.empty())
        return;
    ChannelAssigns channels;
    int texCoordCount = 0;
    if (!HasUserVertexProgram()) {
        // Fixed function: only the position is bound; the fixed-function colour colours it.
        channels.Bind(kShaderChannelVertex, 1);
        texCoordCount = m_UnitCount;
    } else {
        channels = m_Channels;
    }
    // Called for its side effect: it makes sure m_DynamicVBO exists before the direct use below.
    GetDynamicVBO();
    m_DynamicVBO->DrawImmediate(m_Immediate.data(), uint32_t(m_Immediate.size()), m_ImmPrimitive,
                                channels, texCoordCount);
    m_Immediate.clear();
}
