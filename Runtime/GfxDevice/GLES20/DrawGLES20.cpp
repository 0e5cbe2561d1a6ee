// Draw-call set-up and immediate mode of the OpenGL ES 2.0 device.

#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix4x4.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GLES20/GLES20Math.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/VBOGLES20.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using gles20::kIdentity;
using gles20::Multiply;
using gles20::Transpose;

// Scales the three basis columns in place and leaves the translation (elements 12 to 14) and the
// fourth row alone. UploadMatricesFor passes it a copy, so the device's own matrices keep their
// scale.
void ScaleUpper3x3(float* m, float scale) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m[column * 4 + row] *= scale;
}

// Property block kinds of the per-draw records.

int MapLocation(int location, const std::vector<int>* map) {
    // A null map means the locations already fit the program in use, and a negative location means
    // the shader lacks the parameter; both pass through. With the map {4, -1}, location 0 becomes
    // 4, location 1 becomes -1 and location 2, past the end, also becomes -1, so callers need one
    // test: at >= 0.
    if (map == nullptr || location < 0)
        return location;
    return size_t(location) < map->size() ? (*map)[size_t(location)] : -1;
}

} // namespace

// Built on first use from the constructor's index list; InvalidateState deletes the buffer and
// zeroes the name, which makes the next quad draw upload it again. The creating call leaves the
// buffer bound but later calls bind nothing, so the caller has to bind the returned name itself.
unsigned GfxDeviceGLES20::QuadIndexBuffer() {
    if (m_QuadIndexBuffer == 0) {
        gGL.glGenBuffers(1, &m_QuadIndexBuffer);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        // Indices are 16-bit, two bytes apiece: 2048 quads x 6 indices x 2 = 24576 bytes.
        gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_QuadIndices.size() * 2),
                         m_QuadIndices.data(), GL_STATIC_DRAW);
    }
    return m_QuadIndexBuffer;
}

// Bit n of m_EnabledAttributes stands for attribute location n. Code that enables an array must
// set its bit, as ImmediateEnd does, or the array stays enabled for a later draw that supplies no
// data for it.
void GfxDeviceGLES20::DisableAllVertexAttributes() {
    for (int location = 0; location < 32; ++location)
        if ((m_EnabledAttributes & (1u << location)) != 0)
            gGL.glDisableVertexAttribArray(GLuint(location));
    m_EnabledAttributes = 0;
}

// Brings GL in line with the recorded state just before a draw. glUniform calls act on the program
// in use, so a program has to be applied before the matrices and pending properties are uploaded.
void GfxDeviceGLES20::BeforeDrawCall(bool) {
    GLESDeviceState& s = m_State;
    BindPendingRenderTarget();
    // Called for its side effect: it refreshes m_State.worldView if the world or view matrix
    // changed, and UploadMatricesFor reads that field directly.
    GetWorldViewMatrix();
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    const FixedFunctionBuiltins& ff = FixedFunctionBuiltinIndices();
    const auto set = [&](int index, const float* v) {
        if (index >= 0)
            values.SetVectorParam(index, Vector4f(v[0], v[1], v[2], v[3]));
    };
    if (s.lighting) {
        set(ff.matEmission, s.matEmission);
        set(ff.matAmbient, s.matAmbient);
        set(ff.matDiffuse, s.matDiffuse);
        set(ff.matSpecular, s.matSpecular);
        const float shininess[4] = {s.matShininess, s.matShininess, s.matShininess, s.matShininess};
        set(ff.matShininess, shininess);
    }
    // The mode is -1 after InvalidateState and 0 after DisableFog; neither writes fog values.
    if (s.fog.mode > 0) {
        set(ff.fogColor, s.fog.color);
        float params[4] = {s.fog.density * 1.2011224f, s.fog.density * 1.442695f, 0.0f, 0.0f};
        // Linear fog as scale and offset: with start 10 and end 110 the pair is -0.01 and 1.1, so
        // distance * params[2] + params[3] is 1 at the start and 0 at the end. A range close to
        // zero leaves both at 0 instead of dividing by it.
        const float range = s.fog.end - s.fog.start;
        if (s.fog.mode == 1 && std::abs(range) > 0.0001f) {
            params[2] = -1.0f / range;
            params[3] = s.fog.end / range;
        }
        set(ff.fogParams, params);
    }
    const float reference[4] = {s.alphaRef, s.alphaRef, s.alphaRef, s.alphaRef};
    set(ff.alphaRef, reference);

    const BuiltinShaderParamIndices* indices = nullptr;
    const std::vector<int>* locationMap = nullptr;
    UniformCacheGLES* cache = nullptr;
    const GpuProgramParameters* blockParams = nullptr;
    if (s.program != nullptr && s.programParams != nullptr) {
        blockParams = s.programParams;
        // The fog variant of the program is patched and linked on its first use.
        if (m_FogParams.mode > 0)
            PrepareFogVariant(*s.program, m_FogParams.mode);
        // Variant 0 uses the locations stored in the parameters. Another variant is linked
        // separately and its uniforms may sit elsewhere, so its locationMap translates them. The
        // cache comes from the variant too, because GL keeps uniform values per program object.
        const int variant = ApplyGlslProgram(*s.program, *s.programParams,
                                             s.hasProgramValues ? s.programValues.data() : nullptr);
        indices = &s.programParams->GetBuiltinIndices();
        if (variant > 0)
            locationMap = &s.program->variants[variant].locationMap;
        cache = &s.program->variants[variant].cache;
    } else {
        set(ff.color, s.color);
        FixedFunctionInputs inputs;
        // SetTexture can raise activeUnitCount as far as 32, while the fixed-function inputs are
        // filled for at most 8 units.
        inputs.unitCount = std::min(s.activeUnitCount, 8);
        for (int i = 0; i < inputs.unitCount; ++i) {
            const TextureUnitStateGLES& unit = s.units[i];
            set(ff.texEnvColor[i], unit.color);
            inputs.units[i].dimension = unit.dimension;
            inputs.units[i].texGen = unit.texGen;
            inputs.units[i].identity = unit.identity;
            inputs.units[i].projective = unit.projective;
            inputs.units[i].colorCombiner = unit.colorCombiner;
            inputs.units[i].alphaCombiner = unit.alphaCombiner;
        }
        inputs.lighting = s.lighting;
        inputs.specular = s.separateSpecular;
        // InvalidateState marks the field as unset with 255; here, and for alphaFunc below, that
        // becomes 0 so the marker does not enter the key.
        inputs.colorMaterial = s.colorMaterial == 255 ? 0 : s.colorMaterial;
        inputs.lightCount = s.lightCount;
        std::copy(std::begin(s.lightTypes), std::end(s.lightTypes), inputs.lightTypes);
        inputs.vertexColor = s.vertexColor;
        inputs.primitive = s.primitive;
        inputs.fogMode = s.fog.mode;
        inputs.alphaFunc = s.alphaFunc == 255 ? 0 : s.alphaFunc;
        // The key and the shader version select the program, so a state that is to change the
        // fixed-function shader has to be copied into inputs first.
        FixedFunctionStateGLES key;
        BuildFixedFunctionState(inputs, key);
        FixedFunctionProgramGLES* program =
            GetFixedFunctionProgramGLES(key, FixedFunctionShaderVersion());
        ApplyFixedFunctionProgramGLES(*program);
        indices = &program->params.GetBuiltinIndices();
        cache = &program->cache;
        blockParams = &program->params;
    }
    // A single GL program serves the shader stages, so they share one table of built-in indices.
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        m_CurrentBuiltinParamIndices[stage] = indices;
    UploadMatricesFor(*indices, locationMap, *cache, blockParams);
    if (s.program != nullptr && s.programParams != nullptr)
        ApplyPendingMaterialProperties(locationMap, *cache);
    // Cleared after fixed-function draws as well, which do not apply the records; otherwise they
    // would leak into the next draw that has a program.
    m_PendingPropertyRecords.clear();
    m_PendingPropertyValues.clear();
    // Has to follow the matrix uploads, which may have written into the blocks' copies for this
    // draw.
    if (UniformBlockWriterGLES* writer = GetUniformBlockWriterGLES())
        writer->CommitBlocks();
}

void GfxDeviceGLES20::UploadMatricesFor(const BuiltinShaderParamIndices& indices,
                                        const std::vector<int>* map, UniformCacheGLES& cache,
                                        const GpuProgramParameters* params) {
    const GLESDeviceState& s = m_State;
    const float* mv = s.worldView;
    // Matrices that live in a uniform block (OpenGL ES 3.0) are written into the block's
    // copy at their offset; the others go to their (variant-mapped) uniform location.
    std::vector<int> blocks;
    if (params != nullptr && !params->GetConstantBuffers().empty())
        SelectProgramBlocks(*params, blocks);
    // Gives the block chosen for the constant buffer that holds this matrix, or -1 if the matrix
    // is a plain uniform, there are no parameters or no buffer has that name ID.
    const auto blockOf = [&](int builtin) {
        const int cbID = indices.mat[builtin].cbID;
        if (cbID < 0 || params == nullptr)
            return -1;
        const auto& cbs = params->GetConstantBuffers();
        for (size_t i = 0; i < cbs.size() && i < blocks.size(); ++i)
            if (cbs[i].nameID == cbID)
                return blocks[i];
        return -1;
    };
    // gpuIndex has two meanings: a byte or element position inside a block when cbID is set, a
    // uniform location otherwise. Just the second kind goes through the variant map. A result of
    // -1 makes the code below skip computing the matrix.
    const auto location = [&](int builtin) {
        if (indices.mat[builtin].cbID >= 0)
            return blockOf(builtin) >= 0 ? indices.mat[builtin].gpuIndex : -1;
        return MapLocation(indices.mat[builtin].gpuIndex, map);
    };
    const auto send = [&](int builtin, int at, const float* matrix) {
        if (indices.mat[builtin].cbID >= 0)
            WriteBlockMatrix(blockOf(builtin), at, matrix, 4);
        else
            gGL.glUniformMatrix4fv(at, 1, GL_FALSE, matrix);
    };
    const bool uniformScale = (s.normalization & kTransformNormalizationMask) == 1;
    const float inverseScale = m_BuiltinParamValues.instanceScale.w;
    float m[16];
    if (int at = location(kShaderInstanceMatMVP); at >= 0) {
        Multiply(s.projection, mv, m);
        send(kShaderInstanceMatMVP, at, m);
    }
    if (int at = location(kShaderInstanceMatMV); at >= 0)
        send(kShaderInstanceMatMV, at, mv);
    if (int at = location(kShaderInstanceMatTransMV); at >= 0) {
        Transpose(mv, m);
        send(kShaderInstanceMatTransMV, at, m);
    }
    if (int at = location(kShaderInstanceMatInvTransMV); at >= 0) {
        // The scaling works in place, so it is done on a copy; mv points into the device state and
        // is used again further down.
        float scaled[16], inverse[16];
        std::memcpy(scaled, mv, sizeof(scaled));
        if (uniformScale)
            ScaleUpper3x3(scaled, inverseScale);
        InvertMatrix4x4_Full(scaled, inverse);
        Transpose(inverse, m);
        send(kShaderInstanceMatInvTransMV, at, m);
    }
    if (int at = location(kShaderInstanceMatObject2World); at >= 0)
        send(kShaderInstanceMatObject2World, at, s.world);
    if (int at = location(kShaderInstanceMatWorld2Object); at >= 0) {
        // With a uniform scale of 2 and instanceScale.w at 0.5, the matrix inverted here has basis
        // vectors of length 1, so the result undoes rotation and translation but not the scale.
        float scaled[16];
        std::memcpy(scaled, s.world, sizeof(scaled));
        if (uniformScale)
            ScaleUpper3x3(scaled, inverseScale);
        InvertMatrix4x4_Full(scaled, m);
        send(kShaderInstanceMatWorld2Object, at, m);
    }
    if (int at = location(kShaderInstanceMatNormalMatrix); at >= 0) {
        float n[9];
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                n[column * 3 + row] = mv[column * 4 + row] * (uniformScale ? inverseScale : 1.0f);
        if (indices.mat[kShaderInstanceMatNormalMatrix].cbID >= 0) {
            // In a uniform block the columns of a 3 x 3 matrix are padded to four floats, so n[3],
            // the start of the second column, moves to element 4.
            const float n4[16] = {n[0], n[1], n[2], 0, n[3], n[4], n[5], 0,
                                  n[6], n[7], n[8], 0, 0,    0,    0,    1};
            WriteBlockMatrix(blockOf(kShaderInstanceMatNormalMatrix), at, n4, 3);
        } else {
            gGL.glUniformMatrix3fv(at, 1, GL_FALSE, n);
        }
    }
    if (int at = MapLocation(indices.vec[0].gpuIndex, map); at >= 0) {
        const Vector4f& scale = m_BuiltinParamValues.instanceScale;
        const float v[4] = {scale.x, scale.y, scale.z, scale.w};
        cache.Set(false, at, v, std::clamp(int(indices.vec[0].dim), 1, 4));
    }
    for (int unit = 0; unit < 8; ++unit) {
        const int at = location(kShaderInstanceMatTexture0 + unit);
        if (at < 0)
            continue;
        const TextureUnitStateGLES& u = s.units[unit];
        // A shader may read the matrix of a unit that is not active; the identity replaces
        // whatever an earlier draw left in that uniform.
        if (unit >= s.activeUnitCount) {
            send(kShaderInstanceMatTexture0 + unit, at, kIdentity);
            continue;
        }
        switch (u.texGen) {
        case 3:
            Multiply(u.matrix, mv, m);
            break;
        case 4:
        case 5: {
            // Directions need rotation without scale or translation. The length of the world
            // matrix's first column serves as the scale for the three columns: with a uniform
            // scale of 2, elements 0 to 11 are halved. A zero length skips the division.
            std::memcpy(m, mv, sizeof(m));
            const float* w = s.world;
            const float length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            if (length > 0.0f)
                for (int i = 0; i < 12; ++i)
                    m[i] /= length;
            m[12] = m[13] = m[14] = 0.0f;
            break;
        }
        case 0:
        case 1:
        case 2:
            std::memcpy(m, u.identity ? kIdentity : u.matrix, sizeof(m));
            break;
        default:
            ONDRA_ERROR_FORMAT("Unknown TexGen mode %d", u.texGen);
            std::memcpy(m, kIdentity, sizeof(m));
            break;
        }
        send(kShaderInstanceMatTexture0 + unit, at, m);
    }
}

// Applies the per-draw records on top of the material's values. It dereferences programParams, so
// BeforeDrawCall calls it just for draws with a program, after that program is in use.
void GfxDeviceGLES20::ApplyPendingMaterialProperties(const std::vector<int>* map,
                                                     UniformCacheGLES& cache) {
    const GpuProgramParameters& params = *m_State.programParams;
    for (const PropertyBlock::Property& record : m_PendingPropertyRecords) {
        // A record owns rows x columns x count words from its offset; records reaching past
        // the values are skipped.
        const int64_t words = int64_t(record.rows) * record.columns * record.count;
        if (record.offset < 0 || words <= 0 ||
            int64_t(record.offset) + words > int64_t(m_PendingPropertyValues.size()))
            continue;
        const uint32_t* raw = m_PendingPropertyValues.data() + record.offset;
        const bool matrix = record.rows == 4;
        // A 1 x 1 record with a texture dimension carries a texture ID in its single word, and it
        // is bound to each texture parameter of that name. The raw word is not a float and must
        // not reach the uniform path.
        if (record.textureDimension != 0 && record.rows == 1 && record.columns == 1) {
            for (const TextureParameter& t : params.GetTextureParams())
                if (t.nameID == record.nameID)
                    SetTexture(kShaderFragment, t.textureUnit, t.samplerUnit, TextureID(raw[0]),
                               t.dimension, -std::numeric_limits<float>::infinity());
            continue;
        }
        for (const ValueParameter& p : params.GetValueParams()) {
            if (p.nameID != record.nameID)
                continue;
            const int at = MapLocation(p.gpuIndex, map);
            if (at < 0)
                break;
            float v[16] = {};
            // Copies at most 16 floats, the size of v; the rest of a longer array record is not
            // uploaded. Shorter records are padded with zeros.
            std::memcpy(v, raw, sizeof(float) * size_t(std::min<int64_t>(words, 16)));
            // Record and parameter must agree in shape: a four-row record for a one-row parameter
            // uploads nothing.
            if (matrix && p.rows == 4)
                gGL.glUniformMatrix4fv(at, 1, GL_FALSE, v);
            else if (!matrix && p.rows == 1)
                cache.Set(p.type == 1, at, v, p.cols);
            break;
        }
    }
}

// Drops vertices still queued but keeps the template, so the colour, normal and texture
// coordinates set earlier carry over into the new batch.
void GfxDeviceGLES20::ImmediateBegin(int primitive) {
    m_ImmediatePrimitive = primitive;
    m_ImmediateVertices.clear();
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z) {
    const size_t count = m_ImmediateVertices.size();
    const size_t whole = m_ImmediatePrimitive == 0 ? 3 : 4;
    // Flushes long batches on a primitive boundary. Triangles (primitive 0) flush at 2046 vertices
    // and quads at 2044, the first counts above 2043 divisible by 3 and by 4, so no triangle or
    // quad is cut in two.
    if (count > 2043 && count % whole == 0) {
        ImmediateEnd();
        ImmediateBegin(m_ImmediatePrimitive);
    }
    // The vertex takes the attributes current at this moment, so they must be set before the
    // position is given.
    ImmediateVertexGLES vertex = m_ImmediateTemplate;
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.position[2] = z;
    m_ImmediateVertices.push_back(vertex);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z) {
    m_ImmediateTemplate.normal[0] = x;
    m_ImmediateTemplate.normal[1] = y;
    m_ImmediateTemplate.normal[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a) {
    const auto pack = [](float v) -> uint32_t {
        // Written as a negated comparison so that NaN, which fails every comparison, gives 0 along
        // with the negative values.
        if (!(v >= 0.0f))
            return 0;
        if (v > 1.0f)
            return 255;
        // Truncates: 0.5 becomes 127. Red ends up in the lowest byte, which on a little-endian
        // machine is the first one the attribute fetch reads.
        return uint32_t(v * 255.0f);
    };
    m_ImmediateTemplate.color = pack(r) | pack(g) << 8 | pack(b) << 16 | pack(a) << 24;
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z) {
    for (auto& coordinate : m_ImmediateTemplate.texCoords) {
        coordinate[0] = x;
        coordinate[1] = y;
        coordinate[2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z) {
    if (unit < 0 || unit >= 8) {
        ONDRA_ERROR("Invalid unit for texcoord");
        return;
    }
    m_ImmediateTemplate.texCoords[unit][0] = x;
    m_ImmediateTemplate.texCoords[unit][1] = y;
    m_ImmediateTemplate.texCoords[unit][2] = z;
}

// Copies the queued vertices into the dynamic vertex buffer, sets up the attributes and draws. An
// empty batch returns before touching GL.
void GfxDeviceGLES20::ImmediateEnd() {
    const int count = int(m_ImmediateVertices.size());
    if (count == 0)
        return;
    DisableAllVertexAttributes();
    auto& dynamic = static_cast<DynamicGLES2VBO&>(GetDynamicVBO());
    const size_t bytes = size_t(count) * sizeof(ImmediateVertexGLES);
    void* out = dynamic.BeginDynamicData(false, bytes);
    if (out == nullptr)
        return;
    std::memcpy(out, m_ImmediateVertices.data(), bytes);
    const unsigned buffer = dynamic.EndDynamicData(false);
    // Buffer name 0 means the data stayed in client memory, so attribute pointers are built from
    // its address; otherwise base is null and they are offsets into the buffer.
    const uint8_t* base = buffer == 0 ? dynamic.ClientData(false) : nullptr;
    const bool quads = m_ImmediatePrimitive == 2;
    // Must precede the pointer calls, because glVertexAttribPointer captures the array buffer
    // bound at that time.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? QuadIndexBuffer() : 0);
    const GLsizei stride = GLsizei(sizeof(ImmediateVertexGLES));
    const auto point = [&](GLuint location, GLint components, GLenum type, GLboolean normalized,
                           size_t offset) {
        gGL.glEnableVertexAttribArray(location);
        gGL.glVertexAttribPointer(location, components, type, normalized, stride,
                                  GLAttributePointerGLES(base, offset));
        m_EnabledAttributes |= 1u << location;
    };
    point(0, 3, GL_FLOAT, GL_FALSE, 0);
    point(2, 3, GL_FLOAT, GL_FALSE, 12);
    // Colour is four normalized bytes at offset 24, so texture coordinates start at 28 and take 12
    // bytes per unit: unit 2 is at offset 52, location 5.
    point(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24);
    const int units = std::min(gGraphicsCaps.maxTexUnits, 8);
    for (int i = 0; i < units; ++i)
        if (3 + i < gGraphicsCaps.maxVertexAttributes)
            point(GLuint(3 + i), 3, GL_FLOAT, GL_FALSE, 28 + 12 * size_t(i));
    // Quads are recorded as 0, like triangles, because they are drawn as indexed triangles. The
    // value feeds the fixed-function key, so it is set before BeforeDrawCall.
    m_State.primitive = m_ImmediatePrimitive == 3 ? 3 : m_ImmediatePrimitive == 1 ? 1 : 0;
    m_State.vertexColor = true;
    BeforeDrawCall(true);
    int primitives = 0;
    switch (m_ImmediatePrimitive) {
    case 1:
        gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        primitives = std::max(count - 2, 0);
        break;
    case 2:
        // The null pointer is offset 0 in the bound quad index buffer. Eight vertices make 8 / 4 *
        // 6 = 12 indices, and count / 2 = 4 triangles are reported.
        gGL.glDrawElements(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        primitives = count / 2;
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
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_ImmediateVertices.clear();
}
